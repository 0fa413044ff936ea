// An "updateAppList" message of 500 apps through the whole host-message path
// (parse, records, event, release) against RapidJSON's bare parse of the
// same text with the same flags: the path parses iteratively (no recursion,
// so deep input cannot exhaust the stack) and in place, in a copy of the
// text it is given; so does the reference. Prints the time ratio (goal at
// most 1.5 x).
//   build/bench/host_message_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <rapidjson/document.h>
#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/PlatformInterface.h"
#include "bench/BenchRatio.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace {

const std::string& appListMessage() {
    static const std::string text = [] {
        std::string t = R"({"module":"app","action":"updateAppList","data":{"list":[)";
        for (int i = 0; i < 500; ++i) {
            if (i > 0) {
                t += ',';
            }
            std::string n = std::to_string(i);
            t += R"({"verName":"1.)" + n + R"(.0","iconPath":"/data/icons/com.example.app)" + n +
                 R"(.png","verCode":)" + n + R"(,"pkgName":"com.example.app)" + n +
                 R"(","className":"com.example.app)" + n + R"(.MainActivity","label":"应用 )" + n + R"(","type":)" +
                 std::to_string(i % 4) + "}";
        }
        return t + "]}}";
    }();
    return text;
}

void BM_UpdateAppListMessage(benchmark::State& state) {
    const std::string& text = appListMessage();
    size_t apps = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener("android.app.update.list", [&apps](engine::EventCustom* event) {
        auto* list = static_cast<AppInfoDataVec*>(event->getUserData());
        apps += list->items.size();
        PlatformInterface::getInstance()->deleAppInfoDataVec(list);
    });
    for (auto _ : state) {
        lumoHostMessage(text);
    }
    dispatcher->removeEventListener(listener);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    if (apps != 500 * static_cast<size_t>(state.iterations())) {
        state.SkipWithError("the list did not arrive whole");
    }
}

void BM_RapidJsonParse(benchmark::State& state) {
    const std::string& text = appListMessage();
    for (auto _ : state) {
        std::string copy = text;  // parsing in place writes into the text
        rapidjson::Document document;
        document.ParseInsitu<rapidjson::kParseIterativeFlag>(copy.data());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Records with a copy of every string (what the path did before its records
// read their strings as views of the message): the same parse, then each
// app's record made from its members taken by position (no look-up by name,
// no checks), handed on and freed. For comparison: the path now costs less.
void BM_ParseAndRecordsFloor(benchmark::State& state) {
    const std::string& text = appListMessage();
    for (auto _ : state) {
        std::string copy = text;
        rapidjson::Document document;
        document.ParseInsitu<rapidjson::kParseIterativeFlag>(copy.data());
        auto* list = new AppInfoDataVec();
        const rapidjson::Value& apps = document["data"]["list"];
        list->items.reserve(apps.Size());
        for (const rapidjson::Value& app : apps.GetArray()) {
            auto* record = new AppInfoData();
            auto m = app.MemberBegin();
            record->setVerName(std::string(m[0].value.GetString(), m[0].value.GetStringLength()));
            record->setIconPath(std::string(m[1].value.GetString(), m[1].value.GetStringLength()));
            record->setVerCode(m[2].value.GetInt());
            record->setPackageName(std::string(m[3].value.GetString(), m[3].value.GetStringLength()));
            record->setClassName(std::string(m[4].value.GetString(), m[4].value.GetStringLength()));
            record->setLabel(std::string(m[5].value.GetString(), m[5].value.GetStringLength()));
            record->setType(m[6].value.GetInt());
            list->items.push_back(record);
        }
        benchmark::DoNotOptimize(list);
        PlatformInterface::getInstance()->deleAppInfoDataVec(list);
    }
}

}  // namespace

BENCHMARK(BM_UpdateAppListMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndRecordsFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchRatio::Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    const double path = recorder.seconds["BM_UpdateAppListMessage"];
    const double parse = recorder.seconds["BM_RapidJsonParse"];
    const double floor = recorder.seconds["BM_ParseAndRecordsFloor"];
    if (path > 0 && parse > 0) {
        std::printf("whole path / bare parse (iterative, in place): %.2f x the time\n", path / parse);
    }
    if (floor > 0 && parse > 0) {
        std::printf("parse + copied records / bare parse: %.2f x the time\n", floor / parse);
        std::printf("whole path / parse + copied records: %.2f x the time\n", path / floor);
    }
    benchmark::Shutdown();
    return 0;
}

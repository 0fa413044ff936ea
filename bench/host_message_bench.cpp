// An "updateAppList" message of 500 apps through the whole host-message path
// (parse, records, event, release) against RapidJSON's bare parse of the
// same text.
//   build/bench/host_message_bench
#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"
#include "Data/AppInfoDataVec.h"
#include "Data/HostChannel.h"
#include "Data/PlatformInterface.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "rapidjson/document.h"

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
                 R"(","className":"com.example.app)" + n + R"(.MainActivity","label":"应用 )" + n +
                 R"(","type":)" + std::to_string(i % 4) + "}";
        }
        return t + "]}}";
    }();
    return text;
}

void BM_UpdateAppListMessage(benchmark::State& state) {
    const std::string& text = appListMessage();
    size_t apps = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(
        "android.app.update.list", [&apps](engine::EventCustom* event) {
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
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_UpdateAppListMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return benchRatio::run(argc, argv, "BM_UpdateAppListMessage", "BM_RapidJsonParse",
                           "whole path / bare parse");
}

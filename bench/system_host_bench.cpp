// The system host's app list on a machine with many desktop entries: the
// first read (every SVG icon drawn into the cache), a read again with the
// icons cached (what each change to the installed entries costs), and the
// getAppList request the grid makes each time it opens; and what the main
// buttons' choice and the list's collated order add.
//
//   build/bench/system_host_bench

#include <benchmark/benchmark.h>
#include <gio/gio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "host/linux/ButtonApps.h"
#include "host/linux/GridOrder.h"
#include "host/linux/SystemHost.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 200;   // a well-stocked desktop has about this many

// A tree of kEntries entries, every other one with an SVG icon, made once
// before GIO first reads the XDG variables.
const std::string& tree() {
    static const std::string root = [] {
        char pattern[] = "/tmp/lumo-syshost-bench-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp/lumo-syshost-bench";
        fs::create_directories(dir + "/share/applications");
        fs::create_directories(dir + "/share/icons/hicolor/scalable/apps");
        for (int i = 0; i < kEntries; ++i) {
            const std::string id = "org.example.App" + std::to_string(i);
            std::ofstream(dir + "/share/applications/" + id + ".desktop")
                << "[Desktop Entry]\nType=Application\nName=App " << i << "\nExec=/bin/true\nCategories="
                << (i % 3 ? "Game;" : "AudioVideo;Video;") << "\n"
                << (i % 2 ? "" : "Icon=" + id + "\n");
            if (i % 2 == 0) {
                std::ofstream(dir + "/share/icons/hicolor/scalable/apps/" + id + ".svg")
                    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\"><circle cx=\"24\" "
                       "cy=\"24\" r=\"20\" fill=\"#" << (100000 + i) << "\"/></svg>";
            }
        }
        setenv("XDG_DATA_DIRS", (dir + "/share").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir + "/user").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir + "/no-bus").c_str(), 1);
        return dir;
    }();
    return root;
}

void BM_FirstReadDrawingIcons(benchmark::State& state) {
    const std::string data = tree() + "/data";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        state.ResumeTiming();
        linux::SystemHost host(data, {});
        benchmark::DoNotOptimize(host.apps().apps().size());
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_FirstReadDrawingIcons)->Unit(benchmark::kMillisecond);

void BM_ReadAgainIconsCached(benchmark::State& state) {
    linux::SystemHost host(tree() + "/data", {});
    for (auto _ : state) host.apps().entriesChanged();
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_ReadAgainIconsCached)->Unit(benchmark::kMillisecond);

void BM_AppListRequest(benchmark::State& state) {
    linux::SystemHost host(tree() + "/data", {});
    const std::string request = R"({"module":"app","method":"getAppList"})";
    for (auto _ : state) benchmark::DoNotOptimize(host.request(request));
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_AppListRequest)->Unit(benchmark::kMicrosecond);

// What the host adds to a start for the main buttons: reading the
// entries' categories and types again and choosing the three apps.
void BM_ButtonAppsChoice(benchmark::State& state) {
    tree();
    for (auto _ : state) benchmark::DoNotOptimize(linux::ButtonApps::choose(linux::ButtonApps::installed()));
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_ButtonAppsChoice)->Unit(benchmark::kMillisecond);

// The list's order by category and collated name, part of every read.
void BM_GridOrder(benchmark::State& state) {
    std::vector<desktop::BoxApp> apps(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        apps[i].label = (i % 2 ? "app " : "App ") + std::to_string((i * 7919) % kEntries);
        apps[i].className = std::to_string(i);
        apps[i].type = i % 5;
    }
    for (auto _ : state) {
        std::vector<desktop::BoxApp> copy = apps;
        linux::GridOrder::sort(copy);
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_GridOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    tree();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::Director::destroyInstance();
    std::error_code ec;
    fs::remove_all(tree(), ec);
    return 0;
}

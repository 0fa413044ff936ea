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

constexpr int kEntries = 3000;  // far more than a well-stocked desktop has

// A tree of kEntries entries with themed icons (PNGs in two sizes, every
// third an SVG), made once before anything reads the XDG variables.
const std::string& tree() {
    static const std::string root = [] {
        char pattern[] = "/tmp/lumo-syshost-bench-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp/lumo-syshost-bench";
        fs::create_directories(dir + "/share/applications");
        for (const char* size : {"scalable", "48x48", "128x128"}) {
            fs::create_directories(dir + "/share/icons/hicolor/" + size + "/apps");
        }
        for (int i = 0; i < kEntries; ++i) {
            const std::string id = "org.example.App" + std::to_string(i);
            std::ofstream(dir + "/share/applications/" + id + ".desktop")
                << "[Desktop Entry]\nType=Application\nName=App " << i
                << "\nExec=/bin/true\nCategories=" << (i % 3 ? "Game;" : "AudioVideo;Video;") << "\nIcon=" << id
                << "\n";
            if (i % 3 == 0) {
                std::ofstream(dir + "/share/icons/hicolor/scalable/apps/" + id + ".svg")
                    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\"><circle cx=\"24\" "
                       "cy=\"24\" r=\"20\" fill=\"#"
                    << (100000 + i) << "\"/></svg>";
            } else {
                // Only looked up, never decoded by the host.
                for (const char* size : {"48x48", "128x128"}) {
                    std::ofstream(dir + "/share/icons/hicolor/" + size + "/apps/" + id + ".png") << "\x89PNG";
                }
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

// The worker's whole first start: every entry read, every SVG drawn (each
// in its own child process, within its budget).
void BM_FirstStartWorkerDrawingIcons(benchmark::State& state) {
    const std::string data = tree() + "/data-first";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        state.ResumeTiming();
        linux::SystemHost host(data, {});
        host.apps().waitForScans();
        benchmark::DoNotOptimize(host.apps().apps().size());
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_FirstStartWorkerDrawingIcons)->Unit(benchmark::kMillisecond)->Iterations(1);

// The UI thread's part of a start, the icons drawn before: the host made
// (which waits for the worker's first list, for the buttons' choice) and
// the grid's first getAppList answered.
void BM_StartUiThread(benchmark::State& state) {
    const std::string data = tree() + "/data";
    {
        linux::SystemHost warm(data, {});
        warm.apps().waitForScans();
    }
    for (auto _ : state) {
        linux::SystemHost host(data, {});
        benchmark::DoNotOptimize(host.request(R"({"module":"app","method":"getAppList"})").size());
        state.PauseTiming();
        host.apps().waitForScans();
        state.ResumeTiming();
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_StartUiThread)->Unit(benchmark::kMillisecond);

// The worker's read of every entry again, the icons cached: what each change
// in an applications folder costs off the UI thread.
void BM_ReadAgainWorker(benchmark::State& state) {
    linux::SystemHost host(tree() + "/data", {});
    host.apps().waitForScans();
    for (auto _ : state) {
        host.apps().entriesChanged();
        host.apps().waitForScans();
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_ReadAgainWorker)->Unit(benchmark::kMillisecond);

// The UI thread's part of a change: one frame's update() taking the
// worker's new list, comparing it with the shown one and sending what
// changed (here one name, so the whole list goes out).
void BM_ChangeUiThread(benchmark::State& state) {
    const std::string entry = tree() + "/share/applications/org.example.App1.desktop";
    linux::SystemHost host(tree() + "/data", {});
    host.setMessageSink([](const std::string& m) { benchmark::DoNotOptimize(m.size()); });
    host.apps().waitForScans();
    host.update();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Renamed " << ++round
                             << "\nExec=/bin/true\nCategories=Game;\nIcon=org.example.App1\n";
        host.apps().entriesChanged();
        host.apps().waitForScans();
        state.ResumeTiming();
        host.update();
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_ChangeUiThread)->Unit(benchmark::kMillisecond);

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

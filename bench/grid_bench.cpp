// grid_bench: the application grid with many applications against a small
// one, through the real decoders (libpng), text renderer (FreeType + HarfBuzz)
// and the GLES canvas (offscreen), with real 128 x 128 PNG icons: the demo box's
// icons, copied to one file per application so that every tile decodes its own.
//
//   grid_bench [--benchmark_repetitions=5 --benchmark_report_aggregates_only=true]
//
// It prints, each measured in this one run against its comparison:
//   - opening the grid, 240 against 24 applications: the list shown, the
//     first frame drawn, the icons decoded and the frame that shows them
//     (goal at most 1.5 x);
//   (times are CPU times of the benchmark's thread, the UI thread: this
//   machine's GPU is llvmpipe, whose threads would put every other process
//   on the machine into a wall-clock figure)
//   - the longest UI-thread frame while opening the grid of 1 000
//     applications (goal at most 16.7 ms); decoding runs on the texture
//     cache's worker and is waited for between frames, not counted in them;
//   - one frame of a page scroll, 240 against 24 applications (goal at most
//     1.2 x); each frame waits for the decodes it started, so they count;
//   - peak resident memory of a process that opens the grid and pages
//     through every page, 240 against 24 applications (goal at most 1.15 x).
//     Each is a child process started before this one loads the GL driver.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/apps/ApplicationLayer.h"
#include "bench/BenchGrid.h"
#include "bench/BenchRatio.h"
#include "bench/BenchScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/headless/OffscreenRenderer.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<engine::OffscreenRenderer> g_renderer;
fs::path g_icons;
constexpr int kIcons = 1000;

AppInfoDataVec* makeList(int n) { return benchApps(n, g_icons, kIcons); }

void frame() { benchFrame(*g_renderer); }

void waitForDecodes() { engine::Director::getInstance()->getTextureCache()->waitForPendingLoads(); }

ApplicationLayer* openGrid(engine::Scene* scene, AppInfoDataVec* list) {
    return openBenchGrid(scene, list, *g_renderer);
}

void openGridBench(benchmark::State& state, int n) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene* scene = freshScene();
        AppInfoDataVec* list = makeList(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(openGrid(scene, list));
    }
    engine::Director::destroyInstance();
}

// One iteration: Right across to page 1 and its frames until the scroll and
// the focus pop have ended, then Left back the same way.
constexpr int kFramesPerMove = 24;

void pageScrollBench(benchmark::State& state, int n) {
    engine::Scene* scene = freshScene();
    ApplicationLayer* grid = openGrid(scene, makeList(n));
    engine::Director::getInstance()->advance(0.5);
    grid->setCurrentFocusIndex(5);  // top row, rightmost column of page 0
    auto frames = [] {
        for (int i = 0; i < kFramesPerMove; ++i) {
            frame();
            waitForDecodes();
        }
    };
    for (auto _ : state) {
        grid->rightArrowOper();
        frames();
        grid->leftArrowOper();
        frames();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kFramesPerMove);
    engine::Director::destroyInstance();
}

// The longest UI-thread frame while opening a grid of n applications: the
// frame of showView, the frame that uploads the decoded icons, and more with
// the focus animation running. In CPU time
// of this thread (what the UI thread spends); the GPU's share, which here is
// llvmpipe's threads, is not in it.
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// With `warm`, the grid's background was decoded and drawn before, as when
// another screen showed it: what is left is the grid's own work.
double longestOpeningFrameMs(int n, bool warm) {
    engine::Scene* scene = freshScene();
    AppInfoDataVec* list = makeList(n);
    if (warm) {
        ApplicationLayer* before = ApplicationLayer::create();
        scene->addChild(before);
        frame();
        before->removeFromParent();
        frame();
    }
    double longest = 0;
    auto timed = [&](auto&& work) {
        const double start = threadMs();
        work();
        longest = std::max(longest, threadMs() - start);
    };
    timed([&] {
        ApplicationLayer* grid = ApplicationLayer::create();
        grid->showView(list);
        scene->addChild(grid);
        frame();
    });
    for (int i = 0; i < 40; ++i) {
        waitForDecodes();
        timed(frame);
    }
    engine::Director::destroyInstance();
    return longest;
}

// Peak resident memory (KiB) of a child process that opens a grid of n
// applications and pages through all of it; 0 when it failed.
long peakMemoryKiB(int n) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{});
        if (!renderer) _exit(1);
        g_renderer = std::move(renderer);
        engine::Scene* scene = freshScene();
        ApplicationLayer* grid = openGrid(scene, makeList(n));
        for (int page = 0; page + 1 < grid->getLayerTotalNum(); ++page) {
            grid->setCurrentFocusIndex(page * ApplicationLayer::kPerPage + 5);
            grid->rightArrowOper();
            for (int i = 0; i < kFramesPerMove; ++i) {
                frame();
                waitForDecodes();
            }
        }
        engine::Director::destroyInstance();
        g_renderer.reset();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    g_icons = makeBenchIcons("grid_bench", kIcons);
    if (g_icons.empty()) {
        std::fprintf(stderr, "grid_bench: cannot make the icon files\n");
        return 1;
    }
    engine::FileUtils::getInstance()->setSearchPaths({(fs::path(LUMO_SOURCE_DIR) / "Resources").string()});

    // Before this process loads the GL driver, so each child starts alike.
    const long memory24 = peakMemoryKiB(24);
    const long memory240 = peakMemoryKiB(240);

    std::string error;
    g_renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!g_renderer) {
        std::fprintf(stderr, "grid_bench: %s\n", error.c_str());
        return 1;
    }
    for (int n : {24, 240, 1000}) {
        benchmark::RegisterBenchmark(("OpenGrid_" + std::to_string(n)).c_str(), openGridBench, n)
            ->Unit(benchmark::kMillisecond);
    }
    // 24 applications are the smallest grid with a page to scroll to.
    for (int n : {24, 240}) {
        benchmark::RegisterBenchmark(("PageScrollFrame_" + std::to_string(n)).c_str(), pageScrollBench, n)
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    benchRatio::Recorder recorder(/*cpuTime=*/true);
    benchmark::RunSpecifiedBenchmarks(&recorder);

    auto medianOfFive = [](int n, bool warm) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(longestOpeningFrameMs(n, warm));
        std::sort(runs.begin(), runs.end());
        return runs[2];
    };
    const double longest1000 = medianOfFive(1000, false);
    const double longest24 = medianOfFive(24, false);
    const double longest1000Warm = medianOfFive(1000, true);
    const double longest24Warm = medianOfFive(24, true);

    std::printf("\n");
    benchRatio::printCost(recorder, "opening the grid, 240 vs 24 apps:", "OpenGrid_240", "OpenGrid_24", "goal <= 1.5");
    benchRatio::printCost(recorder, "opening the grid, 1000 vs 24 apps:", "OpenGrid_1000", "OpenGrid_24",
                          "for reference");
    std::printf("%-44s %.1f ms  (24 apps: %.1f; median of 5; goal <= 16.7)\n",
                "longest UI-thread frame opening 1000 apps:", longest1000, longest24);
    std::printf("%-44s %.1f ms  (24 apps: %.1f)\n", "  the same, background decoded before:", longest1000Warm,
                longest24Warm);
    benchRatio::printCost(recorder, "one page-scroll frame, 240 vs 24 apps:", "PageScrollFrame_240",
                          "PageScrollFrame_24", "goal <= 1.2");
    std::printf("%-44s %ld vs %ld KiB\n", "peak resident memory, 240 vs 24 apps:", memory240, memory24);
    if (memory24 > 0) {
        std::printf("%-44s %.2f x  (goal <= 1.15)\n", "peak resident memory, 240 paged vs 24:",
                    static_cast<double>(memory240) / static_cast<double>(memory24));
    }

    g_renderer.reset();
    PlatformInterface::destroyInstance();
    fs::remove_all(g_icons);
    benchmark::Shutdown();
    return 0;
}

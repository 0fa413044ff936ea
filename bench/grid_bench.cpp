// grid_bench: the application grid with many applications against a grid
// of one or two pages. Headless, with the engine's default services (image
// headers only, fixed text metrics) and a counting canvas, so the figures are
// the launcher's and the engine's own work, not the GPU's.
//
//   grid_bench [--benchmark_filter=...]
//
// After the runs it prints how much dearer the big grid is. Building the
// grid makes a tile per application, so showView grows with the list; a
// frame of a page scroll should cost about the same at any list length,
// since only two pages can be on screen (tiles of pages further away are
// hidden); what still grows is the row of page dots, one per page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "Data/AppInfoData.h"
#include "Data/AppInfoDataVec.h"
#include "Data/PlatformInterface.h"
#include "apps/ApplicationLayer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace {

AppInfoDataVec* makeList(int n) {
    auto* list = new AppInfoDataVec();
    for (int i = 0; i < n; ++i) {
        auto* app = new AppInfoData();
        app->setPackageName("com.example.app" + std::to_string(i));
        app->setClassName("Main");
        app->setLabel("Application number " + std::to_string(i));
        app->setIconPath("ic_launcher.png");
        app->setType(i % 3);
        list->items.push_back(app);
    }
    return list;
}

engine::Scene* freshScene() {
    engine::Director::destroyInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

void BM_ShowView(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Scene* scene = freshScene();
    for (auto _ : state) {
        state.PauseTiming();
        AppInfoDataVec* list = makeList(n);
        ApplicationLayer* grid = ApplicationLayer::create();
        state.ResumeTiming();
        grid->showView(list);
        scene->addChild(grid);
        benchmark::DoNotOptimize(grid->getAppItemList().data());
        state.PauseTiming();
        grid->removeFromParent();
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
}

// One iteration: Right across to page 1 and its frames until the scroll and
// the focus pop have ended, then Left back the same way; per frame the clock
// advances 1/60 s and the scene is drawn.
constexpr int kFramesPerMove = 24;

void BM_PageScrollFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Scene* scene = freshScene();
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(makeList(n));
    scene->addChild(grid);
    engine::Director* director = engine::Director::getInstance();
    director->advance(0.5);
    grid->setCurrentFocusIndex(5);   // top row, rightmost column of page 0

    engine::CountingCanvas canvas;
    auto frames = [&] {
        for (int i = 0; i < kFramesPerMove; ++i) {
            director->tick(1.0f / 60);
            director->drawScene(canvas);
        }
    };
    for (auto _ : state) {
        grid->rightArrowOper();
        frames();
        grid->leftArrowOper();
        frames();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kFramesPerMove);
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(canvas.drawCalls) / (state.iterations() * 2 * kFramesPerMove);
    grid->removeFromParent();
}

BENCHMARK(BM_ShowView)->Arg(12)->Arg(240)->Unit(benchmark::kMicrosecond);
// 12 applications make one page and nothing to scroll to: 24 is the smallest
// grid with a page scroll.
BENCHMARK(BM_PageScrollFrame)->Arg(24)->Arg(240)->Unit(benchmark::kMicrosecond);

// Keeps the console output and remembers each run's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
            }
        }
    }
    std::map<std::string, double> seconds;
};

void printRatio(const RatioReporter& r, const char* what, const std::string& big,
                const std::string& small) {
    auto b = r.seconds.find(big);
    auto s = r.seconds.find(small);
    if (b == r.seconds.end() || s == r.seconds.end() || s->second <= 0) return;
    std::printf("%-28s %s / %s = %.2f\n", what, big.c_str(), small.c_str(), b->second / s->second);
}

}  // namespace

int main(int argc, char** argv) {
    // Resources: the package's images, so icons resolve as on the box.
    const std::filesystem::path resources = std::filesystem::path(LUMO_SOURCE_DIR) / "Resources";
    engine::FileUtils::getInstance()->setSearchPaths({resources.string()});

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatio(reporter, "showView, 240 vs 12 apps:", "BM_ShowView/240", "BM_ShowView/12");
    printRatio(reporter, "scroll frame, 240 vs 24 apps:", "BM_PageScrollFrame/240",
               "BM_PageScrollFrame/24");
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    benchmark::Shutdown();
    return 0;
}

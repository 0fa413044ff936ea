// wallpaper_bench: the wallpaper store's costs on the UI thread.
//
//   wallpaper_bench [--benchmark_filter=...] [--rounds=N]
//
// - BM_OpenGrid/N: building the grid from a list of N wallpapers (tiles,
//   labels and one thumbnail request to the host each), 200 against 8.
// - BM_RowScrollFrame/N: the frames of one Down that scrolls a row and the
//   Up back, drawn on a counting canvas, 200 wallpapers against 16 (the
//   smallest grid that scrolls on a 1080-line screen); the same geometry at
//   both sizes, so the ratio is what the list length costs a frame.
// - BM_LongestFrameWhileThumbnailsArrive: 200 thumbnails (real 384 x 216
//   PNGs, decoded by the real decoder on the worker), all reported by the
//   host at once, arriving at an open grid
//   drawn by the offscreen renderer; the time reported is the longest single
//   frame (tick and draw) until all have arrived. References:
//   BM_FullScreenImageCopy, copying one 1920 x 1080 RGBA image in memory,
//   and BM_StoreFrameDrawn, an ordinary frame of the same store, drawn.
//
// Afterwards it opens and closes the store N times (default 10) against a
// real HTTP wallpaper service on 127.0.0.1, the thumbnails in view arriving, and
// prints the textures in the cache and the resident memory before and after.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/support/HttpTestServer.h"
#include "Data/HostChannel.h"
#include "Data/HostMessageDispatcher.h"
#include "Data/MyMd5/MyMd5.h"
#include "Data/PlatformInterface.h"
#include "Data/ServiceImage.h"
#include "Data/ServiceNames.h"
#include "Data/WallpaperData.h"
#include "Data/WallpaperDataVec.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextureCache.h"
#include "engine/portable/ImageWriter.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/portable/PortableServices.h"
#include "settings/SettingLayer.h"
#include "wallpaper/ServiceData.h"
#include "wallpaper/WallItemLayer.h"
#include "wallpaper/WallpaperLayer.h"

namespace {

namespace fs = std::filesystem;

// Draws a frame and waits for it: reading a pixel back makes the renderer
// finish the frame's work, as presenting it on a screen would. Without it
// the GL commands only queue up (and hold memory) frame after frame.
void finish(engine::OffscreenRenderer& renderer) {
    renderer.drawFrame();
    benchmark::DoNotOptimize(renderer.readPixel(0, 0));
}

// Resident memory of this process.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The host: the files folder and the service address; everything else "".
class BenchHost : public HostChannel {
public:
    std::string request(const std::string& json) override {
        if (json.find(R"("getFilesDir")") != std::string::npos) return filesDir;
        if (json.find(R"("getHotWallpaperUrl")") != std::string::npos) return serviceUrl;
        return "";
    }
    std::string filesDir;
    std::string serviceUrl;
};

BenchHost g_host;
fs::path g_files;

std::string thumbUrl(int i) { return "http://wallpapers.test/t" + std::to_string(i) + ".jpg"; }
std::string cacheName(const std::string& url) { return MyMd5::GetMD5OfString(url) + ".jpg"; }

WallpaperDataVec* makeList(int n) {
    auto* list = new WallpaperDataVec();
    std::string empty = R"({"success":true,"data":{"list":[]}})";
    list->items = ServiceData::getInstance()->getWallpaperHotData(empty);   // the built-in one
    for (int i = 0; i < n; ++i) {
        auto* w = new WallpaperData();
        w->setTitle(engine::format("w%d", i));
        w->setHits(1000 + i);
        w->setThumb(thumbUrl(i));
        w->setUrl("http://wallpapers.test/u" + std::to_string(i) + ".jpg");
        list->items.push_back(w);
    }
    return list;
}

std::string hotListJson(int n) {
    std::string items;
    for (int i = 0; i < n; ++i) {
        if (!items.empty()) items += ",";
        items += R"({"title":"w)" + std::to_string(i) + R"(","hits":)" + std::to_string(1000 + i) +
                 R"(,"thumb":")" + thumbUrl(i) + R"("})";
    }
    return R"({"success":true,"data":{"list":[)" + items + "]}}";
}

// A picture of a thumbnail's size, different for each index.
engine::Image thumbnailImage(int i) {
    engine::Image image;
    image.width = 384;
    image.height = 216;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t p = 0; p < image.rgba.size(); p += 4) {
        image.rgba[p] = static_cast<uint8_t>(p / 4 % 384 + i);
        image.rgba[p + 1] = static_cast<uint8_t>(p / 4 / 384 * 2);
        image.rgba[p + 2] = static_cast<uint8_t>(i * 37);
        image.rgba[p + 3] = 255;
    }
    return image;
}

// The cached thumbnails of wallpapers 0..n-1, as the host would have left them.
void writeThumbnails(int n) {
    fs::create_directories(g_files / "wallpaper");
    for (int i = 0; i < n; ++i) {
        const fs::path path = g_files / "wallpaper" / cacheName(thumbUrl(i));
        if (!fs::exists(path)) engine::ImageWriter::savePng(thumbnailImage(i), path.string());
    }
}
void removeThumbnails() { fs::remove_all(g_files / "wallpaper"); }

engine::Scene* freshScene() {
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* root = engine::Layer::create();
    root->setName("homeLayer");
    scene->addChild(root);
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}
engine::Node* rootOf(engine::Scene* scene) { return scene->getChildByName("homeLayer"); }

void deliverList(WallpaperDataVec* list) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(ServiceNames::kWallpaperHotList, list);
}

// Runs frames until the image loader and the UI queue are idle.
void settle(engine::Director* director) {
    for (int i = 0; i < 2000; ++i) {
        engine::HttpClient::getInstance()->waitForPendingRequests();
        director->getTextureCache()->waitForPendingLoads();
        if (!director->hasPendingUiTasks()) break;
        director->tick(1.0f / 60);
    }
}

void BM_OpenGrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    removeThumbnails();   // every thumbnail is asked of the host
    engine::Node* root = rootOf(freshScene());
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        WallpaperLayer* grid = WallpaperLayer::create();
        root->addChild(grid);
        WallpaperDataVec* list = makeList(n);
        state.ResumeTiming();
        deliverList(list);
        benchmark::DoNotOptimize(grid->getWallItem(n));
        state.PauseTiming();
        grid->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::current().drain();
        settle(director);
        state.ResumeTiming();
    }
}

// Places the focus on `index` with the container at `offsetY`, as keys would.
void placeFocus(WallpaperLayer* grid, int index, float offsetY) {
    grid->getWallItem(grid->getCurItemIndex())->setScale(1.0f);
    grid->setCurItemIndex(index);
    WallItemLayer* tile = grid->getWallItem(index);
    tile->setScale(WallpaperLayer::kFocusScale);
    grid->getFocusFrame()->stopAllActions();
    grid->getFocusFrame()->setPosition(tile->getPosition() + engine::Vec2(192, 108));
    grid->setCurScrollViewOffset({0, offsetY});
    grid->getScrollView()->getContainer()->stopAllActions();
    grid->getScrollView()->getContainer()->setPosition(0, offsetY);
}

constexpr int kFramesPerMove = 18;   // 0.3 s: the 0.15 s moves and the pop

void BM_RowScrollFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));   // built-in one included
    removeThumbnails();
    engine::Node* root = rootOf(freshScene());
    engine::Director* director = engine::Director::getInstance();
    WallpaperLayer* grid = WallpaperLayer::create();
    root->addChild(grid);
    deliverList(makeList(n - 1));
    settle(director);
    // The second-last row sits with its centre 330 above the bottom: Down
    // then scrolls a row (clamped at the end), and Up comes back unscrolled.
    const int rows = grid->getWallItemRow();
    const int start = (rows - 2) * 4;
    engine::CountingCanvas canvas;
    auto frames = [&] {
        for (int i = 0; i < kFramesPerMove; ++i) {
            director->tick(1.0f / 60);
            director->drawScene(canvas);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        placeFocus(grid, start, -114);
        state.ResumeTiming();
        grid->downArrowOper();
        frames();
        grid->upArrowOper();
        frames();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kFramesPerMove);
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(canvas.drawCalls) / (state.iterations() * 2.0 * kFramesPerMove);
    grid->removeFromParentAndCleanup(true);
}

// The longest frame while 200 thumbnails arrive, with real decoding and
// drawing. Manual time: the longest frame of the iteration.
void BM_LongestFrameWhileThumbnailsArrive(benchmark::State& state) {
    constexpr int kThumbnails = 200;
    writeThumbnails(kThumbnails);
    engine::Node* root = rootOf(freshScene());
    engine::Director* director = engine::Director::getInstance();
    std::string error;
    auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    double longestOverall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The grid opens, then the host reports all 200 thumbnails
        // downloaded at once: each is loaded in the background and
        // announced; the frames below take them in.
        WallpaperLayer* grid = WallpaperLayer::create();
        root->addChild(grid);
        deliverList(makeList(kThumbnails));
        finish(*renderer);
        for (int i = 0; i < kThumbnails; ++i) {
            lumoHostMessage(R"({"module":"download","action":"downloadImageCallback","data":{"status":1,"fileName":")" +
                            cacheName(thumbUrl(i)) + R"(","tag":)" + std::to_string(i + 1) + R"(,"service":")" +
                            ServiceNames::kWallpaperThumb + R"("}})");
        }
        state.ResumeTiming();
        double longest = 0;
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            director->tick(1.0f / 60);
            finish(*renderer);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, seconds);
            int shown = 0;
            for (int i = 1; i <= kThumbnails; ++i) {
                if (grid->getWallItem(i)->getImageName() != WallItemLayer::kDefaultImage) ++shown;
            }
            if (shown == kThumbnails) break;
        }
        state.SetIterationTime(longest);
        longestOverall = std::max(longestOverall, longest);
        state.PauseTiming();
        grid->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longestOverall * 1000;
    renderer.reset();
    engine::Director::destroyInstance();
}

// The reference frame: the same grid with every thumbnail shown, a focus
// move every frame so each one is drawn anew.
void BM_StoreFrameDrawn(benchmark::State& state) {
    constexpr int kThumbnails = 200;
    writeThumbnails(kThumbnails);
    engine::Node* root = rootOf(freshScene());
    engine::Director* director = engine::Director::getInstance();
    std::string error;
    auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    WallpaperLayer* grid = WallpaperLayer::create();
    root->addChild(grid);
    deliverList(makeList(kThumbnails));
    settle(director);
    finish(*renderer);
    int step = 0;
    const long residentBefore = residentKiB();
    for (auto _ : state) {
        if (step++ % 20 == 0) {
            if (step % 40 == 1) grid->rigthArrowOper();
            else grid->leftArrowOper();
        }
        director->tick(1.0f / 60);
        finish(*renderer);
    }
    state.counters["resident_growth_KiB_per_frame"] =
        static_cast<double>(residentKiB() - residentBefore) / static_cast<double>(state.iterations());
    grid->removeFromParentAndCleanup(true);
    renderer.reset();
    engine::Director::destroyInstance();
}

void BM_FullScreenImageCopy(benchmark::State& state) {
    std::vector<uint8_t> source(1920u * 1080u * 4u, 0x5a);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

BENCHMARK(BM_OpenGrid)->Arg(8)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowScrollFrame)->Arg(16)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongestFrameWhileThumbnailsArrive)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreenImageCopy)->Unit(benchmark::kMicrosecond);

// Keeps the console output and each run's seconds per iteration, by its
// full name (arguments included).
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
    void printRatio(const char* label, const std::string& measured, const std::string& reference) const {
        auto m = seconds.find(measured);
        auto r = seconds.find(reference);
        if (m == seconds.end() || r == seconds.end() || r->second <= 0) return;
        std::printf("%-50s %.2f\n", label, m->second / r->second);
    }
    std::map<std::string, double> seconds;
};

// ---- opening and closing the store ----


// Opens the store from the settings screen, lets every thumbnail arrive,
// closes it (as Back does), `rounds` times; prints what is held before,
// with the first store open, and after. `drawn`: frames go through the
// offscreen GL renderer (GPU textures are made and destroyed), otherwise
// through a counting canvas.
void storeRoundTrips(int rounds, bool drawn) {
    constexpr int kWallpapers = 200;
    writeThumbnails(kWallpapers);
    HttpTestServer service;
    service.serve("/hot", hotListJson(kWallpapers), "application/json");
    g_host.serviceUrl = service.url("/hot");

    engine::Node* root = rootOf(freshScene());
    engine::Director* director = engine::Director::getInstance();
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    if (drawn) {
        std::string error;
        renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
        if (!renderer) {
            std::printf("store round trips: no renderer: %s\n", error.c_str());
            return;
        }
    }
    engine::CountingCanvas counting;
    auto frame = [&] {
        director->tick(1.0f / 60);
        if (renderer) finish(*renderer);
        else director->drawScene(counting);
    };
    // The home screen's wallpaper, which is also the store's first tile, and
    // the settings screen that opens the store (it warms the tiles' default
    // image while it is open).
    engine::Sprite* home = engine::Sprite::create("bg.jpg");
    if (home) root->addChild(home);
    SettingLayer* setting = SettingLayer::create();
    root->addChild(setting, 1);
    settle(director);
    for (int i = 0; i < 30; ++i) frame();

    auto measure = [&](const std::string& when) {
        engine::AutoreleasePool::current().drain();
        malloc_trim(0);
        const struct mallinfo2 heap = mallinfo2();
        std::printf("  %-16s textures: cache %3zu, GPU %3zu; resident %7ld KiB, heap in use %7zu KiB\n", when.c_str(),
                    director->getTextureCache()->size(), renderer ? renderer->canvas().liveTextureCount() : 0,
                    residentKiB(), (heap.uordblks + heap.hblkhd) / 1024);
    };
    std::printf("\nopening and closing the store %d times, %d wallpapers, every thumbnail in view shown, %s:\n", rounds,
                kWallpapers, drawn ? "drawn by the offscreen GL renderer" : "drawn on a counting canvas");
    measure("before:");
    for (int round = 0; round < rounds; ++round) {
        setting->enterArrowOper(SettingLayer::TILE_WALLPAPER);
        settle(director);
        frame();
        if (round == 0) measure("first one open:");
        setting->removeChild(setting->getWallpaperLayer(), true);   // Back
        setting->setWallpaperLayer(nullptr);
        for (int i = 0; i < 3; ++i) frame();
        if (round == 0 || round == rounds / 2 - 1) measure("closed " + std::to_string(round + 1) + ":");
    }
    measure("after " + std::to_string(rounds) + ":");
    renderer.reset();
    engine::Director::destroyInstance();
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::atoi(argv[i] + 9);
    }
    g_files = fs::temp_directory_path() / ("lumo-wallpaper-bench-" + std::to_string(getpid()));
    fs::create_directories(g_files);
    g_host.filesDir = g_files.string();
    setHostChannel(&g_host);
    // The real decoder everywhere, so decoded thumbnails hold their pixels.
    engine::PortableServices::install();
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(LUMO_SOURCE_DIR) + "/Resources", g_files.string(), (g_files / "wallpaper").string()});
    engine::StoredSettings::getInstance()->open((g_files / "settings.db").string());

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("opening the grid, 200 / 8 wallpapers:", "BM_OpenGrid/200", "BM_OpenGrid/8");
    reporter.printRatio("row-scroll frame, 200 / 16 wallpapers:", "BM_RowScrollFrame/200", "BM_RowScrollFrame/16");
    reporter.printRatio("longest frame while 200 thumbnails arrive / copy:",
                        "BM_LongestFrameWhileThumbnailsArrive/iterations:5/manual_time", "BM_FullScreenImageCopy");
    reporter.printRatio("longest frame while they arrive / a drawn store frame:",
                        "BM_LongestFrameWhileThumbnailsArrive/iterations:5/manual_time", "BM_StoreFrameDrawn");
    benchmark::Shutdown();

    storeRoundTrips(rounds, false);
    storeRoundTrips(rounds, true);

    setHostChannel(nullptr);
    PlatformInterface::destroyInstance();
    engine::StoredSettings::getInstance()->close();
    std::error_code ignored;
    fs::remove_all(g_files, ignored);
    return 0;
}

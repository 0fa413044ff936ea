// wallpaper_bench: the wallpaper store's costs on the UI thread.
//
//   wallpaper_bench [--benchmark_filter=...] [--rounds=N]
//
// - BM_OpenGrid/N: building the grid from a list of N wallpapers (tiles,
//   labels and a thumbnail request to the host for each tile in view), for
//   N = 8, 16, 100, 200, 1000 and 5000 (the list handed over directly, past
//   the service client's cap of 2000).
// - BM_RowScrollFrame/N: the frames of one Down that scrolls a row and the
//   Up back, drawn on a counting canvas, near the end of a list of N (16,
//   the smallest grid that scrolls on a 1080-line screen, 100, 200, 1000,
//   5000); the same geometry at every size, so the ratios are what the list
//   length costs a frame. Both are printed side by side at the end.
// - BM_HotListOpen/N and BM_HotListBack/N: a hot list of N entries as the
//   service sends it (30 000 is 1.4 MB), parsed by the service client and
//   shown; then Back, which cleans up every node of the grid. One iteration
//   each: before the fixes Back took seconds to minutes.
// - BM_CleanUpNodesWithListeners/N: N nodes, each with a touch listener,
//   removed with clean-up: the event dispatcher's removal by node.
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
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/HostMessageDispatcher.h"
#include "Classes/Data/MyMd5/MyMd5.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ServiceImage.h"
#include "Classes/Data/ServiceNames.h"
#include "Classes/Data/WallpaperData.h"
#include "Classes/Data/WallpaperDataVec.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/wallpaper/ServiceData.h"
#include "Classes/wallpaper/WallItemLayer.h"
#include "Classes/wallpaper/WallpaperLayer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/FileUtils.h"
#include "engine/core/HttpClient.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextureCache.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/portable/ImageWriter.h"
#include "engine/portable/PortableServices.h"
#include "tests/support/HttpTestServer.h"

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
    list->items = ServiceData::getInstance()->getWallpaperHotData(empty);  // the built-in one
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
        items += R"({"title":"w)" + std::to_string(i) + R"(","hits":)" + std::to_string(1000 + i) + R"(,"thumb":")" +
                 thumbUrl(i) + R"("})";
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
    removeThumbnails();  // every thumbnail is asked of the host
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

constexpr int kFramesPerMove = 18;  // 0.3 s: the 0.15 s moves and the pop

// Moves the focus down to `index` with the keys, as a viewer would.
void keysTo(WallpaperLayer* grid, int index, engine::Director* director) {
    while (grid->getCurItemIndex() < index) {
        const int before = grid->getCurItemIndex();
        if (index - before >= grid->getWallItemCol())
            grid->downArrowOper();
        else
            grid->rigthArrowOper();
        for (int i = 0; i < 12; ++i) director->tick(1.0f / 60);
        if (grid->getCurItemIndex() == before) break;
    }
}

void BM_RowScrollFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));  // built-in one included
    removeThumbnails();
    engine::Node* root = rootOf(freshScene());
    engine::Director* director = engine::Director::getInstance();
    WallpaperLayer* grid = WallpaperLayer::create();
    root->addChild(grid);
    deliverList(makeList(n - 1));
    settle(director);
    // The second-last row, reached with the keys, sits with its centre 330
    // above the bottom: Down then scrolls a row (clamped at the end), and Up
    // comes back unscrolled.
    const int rows = grid->getWallItemRow();
    const int start = (rows - 2) * 4;
    keysTo(grid, start, director);
    settle(director);
    const float offsetY = grid->getCurScrollViewOffset().y;
    engine::CountingCanvas canvas;
    auto frames = [&] {
        for (int i = 0; i < kFramesPerMove; ++i) {
            director->tick(1.0f / 60);
            director->drawScene(canvas);
        }
    };
    for (auto _ : state) {
        state.PauseTiming();
        placeFocus(grid, start, offsetY);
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

// A hot list of n entries as the service sends it: parsed, shown, then Back.
void hotListRound(benchmark::State& state, bool timeBack) {
    const int n = static_cast<int>(state.range(0));
    removeThumbnails();
    engine::Node* root = rootOf(freshScene());
    const std::string body = hotListJson(n);
    for (auto _ : state) {
        if (timeBack) state.PauseTiming();
        WallpaperLayer* grid = WallpaperLayer::create();
        root->addChild(grid);
        std::string text = body;
        auto* list = new WallpaperDataVec();
        list->items = ServiceData::getInstance()->getWallpaperHotData(text);
        deliverList(list);
        benchmark::DoNotOptimize(grid->getWallItemCount());
        if (timeBack)
            state.ResumeTiming();
        else
            state.PauseTiming();
        grid->removeFromParentAndCleanup(true);  // Back
        engine::AutoreleasePool::current().drain();
        if (!timeBack) state.ResumeTiming();
    }
    state.counters["entries"] = n;
}
void BM_HotListOpen(benchmark::State& state) { hotListRound(state, false); }
void BM_HotListBack(benchmark::State& state) { hotListRound(state, true); }

void BM_CleanUpNodesWithListeners(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Node* root = rootOf(freshScene());
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Layer* parent = engine::Layer::create();
        root->addChild(parent);
        for (int i = 0; i < n; ++i) {
            engine::Node* node = engine::Node::create();
            parent->addChild(node);
            auto* listener = engine::EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
            events->addEventListenerWithSceneGraphPriority(listener, node);
        }
        state.ResumeTiming();
        parent->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::current().drain();
    }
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
            // Every tile the grid holds (all of them, or those near the
            // screen) shows its thumbnail.
            int shown = 0, held = 0;
            for (int i = 1; i <= kThumbnails; ++i) {
                WallItemLayer* tile = grid->getWallItem(i);
                if (!tile) continue;
                ++held;
                if (tile->getImageName() != WallItemLayer::kDefaultImage) ++shown;
            }
            if (shown == held) break;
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
            if (step % 40 == 1)
                grid->rigthArrowOper();
            else
                grid->leftArrowOper();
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

BENCHMARK(BM_OpenGrid)->Arg(8)->Arg(16)->Arg(100)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowScrollFrame)->Arg(16)->Arg(100)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HotListOpen)->Arg(30000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotListBack)->Arg(30000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUpNodesWithListeners)->Arg(1000)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);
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
    // Opening the grid and a row-scroll frame at each size, side by side.
    void printSizes(const char* what, std::initializer_list<int> sizes) const {
        std::printf("%10s %14s %22s\n", what, "open (us)", "row-scroll frame (us)");
        for (int n : sizes) {
            auto open = seconds.find("BM_OpenGrid/" + std::to_string(n));
            auto scroll = seconds.find("BM_RowScrollFrame/" + std::to_string(n));
            if (open == seconds.end() || scroll == seconds.end()) continue;
            std::printf("%10d %14.1f %22.1f\n", n, open->second * 1e6, scroll->second * 1e6 / (2 * kFramesPerMove));
        }
        std::printf("\n");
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
        if (renderer)
            finish(*renderer);
        else
            director->drawScene(counting);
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
        setting->removeChild(setting->getWallpaperLayer(), true);  // Back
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
    reporter.printSizes("wallpapers", {16, 100, 1000, 5000});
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

// The simulated box's costs: blurring a wallpaper-sized image (the worker
// does this when a wallpaper is applied), making the wallpaper service's
// sizes of a picture (once per picture and size, then cached), opening the
// box with and without its wallpaper service (what a launcher start pays),
// and answering the requests the launcher sends most (the app list at start
// and on every grid open, the access points while the Wi-Fi screen is open).
//
//   build/bench/box_bench --benchmark_filter='Blur|Cover|OpenBox'

#include "host/common/CoverScaler.h"

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "host/common/BoxFileReader.h"
#include "host/common/GaussianBlur.h"
#include "host/desktop/DesktopBox.h"

namespace {

std::vector<uint8_t> noise(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    uint32_t x = 12345;
    for (auto& p : pixels) {
        x = x * 1664525u + 1013904223u;
        p = static_cast<uint8_t>(x >> 24);
    }
    return pixels;
}

void BM_BlurRgba(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
    const double sigma = static_cast<double>(state.range(1));
    auto source = noise(w, h);
    for (auto _ : state) {
        auto pixels = source;
        desktop::GaussianBlur::blurRgba(pixels, w, h, sigma);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_BlurRgba)->Args({1280, 10})->Args({1920, 10})->Args({1920, 4})->Unit(benchmark::kMillisecond);

// A picture of `w` x `h` (a full-HD wallpaper, a 12-megapixel 4:3 photo)
// made into one of the served sizes.
void BM_CoverScale(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int tw = static_cast<int>(state.range(2)), th = tw * 9 / 16;
    engine::Image source;
    source.width = w;
    source.height = h;
    source.rgba = noise(w, h);
    for (auto _ : state) benchmark::DoNotOptimize(desktop::CoverScaler::cover(source, tw, th).rgba.data());
}
BENCHMARK(BM_CoverScale)
    ->Args({1920, 1080, 384})
    ->Args({1920, 1080, 1280})
    ->Args({1920, 1080, 1920})
    ->Args({4000, 3000, 384})
    ->Args({4000, 3000, 1920})
    ->Unit(benchmark::kMillisecond);

// Opening the demo box as it is (serving its 14 wallpapers: listing the
// folder, binding a port, starting the server's threads) against the same
// box with an outside service address instead.
void BM_OpenBox(benchmark::State& state) {
    const bool serve = state.range(0) != 0;
    auto config = desktop::BoxFileReader::readFile(std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/box.json");
    if (!serve) config.wallpaperService = "http://127.0.0.1:9/hot.json";
    const auto dir = std::filesystem::temp_directory_path() / "lumo-box-bench-open";
    std::filesystem::remove_all(dir);
    for (auto _ : state) {
        desktop::DesktopBox box(config, dir.string(), [] { return 0.0; });
        benchmark::DoNotOptimize(box.request(R"({"module":"common","method":"getHotWallpaperUrl"})"));
    }
    engine::Director::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenBox)->ArgName("serving")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class DemoBox {
public:
    DemoBox() {
        dir_ = std::filesystem::temp_directory_path() / "lumo-box-bench";
        std::filesystem::remove_all(dir_);
        box_ = desktop::DesktopBox::open(std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/box.json", dir_.string(),
                                         [] { return 0.0; });
    }
    ~DemoBox() {
        box_.reset();
        engine::Director::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    desktop::DesktopBox& box() { return *box_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<desktop::DesktopBox> box_;
};

void BM_Request(benchmark::State& state, const char* request) {
    DemoBox demo;
    for (auto _ : state) benchmark::DoNotOptimize(demo.box().request(request));
}
BENCHMARK_CAPTURE(BM_Request, getAppList, R"({"module":"app","method":"getAppList"})");
BENCHMARK_CAPTURE(BM_Request, getAccessPoints, R"({"module":"wifi","method":"getAccessPoints"})");
BENCHMARK_CAPTURE(BM_Request, getTime, R"({"module":"time","method":"getTime"})");

void BM_ReadDemoBoxFile(benchmark::State& state) {
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo/box.json";
    for (auto _ : state) benchmark::DoNotOptimize(desktop::BoxFileReader::readFile(path));
}
BENCHMARK(BM_ReadDemoBoxFile);

}  // namespace

BENCHMARK_MAIN();

// The text renderer and image decoders every mode uses, on the launcher's
// work: a label-heavy screen's labels made (measured and drawn, as a Label
// does), grid names cut to a tile's width, the first label after start-up
// (the font folders scanned), and the package's largest JPEG and PNG
// decoded; a scan bomb given to the decoder, and the structure check it runs
// first, on an ordinary JPEG.
//
//   portable_services_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/TextRenderer.h"
#include "engine/portable/FreeTypeTextRenderer.h"
#include "engine/portable/PortableImageDecoder.h"

using namespace engine;

namespace {

TextStyle label(const char* text, const char* font, float size, Size box = {},
                TextHAlignment h = TextHAlignment::LEFT) {
    TextStyle style;
    style.text = text;
    style.font = font;
    style.fontSize = size;
    style.dimensions = box;
    style.hAlignment = h;
    return style;
}

// The settings screen with its Wi-Fi list open, the status bar and a page
// of the app grid: 42 labels in Latin and Chinese, one wrapped paragraph.
std::vector<TextStyle> labelHeavyScreen() {
    std::vector<TextStyle> labels;
    const char* names[] = {"Live TV",
                           "Video on demand",
                           "Market",
                           "Settings",
                           "All apps",
                           "Wi-Fi",
                           "Updates",
                           "About",
                           "Launcher",
                           "电视直播",
                           "A rather long application name",
                           "Music",
                           "Photos",
                           "Weather",
                           "News",
                           "Games",
                           "Karaoke",
                           "Browser",
                           "系统设置",
                           "文件管理"};
    for (const char* name : names) labels.push_back(label(name, "Arial", 28, {240, 0}, TextHAlignment::CENTER));
    const char* rows[] = {"Network",    "Wallpaper", "Boot start",     "Check for updates",
                          "About",      "无线网络",  "壁纸",           "开机启动",
                          "HomeNet-5G", "Guest",     "Office 2.4 GHz", "TP-LINK_8C2A"};
    for (const char* row : rows) labels.push_back(label(row, "Arial-BoldMT", 32));
    for (const char* status : {"14:05", "Wednesday, March 1", "星期三 二月初二", "Connected", "Signal strong"}) {
        labels.push_back(label(status, "Arial", 26));
    }
    labels.push_back(
        label("Lumo Launcher 2.4.1 brings a faster home screen, wallpapers from the store and many "
              "fixes. 本次更新修复了若干问题，并提升了系统的稳定性。",
              "Arial", 26, {700, 0}));
    for (const char* hint : {"Press OK to connect", "Press Menu for options", "Back"}) {
        labels.push_back(label(hint, "Arial", 24));
    }
    return labels;
}

template <class Renderer>
void BM_LabelHeavyScreen(benchmark::State& state) {
    Renderer renderer;
    const std::vector<TextStyle> labels = labelHeavyScreen();
    for (const TextStyle& style : labels) renderer.measure(style);  // fonts loaded before timing
    for (auto _ : state) {
        for (const TextStyle& style : labels) {
            Image image;
            benchmark::DoNotOptimize(renderer.measure(style));
            benchmark::DoNotOptimize(renderer.rasterize(style, image));
        }
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}
void BM_LabelHeavyScreen_FreeType(benchmark::State& s) { BM_LabelHeavyScreen<FreeTypeTextRenderer>(s); }
BENCHMARK(BM_LabelHeavyScreen_FreeType)->Unit(benchmark::kMillisecond);

template <class Renderer>
void BM_CutGridNames(benchmark::State& state) {
    Renderer renderer;
    const char* names[] = {"A rather long application name", "Video on demand with extras", "电视直播 高清频道 体育",
                           "Settings", "Karaoke night party edition"};
    for (auto _ : state) {
        for (const char* name : names) benchmark::DoNotOptimize(renderer.cutWithEllipsis(name, "Arial", 28, 220));
    }
}
void BM_CutGridNames_FreeType(benchmark::State& s) { BM_CutGridNames<FreeTypeTextRenderer>(s); }
BENCHMARK(BM_CutGridNames_FreeType)->Unit(benchmark::kMicrosecond);

// A fresh renderer's first Latin and Chinese label: font folders scanned,
// faces opened.
template <class Renderer>
void BM_FirstLabels(benchmark::State& state) {
    for (auto _ : state) {
        Renderer renderer;
        Image image;
        benchmark::DoNotOptimize(renderer.rasterize(label("Settings 系统设置", "Arial", 30), image));
    }
}
void BM_FirstLabels_FreeType(benchmark::State& s) { BM_FirstLabels<FreeTypeTextRenderer>(s); }
BENCHMARK(BM_FirstLabels_FreeType)->Unit(benchmark::kMillisecond);

template <class Decoder>
void BM_Decode(benchmark::State& state, const char* file) {
    Decoder decoder;
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/Resources/" + file;
    for (auto _ : state) {
        Image image;
        if (!decoder.decode(path, image)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.rgba.data());
    }
}
void BM_DecodeJpeg1080p_Portable(benchmark::State& s) { BM_Decode<PortableImageDecoder>(s, "bg.jpg"); }
void BM_DecodePng1920x270_Portable(benchmark::State& s) { BM_Decode<PortableImageDecoder>(s, "list_bottombar_bg.png"); }
BENCHMARK(BM_DecodeJpeg1080p_Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng1920x270_Portable)->Unit(benchmark::kMillisecond);

// A scan bomb: a flat 2048 x 2048 progressive JPEG whose last scan is
// repeated to 2500 scans (57 KB, the image fuzzer's seed). Decoded, it takes
// seconds; refused by the scan limit, microseconds. Whether it decodes or
// not, the time is what it costs the loader's thread.
template <class Decoder>
void BM_ScanBomb(benchmark::State& state) {
    Decoder decoder;
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/fuzz/corpus/image_decoder/progressive-2500-scans.jpg";
    for (auto _ : state) {
        Image image;
        benchmark::DoNotOptimize(decoder.decode(path, image));
    }
}
void BM_ScanBomb2048_Portable(benchmark::State& s) { BM_ScanBomb<PortableImageDecoder>(s); }
// What the structure check costs an ordinary picture: the whole 1920 x 1080
// JPEG walked, segments and scan data.
void BM_HeaderCheckJpeg1080p(benchmark::State& state) {
    const std::string path = std::string(LUMO_SOURCE_DIR) + "/Resources/bg.jpg";
    for (auto _ : state) {
        Image image;
        benchmark::DoNotOptimize(ImageHeaderDecoder().decode(path, image));
    }
}
BENCHMARK(BM_ScanBomb2048_Portable)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderCheckJpeg1080p)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

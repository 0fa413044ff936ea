// Stored settings and the header-reading image decoder: what a set (one
// synced transaction), a get and a size read cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/StoredSettings.h"

namespace {

// mkdtemp replaces the X's in place, so afterwards `pattern` holds the new folder's name. The
// result is empty when the folder cannot be made.
std::string scratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumo-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// The counter gives each set a new value (1, 2, 3 and so on), so none repeats what is already
// stored. Opening and closing the settings stay outside the timed loop.
void BM_SettingsSetInteger(benchmark::State& state) {
    std::string dir = scratchDir();
    engine::StoredSettings settings;
    settings.open(dir + "/settings.db");
    int i = 0;
    for (auto _ : state) settings.setIntegerForKey("update.dialog.versioncode", ++i);
    settings.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsSetInteger);

// The key is stored beforehand, so the timed get finds a value instead of falling back to
// "bg.jpg".
void BM_SettingsGetString(benchmark::State& state) {
    std::string dir = scratchDir();
    engine::StoredSettings settings;
    settings.open(dir + "/settings.db");
    settings.setStringForKey("main_bg_image_normal_tag", "wallpaper/0123456789abcdef.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(settings.getStringForKey("main_bg_image_normal_tag", "bg.jpg"));
    }
    settings.close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsGetString);

// A JPEG whose frame header sits behind a 60 KB metadata segment, as camera
// pictures have.
void BM_DecodeJpegHeader(benchmark::State& state) {
    std::string dir = scratchDir();
    std::string path = dir + "/photo.jpg";
    std::string bytes("\xFF\xD8\xFF\xE1\xEA\x62", 6);  // APP1 of 60000 + 2 bytes
    bytes += std::string(60000, 'E');
    // The explicit length is needed because these bytes contain zeros, at which a plain C string
    // would end.
    bytes += std::string("\xFF\xC0\x00\x11\x08\x04\x38\x07\x80\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
    bytes += std::string("\xFF\xD9", 2);
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before the decoder opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    engine::ImageHeaderDecoder decoder;
    engine::Image probe;
    // One untimed decode checks the fixture. After SkipWithError the timed loop runs no
    // iterations, and the folder is still removed below.
    if (!decoder.decode(path, probe) || probe.width != 1920 || probe.height != 1080) {
        state.SkipWithError("fixture did not decode as 1920 x 1080");
    }
    for (auto _ : state) {
        engine::Image image;
        benchmark::DoNotOptimize(decoder.decode(path, image));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DecodeJpegHeader);

}  // namespace

BENCHMARK_MAIN();

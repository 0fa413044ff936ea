// The font catalogue's first scan: every face of every font file in the
// folders listed, as the text renderer does before its first label. Run on
// this machine's font folders and on a folder of 1 200 font files (links to
// the machine's files, cycled: a desktop with many fonts installed), each
// scan in a new catalogue.
//
//   build/bench/font_scan_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/portable/FontCatalog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kManyFiles = 1200;

std::vector<std::string> machineFontFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file(ec) && (ext == ".ttf" || ext == ".otf" || ext == ".ttc")) {
                files.push_back(it->path().string());
            }
        }
    }
    return files;
}

// A folder of `count` links to the machine's font files, in subfolders of 100.
std::string manyFontsFolder(int count) {
    const fs::path dir = fs::temp_directory_path() / ("lumo-font-scan-" + std::to_string(::getpid()));
    const std::vector<std::string> files = machineFontFiles();
    if (files.empty()) return {};
    for (int i = 0; i < count; ++i) {
        const fs::path& source = files[static_cast<size_t>(i) % files.size()];
        const fs::path sub = dir / ("family-" + std::to_string(i / 100));
        fs::create_directories(sub);
        std::error_code ec;
        fs::create_symlink(source, sub / ("font-" + std::to_string(i) + source.extension().string()), ec);
    }
    return dir.string();
}

std::string g_many;

void scan(benchmark::State& state, const std::vector<std::string>& folders) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        state.SkipWithError("no FreeType");
        return;
    }
    size_t faces = 0;
    for (auto _ : state) {
        engine::FontCatalog catalog(library, folders);
        faces = catalog.entries().size();
        benchmark::DoNotOptimize(faces);
    }
    state.counters["faces"] = static_cast<double>(faces);
    FT_Done_FreeType(library);
}

void BM_ScanMachineFonts(benchmark::State& state) { scan(state, {"/usr/share/fonts", "/usr/local/share/fonts"}); }
void BM_ScanManyFontFiles(benchmark::State& state) { scan(state, {g_many}); }

BENCHMARK(BM_ScanMachineFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanManyFontFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_many = manyFontsFolder(kManyFiles);
    if (g_many.empty()) {
        std::fprintf(stderr, "font_scan_bench: no font files on this machine\n");
        return 1;
    }
    std::printf("%d font files in %s\n", kManyFiles, g_many.c_str());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_many, ec);
    return 0;
}

// Frame cost of drawing a busy 1920 x 1080 scene headless (a full-screen
// wallpaper, 30 sprites with scale and tint, 20 labels) against the floor of
// one plain full-screen texture copy, measured in the same run; prints the
// ratio. Each frame ends with a one-pixel read-back, so the GPU's work is
// finished inside the timing.
//
//   build/bench/render_frame_bench [--benchmark_min_time=2]
//   LP_NUM_THREADS=0 build/bench/render_frame_bench --benchmark_repetitions=5
// On a shared machine the second form is steadier: the software GL driver
// then rasterises on the calling thread, not on threads that other work
// delays, and the ratio is that of the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/render/OffscreenRenderer.h"

using namespace engine;

namespace {

std::unique_ptr<OffscreenRenderer> g_renderer;

Texture2D* patternTexture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = static_cast<uint8_t>(i / 4 % 251);
        image.rgba[i + 1] = static_cast<uint8_t>(i / 4 / static_cast<size_t>(w) % 241);
        image.rgba[i + 2] = 128;
        image.rgba[i + 3] = 255;
    }
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image));
    texture->autorelease();
    return texture;
}

void finishFrame() { g_renderer->readPixel(0, 0); }

void BM_FullScreenTextureCopy(benchmark::State& state) {
    SDL_Renderer* r = g_renderer->renderer();
    Image image;
    image.width = 1920;
    image.height = 1080;
    image.rgba.assign(1920u * 1080 * 4, 90);
    SDL_Texture* texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1920, 1080);
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), 1920 * 4);
    for (auto _ : state) {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, texture, nullptr, nullptr);
        finishFrame();
    }
    SDL_DestroyTexture(texture);
}

void BM_BusyScene(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->replaceScene(scene);
    Sprite* wallpaper = Sprite::createWithTexture(patternTexture(1920, 1080));
    wallpaper->setPosition(960, 540);
    scene->addChild(wallpaper);
    Texture2D* icon = patternTexture(160, 160);
    for (int i = 0; i < 30; ++i) {
        Sprite* s = Sprite::createWithTexture(icon);
        s->setPosition(120 + 280.f * static_cast<float>(i % 6), 160 + 180.f * static_cast<float>(i / 6));
        s->setScale(0.8f + 0.02f * static_cast<float>(i));
        s->setColor({static_cast<uint8_t>(100 + 5 * i), 191, 97});
        scene->addChild(s);
    }
    for (int i = 0; i < 20; ++i) {
        Label* l = Label::createWithSystemFont("Application " + std::to_string(i), "Arial", 28);
        l->setPosition(200 + 400.f * static_cast<float>(i % 4), 100 + 200.f * static_cast<float>(i / 4));
        scene->addChild(l);
    }
    director->tick(1 / 60.f);
    g_renderer->drawFrame(*director);   // uploads and text rasters happen once, before timing
    for (auto _ : state) {
        g_renderer->drawFrame(*director);
        finishFrame();
    }
    Director::destroyInstance();
}

BENCHMARK(BM_FullScreenTextureCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyScene)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();
                cpuTimes[name] = run.GetAdjustedCPUTime();
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians.count(name)) {
                times[name] = run.GetAdjustedRealTime();
                cpuTimes[name] = run.GetAdjustedCPUTime();
            }
        }
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    g_renderer = OffscreenRenderer::create(OffscreenRenderer::Options{}, &error);
    if (!g_renderer) {
        std::fprintf(stderr, "render_frame_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("renderer: %s\n", g_renderer->rendererName().c_str());
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.times["BM_FullScreenTextureCopy"];
    const double busy = reporter.times["BM_BusyScene"];
    if (floor > 0 && busy > 0) {
        std::printf("busy scene / full-screen copy: %.2f x\n", busy / floor);
    }
    // With LP_NUM_THREADS=0 all the drawing is this thread's CPU time, which
    // other programs on the machine do not stretch.
    const double floorCpu = reporter.cpuTimes["BM_FullScreenTextureCopy"];
    const double busyCpu = reporter.cpuTimes["BM_BusyScene"];
    if (floorCpu > 0 && busyCpu > 0) {
        std::printf("busy scene / full-screen copy, CPU time: %.2f x\n", busyCpu / floorCpu);
    }
    g_renderer.reset();
    return 0;
}

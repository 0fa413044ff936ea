// Frame cost of the GLES 2.0 canvas, which every mode draws with: a busy
// 1920 x 1080 scene (a full-screen wallpaper, 30 sprites with scale and
// tint, 20 labels) against the floor of one full-screen texture copy in the
// same context, an EGL pbuffer (Mesa's llvmpipe here). Each frame ends with a
// one-pixel read-back, so the GPU's work is finished inside the timing.
//
//   LP_NUM_THREADS=0 build/bench/gles_frame --benchmark_repetitions=8
//
// Prints busy / copy for the medians and for each repetition (the n-th
// busy run against the n-th copy run), and the worst of them: the goal is at
// most 2.0 x in every run.
//
// On a shared machine llvmpipe's rasteriser threads make wall times swing;
// LP_NUM_THREADS=0 rasterises on the calling thread and gives steady figures.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/headless/EglPbuffer.h"
#include "engine/portable/PortableServices.h"

using namespace engine;

namespace {

std::unique_ptr<engine::EglPbuffer> g_context;
std::unique_ptr<GlesCanvas> g_canvas;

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

void finishFrame() {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void BM_FullScreenTextureCopy(benchmark::State& state) {
    Texture2D* texture = patternTexture(1920, 1080);
    texture->retain();
    const Rect screen(0, 0, 1920, 1080);
    for (auto _ : state) {
        g_canvas->beginFrame();
        g_canvas->drawTexturedRect(texture, screen, Rect(0, 0, 1, 1), {255, 255, 255, 255},
                                   AffineTransform::identity());
        g_canvas->endFrame();
        finishFrame();
    }
    state.counters["uploads"] = g_canvas->uploadCount();
    texture->release();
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
    g_canvas->drawFrame(*director);  // uploads and text rasters happen once, before timing
    const unsigned callsBefore = g_canvas->drawCallCount();
    unsigned frames = 0;
    for (auto _ : state) {
        g_canvas->drawFrame(*director);
        finishFrame();
        ++frames;
    }
    if (frames) state.counters["draw_calls"] = static_cast<double>(g_canvas->drawCallCount() - callsBefore) / frames;
    Director::destroyInstance();
}

BENCHMARK(BM_FullScreenTextureCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyScene)->Unit(benchmark::kMicrosecond);

// Every repetition's wall time per iteration, by benchmark, and the medians.
class RunRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[name].push_back(run.GetAdjustedRealTime());
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, double> medians;
};

void printRatios(const RunRecorder& r) {
    auto busy = r.times.find("BM_BusyScene");
    auto copy = r.times.find("BM_FullScreenTextureCopy");
    if (busy == r.times.end() || copy == r.times.end()) return;
    const size_t n = std::min(busy->second.size(), copy->second.size());
    double worst = 0;
    for (size_t i = 0; i < n; ++i) {
        const double ratio = busy->second[i] / copy->second[i];
        worst = std::max(worst, ratio);
        std::printf("run %zu: busy scene / full-screen copy %.2f x\n", i + 1, ratio);
    }
    if (r.medians.count("BM_BusyScene") && r.medians.count("BM_FullScreenTextureCopy")) {
        std::printf("medians: busy scene / full-screen copy %.2f x\n",
                    r.medians.at("BM_BusyScene") / r.medians.at("BM_FullScreenTextureCopy"));
    }
    std::printf("worst of %zu runs: %.2f x (goal: at most 2.0 x in every run)\n", n, worst);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    g_context = engine::EglPbuffer::create(1920, 1080, &error);
    if (!g_context) {
        std::fprintf(stderr, "gles_frame: %s\n", error.c_str());
        return 1;
    }
    std::printf("GL renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    PortableServices::install();
    g_canvas = std::make_unique<GlesCanvas>();
    g_canvas->setFramebufferSize(1920, 1080);
    g_canvas->setViewport({0, 0, 1920, 1080}, {1920, 1080});
    benchmark::Initialize(&argc, argv);
    RunRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    printRatios(recorder);
    benchmark::Shutdown();
    g_canvas.reset();
    g_context.reset();
    return 0;
}

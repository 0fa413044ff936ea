// screensaver_frames: what the screen saver costs while it shows. A minute
// of the show in simulated time (the Director stepped 1/60 s a frame, as a
// headless run is), with the package's and the demo box's wallpapers,
// drawn offscreen through the real decoder and GPU renderer (llvmpipe
// here) whenever the picture changed:
//
//   screensaver_frames [SECONDS]     (default 60)
//
// It prints the frames drawn per second (on average and in the busiest
// second), and the CPU time per minute of show (the UI thread's, and the
// whole process's: llvmpipe draws on threads of its own), against a
// minute of the same scene drawn at 60 frames a second (what an animation
// running all the time would cost).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Data/PlatformInterface.h"
#include "Classes/home/ScreenSaverLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/TextureCache.h"
#include "engine/headless/OffscreenRenderer.h"

namespace fs = std::filesystem;

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Figures {
    int frames = 0;
    int busiestSecond = 0;
    double cpuSeconds = 0;      // the UI thread
    double processSeconds = 0;  // every thread (llvmpipe draws on its own)
};

// `seconds` of simulated show; every frame drawn when `always`, else only
// those the Director says changed.
Figures runShow(engine::OffscreenRenderer& renderer, engine::Scene* scene, double seconds, bool always) {
    engine::Director* director = engine::Director::getInstance();
    ScreenSaverLayer* saver = ScreenSaverLayer::create(1);
    scene->addChild(saver);
    saver->show();
    const int steps = static_cast<int>(seconds * 60);
    std::vector<int> perSecond(static_cast<size_t>(seconds) + 1, 0);
    Figures f;
    const double start = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < steps; ++i) {
        director->getTextureCache()->waitForPendingLoads();
        director->tick(1.0f / 60);
        if (always || director->needsRedraw()) {
            renderer.drawFrame(*director);
            ++f.frames;
            ++perSecond[static_cast<size_t>(i / 60)];
        }
    }
    f.cpuSeconds = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
    f.processSeconds = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    f.busiestSecond = *std::max_element(perSecond.begin(), perSecond.end());
    saver->hide();
    saver->removeFromParentAndCleanup(true);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60;
    engine::FileUtils::getInstance()->setSearchPaths({(fs::path(LUMO_SOURCE_DIR) / "Resources").string()});
    std::string error;
    auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!renderer) {
        std::fprintf(stderr, "screensaver_frames: %s\n", error.c_str());
        return 1;
    }
    PlatformInterface::getInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    runShow(*renderer, scene, 2, false);  // warm-up: the decoder and the GPU driver
    const Figures show = runShow(*renderer, scene, seconds, false);
    const Figures always = runShow(*renderer, scene, seconds, true);
    const double perMinute = 60 / seconds;
    std::printf("screen saver, %.0f s of show: %d frames, %.2f frames/s on average, %d in the busiest second\n",
                seconds, show.frames, show.frames / seconds, show.busiestSecond);
    std::printf("UI-thread CPU per minute of show: %.0f ms; the same scene at 60 frames/s: %.0f ms; ratio %.3f\n",
                show.cpuSeconds * perMinute * 1000, always.cpuSeconds * perMinute * 1000,
                always.cpuSeconds > 0 ? show.cpuSeconds / always.cpuSeconds : 0.0);
    std::printf("process CPU (all threads) per minute of show: %.0f ms; at 60 frames/s: %.0f ms\n",
                show.processSeconds * perMinute * 1000, always.processSeconds * perMinute * 1000);
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    return 0;
}

// CPU time that the real-time loop uses on a still scene, rendering on
// demand and with the always-redraw switch, in the same run; prints both and
// their ratio.
//
//   build/bench/idle_loop_cpu [seconds]      (default 10 s for each mode)
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

// Sums user and system time over all threads of the process, so a software renderer's worker
// threads count too. Only the difference of two readings means anything.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Makes the same scene anew for each mode. Nothing here starts an action; the last label (i = 9)
// sits at 1300, 820, inside the 1920 x 1080 window.
void buildStillScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->replaceScene(scene);
    scene->addChild(LayerColor::create({30, 40, 60, 255}));
    for (int i = 0; i < 10; ++i) {
        Label* l = Label::createWithSystemFont("Still label " + std::to_string(i), "Arial", 32);
        l->setPosition(400 + 100.f * static_cast<float>(i), 100 + 80.f * static_cast<float>(i));
        scene->addChild(l);
    }
}

struct Result {
    double cpu;
    unsigned frames;
};

Result measure(Window& window, bool alwaysRedraw, double seconds) {
    buildStillScene();
    RemoteInput input;
    RunLoop::Options options;
    options.alwaysRedraw = alwaysRedraw;
    options.runSeconds = seconds;
    RunLoop loop(
        input, [&] { window.drawFrame(*Director::getInstance()); }, options);
    // Read after the scene and the loop are built, so their construction is not charged to the
    // mode.
    const double before = processCpuSeconds();
    loop.run();
    // Braces evaluate left to right, so the clock is read before the frame count.
    return {processCpuSeconds() - before, loop.framesDrawn()};
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // Negated so that NaN is refused as well; atof gives 0 for text that is no number, which also
    // ends here.
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: idle_loop_cpu [seconds > 0]\n");
        return 2;
    }
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    Window::Options options;
    options.hidden = true;
    options.width = 1920;
    options.height = 1080;
    auto window = Window::create(options, &error);
    if (!window) {
        std::fprintf(stderr, "idle_loop_cpu: %s\n", error.c_str());
        return 1;
    }
    std::printf("renderer: %s, vsync: %s, %.1f s each\n", window->rendererName().c_str(),
                window->hasVsync() ? "yes" : "no", seconds);
    // The modes run one after the other on the same window, so 10 s each takes about 20 s.
    const Result onDemand = measure(*window, false, seconds);
    const Result always = measure(*window, true, seconds);
    std::printf("on demand:     %.3f s CPU, %u frames\n", onDemand.cpu, onDemand.frames);
    std::printf("always redraw: %.3f s CPU, %u frames\n", always.cpu, always.frames);
    // For example, 4 s against 0.5 s prints 8.0 x; an on-demand time of zero prints 0.0 instead of
    // dividing by it.
    std::printf("always / on demand: %.1f x\n", onDemand.cpu > 0 ? always.cpu / onDemand.cpu : 0.0);
    Director::destroyInstance();
    window.reset();
    return 0;
}

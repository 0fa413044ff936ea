// CPU time that the real-time loop uses on a still scene with a game pad
// plugged in: without a pad, with one read by the remote input's own polling
// (what the launcher does), and with one read by SDL whenever it waits for
// events (the reference), in the same run.
//
//   DISPLAY=:N SDL_VIDEODRIVER=x11 build/bench/gamepad_idle_cpu [seconds]
//
// Needs a video driver that can wait for events (x11 or wayland; Xvfb will
// do): on the offscreen and dummy drivers the loop never lets SDL wait, so
// the reference costs nothing there. The pad is SDL's virtual joystick.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

enum class Pad { None, OwnPolling, SdlReading };

double measure(Window& window, Pad pad, double seconds) {
    Scene* scene = Scene::create();
    Director::getInstance()->replaceScene(scene);
    scene->addChild(LayerColor::create({30, 40, 60, 255}));
    RemoteInput input;
    int device = -1;
    if (pad != Pad::None) {
        std::string error;
        if (!input.enableGamepads(&error)) {
            std::fprintf(stderr, "gamepad_idle_cpu: %s\n", error.c_str());
            std::exit(1);
        }
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (pad == Pad::SdlReading) SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "1");
    }
    RunLoop::Options options;
    options.runSeconds = seconds;
    RunLoop loop(
        input, [&] { window.drawFrame(*Director::getInstance()); }, options);
    loop.runOnce(0);  // the pad's arrival and the first frame are no idle time
    const double before = processCpuSeconds();
    loop.run();
    const double cpu = processCpuSeconds() - before;
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    return cpu;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: gamepad_idle_cpu [seconds > 0]\n");
        return 2;
    }
    std::string error;
    Window::Options options;
    options.hidden = true;
    auto window = Window::create(options, &error);
    if (!window) {
        std::fprintf(stderr, "gamepad_idle_cpu: %s\n", error.c_str());
        return 1;
    }
    std::printf("video driver: %s, %.1f s each\n", SDL_GetCurrentVideoDriver(), seconds);
    const double none = measure(*window, Pad::None, seconds);
    const double own = measure(*window, Pad::OwnPolling, seconds);
    const double sdl = measure(*window, Pad::SdlReading, seconds);
    std::printf("no pad:                 %.3f s CPU (%.2f%% of a core)\n", none, 100 * none / seconds);
    std::printf("pad, our polling:       %.3f s CPU (%.2f%% of a core)\n", own, 100 * own / seconds);
    std::printf("pad, SDL reading it:    %.3f s CPU (%.2f%% of a core)\n", sdl, 100 * sdl / seconds);
    std::printf("SDL reading / ours:     %.1f x\n", own > 0 ? sdl / own : 0.0);
    Director::destroyInstance();
    window.reset();
    return 0;
}

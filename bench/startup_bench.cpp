// Start-up of the launcher in window mode, each start in a fresh process so
// that the GL driver is loaded afresh every time (on one data directory, as
// a box starts again and again): the time from process start (the spawn,
// so the loading of the shared libraries counts) to the end of the first
// logo frame, and the work of the hand-over frame (the frame in which the
// home screen takes the logo's place: its tick and its drawing). Prints both
// for every start, then their medians and ranges.
// Side by side, in alternating starts, the window's own floor: the bare SDL
// program (startup_bare_window, linked with SDL2 and GLESv2 only) that opens
// the same window and presents a plain colour and one image, and the same in
// this process image through engine::Window (with nothing drawn, and with
// the colour and image). The launcher's first frame is compared with the bare
// program's start by start (the machine's load changes from start to start).
//
//   build/bench/startup_bench [starts]      (default 10; each takes ~3.5 s)
//
// With DISPLAY set the window is a real X window (run it under Xvfb);
// otherwise it is SDL's offscreen driver. Frames are stepped by wall-clock
// time, as the real-time loop does, on the same start-up path as
// lumo-launcher (Launcher::startAlongside).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/home/LumoScene.h"
#include "app/Launcher.h"
#include "app/LauncherOptions.h"
#include "bench/BenchStats.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
// Times are counted from the spawn the parent passes on the command line;
// without one, from here. g_loaded: when the shared libraries were loaded.
const Clock::time_point g_loaded = Clock::now();
Clock::time_point g_start = g_loaded;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool homeScreenShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* root = scene ? scene->getChildByName(LumoScene::kRootLayerName) : nullptr;
    if (!root) return false;
    for (engine::Node* child : root->getChildren()) {
        if (std::string(child->getTypeName()) == "MainLayer") return true;
    }
    return false;
}

double loadedMs() { return std::chrono::duration<double, std::milli>(g_loaded - g_start).count(); }

// One start; prints "FIRST_MS HANDOVER_MS WINDOW_MS DRAW_MS HANDOVER_TICK_MS READY_MS LOADED_MS". `overlap`:
// the launcher's start path; otherwise the window first, then the launcher.
int startOnce(bool overlap, const std::string& dir) {
    int result = 0;
    {
        lumo::LauncherOptions options;
        options.dataDir = dir;
        options.fillDefaults(false);
        std::unique_ptr<engine::Window> window;  // outlives the launcher's scene
        std::string error;
        lumo::Launcher launcher(options);
        double windowMs = 0;
        auto openWindow = [&] {
            window = engine::Window::create(engine::Window::Options(), &error);
            windowMs = msSince(g_start);
        };
        if (overlap) {
            launcher.startAlongside(openWindow, engine::Window::Options().title);
        } else {
            openWindow();
            launcher.prepare();
            launcher.startHost({});
            launcher.launch(engine::Window::Options().title);
        }
        const double readyMs = msSince(g_start);  // both the window and the logo screen are made
        if (!window) {
            std::fprintf(stderr, "startup_bench: no window (%s)\n", error.c_str());
            result = 1;
        } else {
            engine::Director* director = engine::Director::getInstance();
            const Clock::time_point drawStart = Clock::now();
            director->tick(0);
            window->drawFrame(*director);
            const double first = msSince(g_start);
            const double drawMs = msSince(drawStart);
            double handover = -1;
            double handoverTick = 0;
            Clock::time_point last = Clock::now();
            const Clock::time_point giveUp = last + std::chrono::seconds(10);
            while (handover < 0 && Clock::now() < giveUp) {
                std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
                const Clock::time_point turn = Clock::now();
                const bool before = homeScreenShown();
                director->tick(static_cast<float>(std::chrono::duration<double>(turn - last).count()));
                const double tickMs = msSince(turn);
                window->drawFrame(*director);
                if (!before && homeScreenShown()) {
                    handover = msSince(turn);
                    handoverTick = tickMs;
                }
                last = turn;
            }
            std::printf("%.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", first, handover, windowMs, drawMs, handoverTick,
                        readyMs, loadedMs());
        }
    }
    return result;
}

// The same window in this process image (its libraries and engine::Window),
// one frame, nothing else: empty, or
// (`withImages`) a plain colour and one small translucent image, which is
// what the driver needs for drawing anything (its shaders compiled on the
// first draw). Prints "FIRST_MS 0 WINDOW_MS DRAW_MS 0 WINDOW_MS LOADED_MS" as
// a start does.
int bareOnce(bool withImages) {
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::create(engine::Window::Options(), &error);
    if (!window) {
        std::fprintf(stderr, "startup_bench: no window (%s)\n", error.c_str());
        return 1;
    }
    const double windowMs = msSince(g_start);
    engine::Director* director = engine::Director::getInstance();
    const Clock::time_point drawStart = Clock::now();
    if (withImages) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(16, 30, 59, 255), 1920, 1080));
        auto* texture = new engine::Texture2D();
        texture->initWithColor(64, 64, engine::Color4B(200, 200, 200, 128));
        engine::Sprite* image = engine::Sprite::createWithTexture(texture);
        texture->release();
        image->setPosition(960, 540);
        scene->addChild(image);
        director->runWithScene(scene);
        director->tick(0);
    }
    window->drawFrame(*director);
    const double first = msSince(g_start);
    std::printf("%.2f 0 %.2f %.2f 0 %.2f %.2f\n", first, windowMs, msSince(drawStart), windowMs, loadedMs());
    window.reset();
    engine::Director::destroyInstance();
    return 0;
}

struct Start {
    double first, handover, window, draw, handoverTick, ready, loaded;
};

// Runs `program` with `args` and then the steady clock's nanoseconds at the
// spawn, reading its one line of figures.
bool runChild(const std::string& program, std::vector<std::string> args, Start* out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    args.insert(args.begin(), program);
    args.emplace_back();  // the spawn time, filled in last
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    args.back() =
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
    argv[args.size() - 1] = args.back().data();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    FILE* child = fdopen(pipeEnds[0], "r");
    const bool read = child && spawned &&
                      std::fscanf(child, "%lf %lf %lf %lf %lf %lf %lf", &out->first, &out->handover, &out->window,
                                  &out->draw, &out->handoverTick, &out->ready, &out->loaded) == 7;
    if (child) std::fclose(child);
    int status = 0;
    if (spawned) waitpid(pid, &status, 0);
    return spawned && read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The spawn time the parent passed after the mode and the folder.
void countFromSpawn(int argc, char** argv) {
    if (argc > 3) g_start = Clock::time_point(std::chrono::nanoseconds(std::strtoll(argv[3], nullptr, 10)));
}

}  // namespace

int main(int argc, char** argv) {
    countFromSpawn(argc, argv);
    if (argc > 2 && std::string(argv[1]) == "--one") return startOnce(true, argv[2]);
    if (argc > 2 && std::string(argv[1]) == "--one-in-turn") return startOnce(false, argv[2]);
    if (argc > 2 && std::string(argv[1]) == "--bare") return bareOnce(false);
    if (argc > 2 && std::string(argv[1]) == "--bare-images") return bareOnce(true);
    const int starts = argc > 1 ? std::atoi(argv[1]) : 10;
    if (starts < 1) {
        std::fprintf(stderr, "usage: startup_bench [starts >= 1]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string bare = (std::filesystem::path(self).parent_path() / "startup_bare_window").string();
    // One data directory for every start, as on a box: the first start
    // writes the settings a fresh box gets, the others find them.
    char dir[] = "/tmp/lumo-startup-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    // The launcher's path, and for comparison the window first and then
    // the launcher; the bare program; the same window in this process image.
    const char* modes[] = {"--one", "--one-in-turn", nullptr, "--bare", "--bare-images"};
    const char* names[] = {"overlapped", "in turn", "bare SDL", "engine win", "engine+img"};
    constexpr int kModes = 5;
    constexpr int kBare = 2;
    std::vector<double> first[kModes], handover[kModes], window[kModes], ready[kModes], draw[kModes], loaded[kModes];
    std::vector<double> overBare;  // start by start: the first logo frame minus the bare program's
    for (int i = 0; i < starts; ++i) {
        for (int m = 0; m < kModes; ++m) {
            Start s{};
            const bool ran = modes[m] ? runChild(self, {modes[m], dir}, &s) : runChild(bare, {}, &s);
            if (!ran) {
                std::fprintf(stderr, "startup_bench: start %d (%s) failed\n", i + 1, names[m]);
                std::filesystem::remove_all(dir);
                return 1;
            }
            std::printf(
                "start %2d %-10s: first logo frame %6.1f ms (libraries loaded at %5.1f, window ready at "
                "%6.1f, logo screen made by %6.1f, first frame drawn in %5.1f), hand-over frame %5.1f ms "
                "(its tick %4.1f)\n",
                i + 1, names[m], s.first, s.loaded, s.window, s.ready, s.draw, s.handover, s.handoverTick);
            first[m].push_back(s.first);
            handover[m].push_back(s.handover);
            window[m].push_back(s.window);
            ready[m].push_back(s.ready);
            draw[m].push_back(s.draw);
            loaded[m].push_back(s.loaded);
        }
        overBare.push_back(first[0].back() - first[kBare].back());
    }
    std::filesystem::remove_all(dir);
    std::printf("times from process start (the spawn); median (range) of %d starts:\n", starts);
    for (int m = 0; m < 2; ++m) {
        std::printf(
            "%-10s: first logo frame %s ms (goal <= 100, or the bare SDL program's + 10; libraries loaded "
            "at %s, window ready at %s, logo screen made by %s, first frame drawn in %s), hand-over frame "
            "%s ms (goal <= 16.7)\n",
            names[m], spread(first[m]).c_str(), spread(loaded[m]).c_str(), spread(window[m]).c_str(),
            spread(ready[m]).c_str(), spread(draw[m]).c_str(), spread(handover[m]).c_str());
    }
    const char* what[kModes] = {nullptr, nullptr, "first frame with a colour and an image", "first empty frame",
                                "first frame with a colour and an image"};
    for (int m = kBare; m < kModes; ++m) {
        std::printf("%-10s: %s %s ms (libraries loaded at %s, window ready at %s, frame drawn in %s)\n", names[m],
                    what[m], spread(first[m]).c_str(), spread(loaded[m]).c_str(), spread(window[m]).c_str(),
                    spread(draw[m]).c_str());
    }
    std::printf(
        "first logo frame (overlapped) over the bare SDL program's, start by start: %s ms (goal <= +10); "
        "over the engine window's with an image: %+.1f ms (medians)\n",
        spread(overBare).c_str(), median(first[0]) - median(first[4]));
    return 0;
}

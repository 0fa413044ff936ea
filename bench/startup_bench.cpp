// Start-up of the launcher in window mode, each start in a fresh process so
// that the GL driver is loaded afresh every time (on one data directory, as
// a box starts again and again): the time from main() to the
// end of the first logo frame, and the work of the hand-over frame (the
// frame in which the home screen takes the logo's place: its tick and its
// drawing). Prints both for every start, then their medians and ranges.
// Side by side, a bare program in the same process image that only opens
// the same window and presents one empty frame: the window's own floor.
//
//   build/bench/startup_bench [starts]      (default 10; each takes ~3.5 s)
//
// With DISPLAY set the window is a real X window (run it under Xvfb);
// otherwise it is SDL's offscreen driver. Frames are stepped by wall-clock
// time, as the real-time loop does, on the same start-up path as
// lumo-launcher (Launcher::startAlongside).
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

#include "app/Launcher.h"
#include "app/LauncherOptions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/Window.h"
#include "Classes/home/LumoScene.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();   // as the process starts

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

// One start; prints "FIRST_MS HANDOVER_MS WINDOW_MS DRAW_MS HANDOVER_TICK_MS READY_MS". `overlap`:
// the launcher's start path; otherwise the window first, then the launcher.
int startOnce(bool overlap, const std::string& dir) {
    int result = 0;
    {
        lumo::LauncherOptions options;
        options.dataDir = dir;
        options.fillDefaults(false);
        std::unique_ptr<engine::Window> window;   // outlives the launcher's scene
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
        const double readyMs = msSince(g_start);   // both the window and the logo screen are made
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
            std::printf("%.2f %.2f %.2f %.2f %.2f %.2f\n", first, handover, windowMs, drawMs, handoverTick, readyMs);
        }
    }
    return result;
}

// The bare program: the same window, one frame, nothing else: empty, or
// (`withImages`) a plain colour and one small translucent image, which is
// what the driver needs for drawing anything (its shaders compiled on the
// first draw). Prints "FIRST_MS 0 WINDOW_MS DRAW_MS 0 WINDOW_MS" as a start
// does.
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
    std::printf("%.2f 0 %.2f %.2f 0 %.2f\n", first, windowMs, msSince(drawStart), windowMs);
    window.reset();
    engine::Director::destroyInstance();
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// "median (low-high)"
std::string spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", median(v), v.empty() ? 0 : v.front(), v.empty() ? 0 : v.back());
    return text;
}

struct Start {
    double first, handover, window, draw, handoverTick, ready;
};

bool runChild(const std::string& self, const char* mode, const std::string& dir, Start* out) {
    FILE* child = popen(("'" + self + "' " + mode + " '" + dir + "'").c_str(), "r");
    if (!child) return false;
    const bool read = std::fscanf(child, "%lf %lf %lf %lf %lf %lf", &out->first, &out->handover, &out->window,
                                  &out->draw, &out->handoverTick, &out->ready) == 6;
    return pclose(child) == 0 && read;
}

}  // namespace

int main(int argc, char** argv) {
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
    // One data directory for every start, as on a box: the first start
    // writes the settings a fresh box gets, the others find them.
    char dir[] = "/tmp/lumo-startup-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    // The launcher's path, and for comparison the window first and then
    // the launcher, in alternating starts.
    const char* modes[] = {"--one", "--one-in-turn", "--bare", "--bare-images"};
    const char* names[] = {"overlapped", "in turn", "bare SDL", "bare+image"};
    constexpr int kModes = 4;
    std::vector<double> first[kModes], handover[kModes], window[kModes], ready[kModes], draw[kModes];
    for (int i = 0; i < starts; ++i) {
        for (int m = 0; m < kModes; ++m) {
            Start s{};
            if (!runChild(self, modes[m], dir, &s)) {
                std::fprintf(stderr, "startup_bench: start %d (%s) failed\n", i + 1, names[m]);
                std::filesystem::remove_all(dir);
                return 1;
            }
            std::printf("start %2d %-10s: first logo frame %6.1f ms (window ready at %6.1f, logo screen made by %6.1f, "
                        "first frame drawn in %5.1f), hand-over frame %5.1f ms (its tick %4.1f)\n",
                        i + 1, names[m], s.first, s.window, s.ready, s.draw, s.handover, s.handoverTick);
            first[m].push_back(s.first);
            handover[m].push_back(s.handover);
            window[m].push_back(s.window);
            ready[m].push_back(s.ready);
            draw[m].push_back(s.draw);
        }
    }
    std::filesystem::remove_all(dir);
    for (int m = 0; m < 2; ++m) {
        std::printf("median (range) of %d, %-10s: start to first logo frame %s ms (goal <= 100, or the bare "
                    "program's + 10; window ready at %s, logo screen made by %s, first frame drawn in %s), "
                    "hand-over frame %s ms (goal <= 16.7)\n",
                    starts, names[m], spread(first[m]).c_str(), spread(window[m]).c_str(), spread(ready[m]).c_str(),
                    spread(draw[m]).c_str(), spread(handover[m]).c_str());
    }
    std::printf("median (range) of %d, %-10s: start to first empty frame %s ms (window ready at %s, frame drawn in %s)\n",
                starts, names[2], spread(first[2]).c_str(), spread(window[2]).c_str(), spread(draw[2]).c_str());
    std::printf("median (range) of %d, %-10s: start to a first frame with a colour and an image %s ms (window ready "
                "at %s, frame drawn in %s)\n",
                starts, names[3], spread(first[3]).c_str(), spread(window[3]).c_str(), spread(draw[3]).c_str());
    std::printf("first logo frame over the bare program's first frame, overlapped: %+.1f ms (empty), %+.1f ms (with "
                "an image)\n",
                median(first[0]) - median(first[2]), median(first[0]) - median(first[3]));
    return 0;
}

// The launcher's own memory, in one run:
//
//  1. the headless demo (lumo-launcher --headless, its built-in demo) against
//     a bare process that only opens the same 1080p GL target and draws one
//     empty frame: peak resident memory of each, and the difference (the
//     launcher's share; goal <= 60 MiB). Resident memory is read as each of
//     the demo's screenshots is written (the demo stopped meanwhile), whole
//     and by kind of mapping, so the figure after leaving a screen can be
//     compared with the home screen's (goal: back within 10 MiB). The demo
//     is also set against a bare target that drew two small sprites through
//     the engine: the GL driver's own cost of drawing at all;
//  2. the launcher in a JVM (the reference host, liblumo_jni.so, an EGL
//     pbuffer context at 1080p) against a JVM that holds only the same EGL
//     context: resident memory on the resting home screen (goal <= 30 MiB).
//
// Each figure comes from a fresh process (a process has one JVM); the run is
// repeated and medians are printed with their range. The bare headless
// process is memory_share_bare, this program without the JVM (whose
// libraries would otherwise count as part of the bare floor).
//
//   build/bench/memory_share [runs]        (default 3)
//   MEMORY_SHARE_LAUNCHER=OTHER/lumo-launcher build/bench/memory_share   (another build's demo)
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchStats.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/headless/OffscreenRenderer.h"

#ifdef LUMO_MEMORY_SHARE_JVM
#include <GLES2/gl2.h>
#include <jni.h>

#include "bench/BenchJvm.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/headless/EglPbuffer.h"
#include "host/jni/RendererSession.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr double kMiB = 1024.0;  // figures below are KiB

// A field of /proc/PID/status in KiB ("VmRSS", "VmHWM"); -1 when gone.
long statusKib(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
    }
    return -1;
}

// Resident KiB of a process by kind of mapping: anonymous memory (heaps,
// the JVM's heap, a software GL driver's textures), the GL driver's own
// code (Mesa, LLVM), font files, and every other file.
struct Resident {
    long anon = 0, driver = 0, fonts = 0, files = 0;
};

Resident residentByKind(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    Resident r;
    std::string line, file;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string skip;
            for (int i = 0; i < 5; ++i) fields >> skip;
            file.clear();
            fields >> file;
            continue;
        }
        if (line.rfind("Rss:", 0) != 0) continue;
        const long kib = std::atol(line.c_str() + 4);
        if (file.empty() || file[0] == '[') {
            r.anon += kib;
        } else if (file.find("libLLVM") != std::string::npos || file.find("/dri/") != std::string::npos ||
                   file.find("libgallium") != std::string::npos) {
            r.driver += kib;
        } else if (file.find(".tt") != std::string::npos || file.find(".otf") != std::string::npos) {
            r.fonts += kib;
        } else {
            r.files += kib;
        }
    }
    return r;
}

void printResident(const char* who) {
    const Resident r = residentByKind(getpid());
    std::fprintf(stderr, "%s: anonymous %.1f MiB, GL driver code %.1f MiB, font files %.1f MiB, other files %.1f MiB\n",
                 who, r.anon / 1024.0, r.driver / 1024.0, r.fonts / 1024.0, r.files / 1024.0);
}

// ---- the headless demo and its bare process ----

struct DemoRun {
    double peakKib = 0;
    // Resident memory as each shot appeared: all of it, and by kind.
    struct Shot {
        std::string name;
        double kib = 0;
        Resident kinds;
    };
    std::vector<Shot> shots;
};

// The process's state letter from /proc/PID/stat ('T' stopped); 0 when gone.
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// Runs the demo, watching its shots folder; false when it failed. Each shot
// is noticed as it is renamed into place (inotify), and the demo is stopped
// while its memory is read, so the figure is the one of the screen shot and
// not of a later frame (the demo runs on simulated time, frames back to back).
bool runDemo(DemoRun& out) {
    char dir[] = "/tmp/lumo-memory-XXXXXX";
    if (!mkdtemp(dir)) return false;
    const std::string data = std::string(dir) + "/data";
    const std::string shots = std::string(dir) + "/shots";
    fs::create_directories(shots);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, shots.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) return false;
    std::fflush(stdout);  // the child must not write this buffer again
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        // MEMORY_SHARE_LAUNCHER=PATH: another build of the launcher (an older
        // one, measured against the same bare process).
        const char* launcher = std::getenv("MEMORY_SHARE_LAUNCHER");
        if (!launcher || !*launcher) launcher = LUMO_LAUNCHER;
        execl(launcher, launcher, "--headless", "--data-dir", data.c_str(), "--shots", shots.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::set<std::string> seen;
    int status = 0;
    rusage usage{};
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        poll(&ready, 1, 2);
        const ssize_t got = read(watch, buffer, sizeof buffer);
        bool stopped = false;
        for (ssize_t at = 0; got > 0 && at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len ? event->name : "";
            if (name.empty() || name.find(".tmp") != std::string::npos || !seen.insert(name).second) continue;
            if (!stopped && kill(pid, SIGSTOP) == 0) {
                stopped = true;
                while (processState(pid) != 'T' && processState(pid) != 0) std::this_thread::yield();
            }
            const long rss = statusKib(pid, "VmRSS");
            if (rss > 0) out.shots.push_back({name, static_cast<double>(rss), residentByKind(pid)});
        }
        if (stopped) kill(pid, SIGCONT);
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
    }
    close(watch);
    out.peakKib = static_cast<double>(usage.ru_maxrss);
    fs::remove_all(dir);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The bare process: the demo's GL target at 1080p, one empty frame read back.
// With `drawToo`, the frame also shows two small solid sprites, one opaque
// and one translucent, through the engine: what the GL driver costs once
// anything is drawn at all (its shaders compiled, its draw state), without
// any of the launcher.
int bareHeadless(bool drawToo) {
    std::string error;
    auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!renderer) {
        std::fprintf(stderr, "memory_share: no offscreen target (%s)\n", error.c_str());
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    if (drawToo) {
        engine::Scene* scene = engine::Scene::create();
        const engine::Color4B colours[] = {{10, 20, 30, 255}, {10, 20, 30, 128}};
        for (int i = 0; i < 2; ++i) {
            auto* texture = new engine::Texture2D();
            texture->initWithColor(64, 64, colours[i]);
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            texture->release();
            sprite->setPosition(100.0f + 64 * i, 100.0f);
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
    }
    renderer->drawFrame(*director);
    const engine::Image frame = renderer->readPixels();
    std::printf("%ld %ld %d\n", statusKib(getpid(), "VmHWM"), statusKib(getpid(), "VmRSS"), frame.width);
    std::fflush(stdout);
    printResident(drawToo ? "  bare 1080p target + a draw" : "  bare 1080p target         ");
    if (const char* hold = std::getenv("MEMORY_SHARE_HOLD"))
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    return 0;
}

// ---- the JVM ----

#ifdef LUMO_MEMORY_SHARE_JVM
JNIEnv* g_env = nullptr;

bool startJvm() {
    g_env = startBenchJvm();
    return g_env != nullptr;
}

bool failed(const char* what) {
    if (!g_env->ExceptionCheck()) return false;
    g_env->ExceptionDescribe();
    g_env->ExceptionClear();
    std::fprintf(stderr, "memory_share: %s failed\n", what);
    return true;
}

// Prints "HWM_KIB RSS_KIB" of a JVM running the launcher on its home screen.
int jvmLauncher() {
    if (!startJvm()) return 1;
    jclass driver = g_env->FindClass("com/lumo/test/LauncherDriver");
    if (!driver || failed("the reference host's classes")) return 1;
    const std::string filesDir = (fs::temp_directory_path() / ("lumo-memory-jvm-" + std::to_string(getpid()))).string();
    fs::create_directories(filesDir);
    jstring files = g_env->NewStringUTF(filesDir.c_str());
    jstring resources = g_env->NewStringUTF(LUMO_SOURCE_DIR "/Resources");
    jstring apps = g_env->NewStringUTF("[]");
    g_env->CallStaticVoidMethod(
        driver,
        g_env->GetStaticMethodID(driver, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JII)V"),
        files, resources, apps, jlong{1740794340000LL}, 1920, 1080);
    if (failed("start")) return 1;
    // Past the logo (3 s), then at rest on the home screen.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    g_env->CallStaticBooleanMethod(driver, g_env->GetStaticMethodID(driver, "waitUntilIdle", "(J)Z"), jlong{15000});
    if (failed("waitUntilIdle")) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("%ld %ld\n", statusKib(getpid(), "VmHWM"), statusKib(getpid(), "VmRSS"));
    std::fflush(stdout);
    printResident("  launcher in the JVM");
    if (const engine::GlesCanvas* canvas = RendererSession::instance().canvas()) {
        std::fprintf(stderr, "  the launcher's GPU copies: %zu textures, %.1f MiB\n", canvas->liveTextureCount(),
                     canvas->liveTextureBytes() / 1048576.0);
    }
    if (std::getenv("MEMORY_SHARE_TRIM")) {
        malloc_trim(0);
        std::fprintf(stderr, "  after malloc_trim: %ld KiB resident\n", statusKib(getpid(), "VmRSS"));
        malloc_stats();
    }
    fs::remove_all(filesDir);
    // MEMORY_SHARE_HOLD=SECONDS: stays that long, for a look at its maps.
    if (const char* hold = std::getenv("MEMORY_SHARE_HOLD"))
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    _exit(0);  // the JVM's and the render thread's teardown are not measured
}

// The same JVM holding only a 1080p EGL pbuffer context, one frame cleared
// and read back.
int jvmBare(bool drawToo) {
    if (!startJvm()) return 1;
    std::string error;
    auto gl = engine::EglPbuffer::create(1920, 1080, &error);
    if (!gl || !gl->makeCurrent()) {
        std::fprintf(stderr, "memory_share: no EGL pbuffer (%s)\n", error.c_str());
        return 1;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (drawToo) {
        // The driver's cost of drawing at all: the canvas's program, and a
        // small texture drawn blended and opaque (shader variants compiled).
        engine::GlesCanvas canvas;
        canvas.setFramebufferSize(1920, 1080);
        canvas.setViewport({0, 0, 1920, 1080}, {1920, 1080});
        auto* texture = new engine::Texture2D();
        texture->initWithColor(64, 64, {10, 20, 30, 255});
        auto* translucent = new engine::Texture2D();
        translucent->initWithColor(64, 64, {10, 20, 30, 128});
        canvas.beginFrame();
        canvas.drawTexturedRect(texture, engine::Rect(0, 0, 64, 64), engine::Rect(0, 0, 1, 1), {255, 255, 255, 255},
                                engine::AffineTransform::identity());
        canvas.drawTexturedRect(translucent, engine::Rect(64, 0, 64, 64), engine::Rect(0, 0, 1, 1),
                                {255, 255, 255, 128}, engine::AffineTransform::identity());
        canvas.endFrame();
        glFinish();
        texture->release();
        translucent->release();
    }
    // The frame read back (so that it was drawn) is let go before the
    // figure is read: the launcher's JVM holds no copy of its frame either.
    const int width = gl->readPixels().width;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("%ld %ld %d\n", statusKib(getpid(), "VmHWM"), statusKib(getpid(), "VmRSS"), width);
    std::fflush(stdout);
    printResident(drawToo ? "  JVM + EGL + a draw" : "  JVM + EGL only    ");
    if (const char* hold = std::getenv("MEMORY_SHARE_HOLD"))
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(hold)));
    _exit(0);
}
#endif

// Runs this program with `mode`; the first two numbers it prints (KiB).
bool runChild(const std::string& self, const char* mode, double& first, double& second) {
    FILE* child = popen(("'" + self + "' " + mode).c_str(), "r");
    if (!child) return false;
    long a = 0, b = 0;
    const bool read = std::fscanf(child, "%ld %ld", &a, &b) == 2;
    const int status = pclose(child);
    first = static_cast<double>(a);
    second = static_cast<double>(b);
    return read && status == 0;
}

bool isHomeShot(const std::string& name) { return name.find("home") != std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare-headless") return bareHeadless(false);
    if (argc > 1 && std::string(argv[1]) == "--bare-headless-draw") return bareHeadless(true);
#ifdef LUMO_MEMORY_SHARE_JVM
    if (argc > 1 && std::string(argv[1]) == "--jvm-launcher") return jvmLauncher();
    if (argc > 1 && std::string(argv[1]) == "--jvm-bare") return jvmBare(false);
    if (argc > 1 && std::string(argv[1]) == "--jvm-bare-draw") return jvmBare(true);
#endif
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    if (runs < 1) {
        std::fprintf(stderr, "usage: memory_share [runs >= 1]\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
#ifdef LUMO_MEMORY_SHARE_BARE
    // Built without the JVM, whose libraries this program loads.
    const std::string bare = LUMO_MEMORY_SHARE_BARE;
#else
    const std::string bare = self;
#endif

    std::vector<double> demoPeak, barePeak, share, homeRss, worstReturn, drawnPeak, overDrawn;
    std::map<std::string, std::vector<double>> shotRss, shotAnon, shotDriver, shotFiles;
    std::vector<std::string> shotOrder;
    for (int i = 0; i < runs; ++i) {
        DemoRun demo;
        double bareHwm = 0, bareRss = 0, drawHwm = 0, drawRss = 0;
        if (!runDemo(demo) || !runChild(bare, "--bare-headless", bareHwm, bareRss) ||
            !runChild(bare, "--bare-headless-draw", drawHwm, drawRss)) {
            std::fprintf(stderr, "memory_share: run %d of the headless demo failed\n", i + 1);
            return 1;
        }
        demoPeak.push_back(demo.peakKib / kMiB);
        barePeak.push_back(bareHwm / kMiB);
        share.push_back((demo.peakKib - bareHwm) / kMiB);
        drawnPeak.push_back(drawHwm / kMiB);
        overDrawn.push_back((demo.peakKib - drawHwm) / kMiB);
        // The first home screen is the reference; every later one (after the
        // grid, the settings, the store) is compared with it.
        double home = -1, worst = 0;
        for (const DemoRun::Shot& shot : demo.shots) {
            const std::string& name = shot.name;
            const double rss = shot.kib;
            if (!shotRss.count(name)) shotOrder.push_back(name);
            shotRss[name].push_back(rss / kMiB);
            shotAnon[name].push_back(shot.kinds.anon / kMiB);
            shotDriver[name].push_back(shot.kinds.driver / kMiB);
            shotFiles[name].push_back((shot.kinds.files + shot.kinds.fonts) / kMiB);
            if (!isHomeShot(name)) continue;
            if (home < 0) {
                home = rss;
            } else {
                worst = std::max(worst, (rss - home) / kMiB);
            }
        }
        homeRss.push_back(home / kMiB);
        worstReturn.push_back(worst);
        std::printf(
            "run %d: demo peak %.1f MiB, bare 1080p target %.1f MiB, share %.1f MiB; "
            "home %.1f MiB, back on home %+.1f MiB\n",
            i + 1, demoPeak.back(), barePeak.back(), share.back(), homeRss.back(), worst);
    }
    std::printf(
        "\nresident MiB as each demo shot was written, median (range) of %d; its anonymous memory, the GL "
        "driver's code and other files (medians):\n",
        runs);
    for (const std::string& name : shotOrder) {
        std::printf("  %-30s %-20s anon %5.1f  driver code %4.1f  files %4.1f\n", name.c_str(),
                    spread(shotRss[name]).c_str(), median(shotAnon[name]), median(shotDriver[name]),
                    median(shotFiles[name]));
    }
    std::printf("\nheadless demo, median (range) of %d, MiB:\n", runs);
    std::printf("  peak resident: demo %s, bare target %s\n", spread(demoPeak).c_str(), spread(barePeak).c_str());
    std::printf("  the launcher's share %s (goal <= 60)\n", spread(share).c_str());
    std::printf("  over a bare target that also drew two small sprites (%s): %s\n", spread(drawnPeak).c_str(),
                spread(overDrawn).c_str());
    std::printf("  the home screen again over the first home screen %s (goal <= 10)\n", spread(worstReturn).c_str());

#ifdef LUMO_MEMORY_SHARE_JVM
    std::vector<double> jvmRss, jvmPeak, bareJvmRss, jvmShare, drawJvmRss, drawShare;
    for (int i = 0; i < runs; ++i) {
        double launcherHwm = 0, launcherRss = 0, bareHwm = 0, bareRss2 = 0, drawHwm = 0, drawRss = 0;
        if (!runChild(self, "--jvm-launcher", launcherHwm, launcherRss) ||
            !runChild(self, "--jvm-bare", bareHwm, bareRss2) || !runChild(self, "--jvm-bare-draw", drawHwm, drawRss)) {
            std::fprintf(stderr, "memory_share: run %d in the JVM failed\n", i + 1);
            return 1;
        }
        jvmRss.push_back(launcherRss / kMiB);
        jvmPeak.push_back(launcherHwm / kMiB);
        bareJvmRss.push_back(bareRss2 / kMiB);
        jvmShare.push_back((launcherRss - bareRss2) / kMiB);
        drawJvmRss.push_back(drawRss / kMiB);
        drawShare.push_back((launcherRss - drawRss) / kMiB);
        std::printf(
            "jvm run %d: launcher on home %.1f MiB (peak %.1f), JVM + EGL context only %.1f MiB, share %.1f MiB\n",
            i + 1, jvmRss.back(), jvmPeak.back(), bareJvmRss.back(), jvmShare.back());
    }
    std::printf("\nJVM, median (range) of %d, MiB:\n", runs);
    std::printf("  resident on the home screen %s (peak %s), JVM + EGL context only %s\n", spread(jvmRss).c_str(),
                spread(jvmPeak).c_str(), spread(bareJvmRss).c_str());
    std::printf("  the launcher's share in the JVM %s (goal <= 30)\n", spread(jvmShare).c_str());
    std::printf("  over a JVM whose EGL context also drew two small textures with the canvas (%s): %s\n",
                spread(drawJvmRss).c_str(), spread(drawShare).c_str());
#else
    std::printf("\n(no JVM in this build: the share in the JVM is not measured)\n");
#endif
    return 0;
}

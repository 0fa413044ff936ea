// Memory of the launcher in a JVM over many renderer calls: the reference
// Java host (host/jni/java) runs it on its render thread with an EGL pbuffer,
// and the process's resident size is read before and after
//
//   renew   N nativeInit calls with the same context current (a surface view
//           that keeps its context makes a new surface), each followed by
//           the frames it asks for;
//   frames  N frames drawn (the launcher drawing every call), each ended by
//           the render thread's swap.
//
// Growth that stays with N is a leak: GPU copies of textures forgotten
// without being deleted, or the driver's queued work never flushed. The
// first round of renewals also holds the run's warm-up (about 40 MB that the
// allocator and the driver keep once, reached within 200 calls); the second
// round shows what a call costs.
//
//   build/bench/jvm_host_memory [RENEWALS [FRAMES]]   (default 200 3000)
#include <jni.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/BenchJvm.h"
#include "host/jni/RendererSession.h"

namespace {

JNIEnv* g_env = nullptr;
jclass g_driver = nullptr;

// Resident set size in MB, from /proc/self/status.
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

bool startJvm() {
    // A small fixed Java heap, so its growth up to a default maximum does
    // not show as native growth.
    g_env = startBenchJvm({"-Xms64m", "-Xmx64m"});
    if (!g_env) return false;
    g_driver = g_env->FindClass("com/lumo/test/LauncherDriver");
    return g_driver != nullptr;
}

bool check(const char* what) { return jniCallSucceeded(g_env, "jvm_host_memory", what); }

bool call(const char* name) {
    g_env->CallStaticVoidMethod(g_driver, g_env->GetStaticMethodID(g_driver, name, "()V"));
    return check(name);
}

bool waitUntilIdle() {
    jmethodID wait = g_env->GetStaticMethodID(g_driver, "waitUntilIdle", "(J)Z");
    const bool idle = g_env->CallStaticBooleanMethod(g_driver, wait, jlong{30000}) == JNI_TRUE;
    return check("waitUntilIdle") && idle;
}

bool startLauncher(const std::string& filesDir) {
    const bool started = startBenchLauncher(g_env, g_driver, filesDir);
    return check("start") && started;
}

}  // namespace

int main(int argc, char** argv) {
    const int renewals = argc > 1 ? std::atoi(argv[1]) : 200;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 3000;
    if (!startJvm()) {
        std::fprintf(stderr, "jvm_host_memory: the JVM or the reference host classes did not load\n");
        return 1;
    }
    const std::string filesDir =
        (std::filesystem::temp_directory_path() / ("lumo-jvm-memory-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(filesDir);
    if (!startLauncher(filesDir)) return 1;
    if (!waitUntilIdle()) std::fprintf(stderr, "jvm_host_memory: the home screen did not come to rest\n");

    // A few rounds first, so what is made once (shader caches, the JIT's
    // code) is in the starting figure.
    for (int i = 0; i < 3; ++i) call("renewSurface");
    waitUntilIdle();
    double before = 0, after = 0;
    // Twice: what the first round still makes once shows as its extra growth.
    for (int round = 1; round <= 2; ++round) {
        before = residentMb();
        for (int i = 0; i < renewals; ++i) {
            if (!call("renewSurface") || !waitUntilIdle()) return 1;
        }
        after = residentMb();
        std::printf("renew   %5d nativeInit calls, same context: RSS %6.1f -> %6.1f MB (%+.2f MB a call)\n", renewals,
                    before, after, (after - before) / std::max(1, renewals));
    }

    RendererSession::instance().setAlwaysRedraw(true);
    jmethodID renderNow = g_env->GetStaticMethodID(g_driver, "renderNow", "()I");
    for (int i = 0; i < 60; ++i) g_env->CallStaticIntMethod(g_driver, renderNow);
    before = residentMb();
    const unsigned drawn = RendererSession::instance().framesDrawn();
    for (int i = 0; i < frames; ++i) {
        g_env->CallStaticIntMethod(g_driver, renderNow);
        if (!check("renderNow")) return 1;
    }
    after = residentMb();
    std::printf("frames  %5u frames drawn:                  RSS %6.1f -> %6.1f MB (%+.1f KB a frame)\n",
                RendererSession::instance().framesDrawn() - drawn, before, after,
                (after - before) * 1024 / std::max(1, frames));
    call("stop");
    RendererSession::instance().shutdown();
    std::filesystem::remove_all(filesDir);
    return 0;
}

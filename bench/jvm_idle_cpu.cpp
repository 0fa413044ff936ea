// Idle CPU of the launcher in a JVM: the reference Java host renders the home
// screen on demand (nativeRender's answers), and the process's CPU time over
// a quiet stretch is measured; then the same with the launcher drawing every
// frame at 60 fps (always redraw). CPU time includes the JVM's threads and
// Mesa's llvmpipe threads, which stand in for the box's GPU.
//
//   build/bench/jvm_idle_cpu [SECONDS]     (default 10)
#include <jni.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchJvm.h"
#include "host/jni/RendererSession.h"

namespace {

JNIEnv* g_env = nullptr;
jclass g_driver = nullptr;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool startJvm() {
    g_env = startBenchJvm();
    if (!g_env) return false;
    g_driver = g_env->FindClass("com/lumo/test/LauncherDriver");
    return g_driver != nullptr;
}

bool check(const char* what) { return jniCallSucceeded(g_env, "jvm_idle_cpu", what); }

bool startLauncher(const std::string& filesDir) {
    const bool started = startBenchLauncher(g_env, g_driver, filesDir);
    return check("start") && started;
}

void stopLauncher() {
    g_env->CallStaticVoidMethod(g_driver, g_env->GetStaticMethodID(g_driver, "stop", "()V"));
    check("stop");
    RendererSession::instance().shutdown();
}

long long renderCalls() {
    jlong n = g_env->CallStaticLongMethod(g_driver, g_env->GetStaticMethodID(g_driver, "renderCalls", "()J"));
    check("renderCalls");
    return n;
}

// CPU seconds and render calls over `seconds` of the running launcher,
// after two seconds for the JVM's start-up work (its compiler threads finish
// and exit) to settle.
void measure(const char* name, double seconds) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const long long calls = renderCalls();
    const unsigned frames = RendererSession::instance().framesDrawn();
    const double cpu = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = cpuSeconds() - cpu;
    std::printf("%-12s %6.0f ms CPU over %.0f s (%5.2f%% of a core), %lld nativeRender calls, %u frames drawn\n", name,
                used * 1000, seconds, used / seconds * 100, renderCalls() - calls,
                RendererSession::instance().framesDrawn() - frames);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    if (!startJvm()) {
        std::fprintf(stderr, "jvm_idle_cpu: the JVM or the reference host classes did not load\n");
        return 1;
    }
    const std::string filesDir =
        (std::filesystem::temp_directory_path() / ("lumo-jvm-idle-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(filesDir);

    if (!startLauncher(filesDir)) return 1;
    jmethodID waitIdle = g_env->GetStaticMethodID(g_driver, "waitUntilIdle", "(J)Z");
    if (!g_env->CallStaticBooleanMethod(g_driver, waitIdle, jlong{15000})) {
        std::fprintf(stderr, "jvm_idle_cpu: the home screen did not come to rest\n");
    }
    measure("on demand", seconds);
    stopLauncher();

    RendererSession::instance().setAlwaysRedraw(true);
    if (!startLauncher(filesDir)) return 1;
    std::this_thread::sleep_for(std::chrono::seconds(4));  // past the logo
    measure("always", seconds);
    stopLauncher();
    std::filesystem::remove_all(filesDir);
    return 0;
}

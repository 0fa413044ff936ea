// A whole Java host in its own JVM (the `java` program, -Xcheck:jni): its
// own threads send keys and messages while the GL thread renders, its main
// thread calls renderer entries that belong to the GL thread, and it ends by
// returning from main (com.lumo.test.ThreadedHost). A crash, a JNI warning
// or a VM that never ends (a thread the library attached as a non-daemon)
// fails the case.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RealTime.h"

namespace fs = std::filesystem;

namespace {

struct ChildRun {
    bool ended = false;  // false: killed after the time limit
    int status = 0;
    std::string output;  // stdout and stderr
};

// Runs `argv` with its output to `log`, killing it after `limit`.
ChildRun runFor(const std::vector<std::string>& argv, const fs::path& log, std::chrono::seconds limit) {
    ChildRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (!out || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) ::_exit(126);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid > 0) {
        const pid_t done = ::waitpid(pid, &run.status, WNOHANG);
        if (done == pid) {
            run.ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

}  // namespace

TEST(JavaHostTest, KeysAndMessagesFromHostThreadsAndMainReturns) {
#ifdef LUMO_NO_JVM
    GTEST_SKIP() << "a JVM does not run under the address sanitizer";
#endif
    const fs::path folder = fs::temp_directory_path() / ("lumo_java_host_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "files");
    const ChildRun run =
        runFor({LUMO_JAVA, "-Xcheck:jni", "-Xshare:auto", std::string("-Djava.class.path=") + LUMO_JNI_CLASSES,
                std::string("-Dlumo.jni.library=") + LUMO_JNI_LIBRARY,
                std::string("-Dlumo.egl.library=") + LUMO_EGL_JNI_LIBRARY, "com.lumo.test.ThreadedHost",
                (folder / "files").string(), std::string(LUMO_SOURCE_DIR) + "/Resources", "3"},
               folder / "java.log", std::chrono::seconds(static_cast<int>(60 * realTimeScale())));
    EXPECT_TRUE(run.ended) << "the VM did not end after main returned\n" << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << (WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status)) : "exit status")
        << "\n"
        << run.output;
    EXPECT_NE(("\n" + run.output).find("\nok\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("WARNING in native method"), std::string::npos) << run.output;
    // The renderer entries the host called on its main thread warned once each.
    for (const char* entry : {"nativeRender", "nativeResize", "nativeTouch"}) {
        const std::string warning = std::string(entry) + " called off the GL thread";
        const size_t first = run.output.find(warning);
        EXPECT_NE(first, std::string::npos) << warning << "\n" << run.output;
        if (first != std::string::npos) {
            EXPECT_EQ(run.output.find(warning, first + 1), std::string::npos) << warning;
        }
    }
    EXPECT_EQ(run.output.find("nativeKey"), std::string::npos) << "keys may come from any thread\n" << run.output;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

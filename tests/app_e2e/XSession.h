#pragma once
// What the window tests need around an X server of their own: child
// processes that end with the test, Xvfb on a free display, waiting for a
// condition, finding a window by its title. Include after LauncherRun.h
// (Xlib's macros would break RapidJSON).

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RealTime.h"

namespace e2e {

using Clock = std::chrono::steady_clock;

// Polls `done` every 50 ms for up to `seconds` (stretched under emulation).
inline bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds * realTimeScale());
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// A child process, ended (SIGTERM, then SIGKILL) when this goes.
class Child {
public:
    // argv[0] is looked up on PATH; `environment` entries are added to ours,
    // `unset` names removed.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::vector<std::string>& unset, int keepFd = -1) {
        pid_ = fork();
        if (pid_ != 0) return;
        for (const std::string& name : unset) unsetenv(name.c_str());
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keepFd) close(fd);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (!waitFor([this] { return !running(); }, 5)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Xvfb on the first free display, which it names through a pipe.
class XServer {
public:
    explicit XServer(const std::string& size = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                   "-nolisten", "tcp", "-screen", "0", size},
                                          std::vector<std::string>{}, std::vector<std::string>{}, fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        waitFor(
            [&] {
                while (read(fds[0], &c, 1) == 1) {
                    if (c == '\n') return true;
                    number += c;
                }
                return !server_->running();
            },
            10);
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    // Empty when no server could be started.
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

inline Window findWindow(Display* x, Window under, const char* title) {
    char* name = nullptr;
    if (XFetchName(x, under, &name) && name) {
        const bool hit = std::strcmp(name, title) == 0;
        XFree(name);
        if (hit) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findWindow(x, children[i], title);
    if (children) XFree(children);
    return found;
}

}  // namespace e2e

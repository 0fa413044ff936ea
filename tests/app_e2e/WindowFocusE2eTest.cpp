// The launcher in a real window, on an X server of the test's own (Xvfb):
// another window taking the keyboard focus (as an app the launcher starts
// does) sends it to the background, and getting the focus back brings it to
// the foreground, where the home screen rebuilds its status bar: the
// requests log shows the status bar's questions to the box a second time.

#include <gtest/gtest.h>

#ifdef LUMO_E2E_HAVE_X11

// Before Xlib, whose macros (Bool, None, Status) would break RapidJSON.
#include "LauncherRun.h"
#include "support/RealTime.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Polls `done` every 50 ms for up to `seconds` (stretched under emulation).
bool waitFor(const std::function<bool()>& done, double seconds) {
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
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen",
                                     "0", "1280x720x24"},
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

Window findWindow(Display* x, Window under, const char* title) {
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

long statusBarBuilds(const LauncherRun& run) {
    const std::vector<std::string> entries = run.requestLogEntries();
    return std::count(entries.begin(), entries.end(), "request time/getTime");
}

TEST(WindowFocusE2eTest, RegainingTheFocusAfterAnotherWindowRebuildsTheStatusBar) {
    XServer server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb to run a window on";
    LauncherRun run;
    const std::string box = run.writeBox();
    Child launcher({LUMO_LAUNCHER_PATH, "--box", box, "--data-dir", run.dataDir(), "--requests-log",
                    run.path("requests.jsonl")},
                   {"DISPLAY=" + server.display()}, {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});

    Display* x = XOpenDisplay(server.display().c_str());
    ASSERT_NE(x, nullptr);
    Window lumo = 0;
    ASSERT_TRUE(waitFor([&] { return (lumo = findWindow(x, DefaultRootWindow(x), "Lumo")) != 0; }, 20))
        << "the launcher's window did not appear";
    // The home screen is up (after the logo) when the status bar first asks.
    ASSERT_TRUE(waitFor([&] { return statusBarBuilds(run) >= 1; }, 20));

    // An app's window takes the focus: the launcher goes to the background.
    Window app = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 200, 0, 0, 0);
    XMapWindow(x, app);
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XSetInputFocus(x, app, RevertToParent, CurrentTime);
    XSync(x, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(statusBarBuilds(run), 1) << "going away rebuilds nothing";

    // The app goes; the launcher gets the focus back and rebuilds the bar.
    XDestroyWindow(x, app);
    XSetInputFocus(x, lumo, RevertToParent, CurrentTime);
    XSync(x, False);
    EXPECT_TRUE(waitFor([&] { return statusBarBuilds(run) >= 2; }, 10)) << "no rebuild after the focus came back";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(statusBarBuilds(run), 2) << "one return, one rebuild";
    EXPECT_TRUE(launcher.running());
    XCloseDisplay(x);
}

}  // namespace
}  // namespace e2e

#endif  // LUMO_E2E_HAVE_X11

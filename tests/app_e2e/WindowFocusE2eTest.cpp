// The launcher in a real window, on an X server of the test's own (Xvfb):
// another window taking the keyboard focus (as an app the launcher starts
// does) sends it to the background, and getting the focus back brings it to
// the foreground, where the home screen rebuilds its status bar: the
// requests log shows the status bar's questions to the box a second time.

#include <gtest/gtest.h>

#ifdef LUMO_E2E_HAVE_X11

// Before Xlib, whose macros (Bool, None, Status) would break RapidJSON.
#include "tests/app_e2e/LauncherRun.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/app_e2e/XSession.h"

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

long statusBarBuilds(const LauncherRun& run) {
    const std::vector<std::string> entries = run.requestLogEntries();
    return std::count(entries.begin(), entries.end(), "request time/getTime");
}

TEST(WindowFocusE2eTest, RegainingTheFocusAfterAnotherWindowRebuildsTheStatusBar) {
    XServer server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb to run a window on";
    LauncherRun run;
    const std::string box = run.writeBox();
    Child launcher(
        {LUMO_LAUNCHER_PATH, "--box", box, "--data-dir", run.dataDir(), "--requests-log", run.path("requests.jsonl")},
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

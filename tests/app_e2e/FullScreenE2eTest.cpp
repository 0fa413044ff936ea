// lumo-launcher --fullscreen in a real window on an X server of the test's
// own (Xvfb, 1920 x 1080): with no window manager (a kiosk's bare X server)
// the window covers the screen from its origin, an app's window that comes
// up gets the keyboard focus and the launcher gets it back when the app's
// window goes; under a window manager (matchbox, when installed) the window
// covers the screen too and has asked for full screen.

#include <gtest/gtest.h>

#ifdef LUMO_E2E_HAVE_X11

// Before Xlib, whose macros (Bool, None, Status) would break RapidJSON.
#include "tests/app_e2e/LauncherRun.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tests/app_e2e/XSession.h"

namespace e2e {
namespace {

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

// The window's place on the screen as xwininfo reports it.
Geometry xwininfo(const std::string& display, Window window) {
    const std::string command = "xwininfo -display " + display + " -id " + std::to_string(window) + " 2>/dev/null";
    Geometry g;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return g;
    char line[256];
    while (fgets(line, sizeof line, out)) {
        std::sscanf(line, " Absolute upper-left X: %d", &g.x);
        std::sscanf(line, " Absolute upper-left Y: %d", &g.y);
        std::sscanf(line, " Width: %d", &g.width);
        std::sscanf(line, " Height: %d", &g.height);
    }
    pclose(out);
    return g;
}

bool hasProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

long statusBarBuilds(const LauncherRun& run) {
    const std::vector<std::string> entries = run.requestLogEntries();
    return std::count(entries.begin(), entries.end(), "request time/getTime");
}

// True when the focus is on `window` or inside it.
bool focusIn(Display* x, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    for (Window w = focus; w != 0 && w != PointerRoot;) {
        if (w == window) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (w == root) return false;
        w = parent;
    }
    return false;
}

class FullScreenE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasProgram("xwininfo")) GTEST_SKIP() << "no xwininfo (x11-utils)";
        server_ = std::make_unique<XServer>("1920x1080x24");
        if (server_->display().empty()) GTEST_SKIP() << "no Xvfb to run a window on";
        x_ = XOpenDisplay(server_->display().c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override {
        launcher_.reset();
        wm_.reset();
        if (x_) XCloseDisplay(x_);
    }
    void startLauncher() {
        const std::string box = run_.writeBox();
        launcher_ = std::make_unique<Child>(
            std::vector<std::string>{LUMO_LAUNCHER_PATH, "--fullscreen", "--box", box, "--data-dir", run_.dataDir(),
                                     "--requests-log", run_.path("requests.jsonl")},
            std::vector<std::string>{"DISPLAY=" + server_->display()},
            std::vector<std::string>{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});
        ASSERT_TRUE(waitFor([&] { return (lumo_ = findWindow(x_, DefaultRootWindow(x_), "Lumo")) != 0; }, 20))
            << "the launcher's window did not appear";
        ASSERT_TRUE(waitFor([&] { return statusBarBuilds(run_) >= 1; }, 20)) << "no home screen";
    }
    void expectWholeScreen() {
        Geometry g;
        EXPECT_TRUE(waitFor(
            [&] {
                g = xwininfo(server_->display(), lumo_);
                return g.x == 0 && g.y == 0 && g.width == 1920 && g.height == 1080;
            },
            5))
            << "the window is " << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
    }

    LauncherRun run_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<Child> wm_;
    std::unique_ptr<Child> launcher_;
    Display* x_ = nullptr;
    Window lumo_ = 0;
};

TEST_F(FullScreenE2eTest, WithoutAWindowManagerTheWindowCoversTheScreenAndAppsGetTheFocus) {
    startLauncher();
    expectWholeScreen();
    EXPECT_TRUE(waitFor([&] { return focusIn(x_, lumo_); }, 5)) << "the launcher has the keys at the start";

    // An app's window comes up (as one the launcher started would): it gets
    // the keys, and the launcher goes to the background (nothing rebuilt).
    Window app = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 100, 100, 400, 300, 0, 0, 0);
    XMapWindow(x_, app);
    XSync(x_, False);
    EXPECT_TRUE(waitFor([&] { return focusIn(x_, app); }, 5)) << "the app did not get the focus";
    EXPECT_EQ(statusBarBuilds(run_), 1);

    // The app ends: the launcher has the keys again, back in the foreground.
    XDestroyWindow(x_, app);
    XSync(x_, False);
    EXPECT_TRUE(waitFor([&] { return focusIn(x_, lumo_); }, 5)) << "the focus did not come back";
    EXPECT_TRUE(waitFor([&] { return statusBarBuilds(run_) >= 2; }, 10)) << "no foreground after the app";
    EXPECT_TRUE(launcher_->running());
}

TEST_F(FullScreenE2eTest, UnderAWindowManagerTheWindowAsksForFullScreen) {
    if (!hasProgram("matchbox-window-manager")) GTEST_SKIP() << "no matchbox-window-manager";
    wm_ =
        std::make_unique<Child>(std::vector<std::string>{"matchbox-window-manager", "-use_titlebar", "no"},
                                std::vector<std::string>{"DISPLAY=" + server_->display()}, std::vector<std::string>{});
    const Atom check = XInternAtom(x_, "_NET_SUPPORTING_WM_CHECK", False);
    ASSERT_TRUE(waitFor(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(x_, DefaultRootWindow(x_), check, 0, 1, False, AnyPropertyType, &type, &format, &count,
                               &after, &data);
            if (data) XFree(data);
            return count == 1;
        },
        10))
        << "the window manager did not come up";
    startLauncher();
    expectWholeScreen();
    const Atom state = XInternAtom(x_, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(x_, "_NET_WM_STATE_FULLSCREEN", False);
    EXPECT_TRUE(waitFor(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(x_, lumo_, state, 0, 16, False, AnyPropertyType, &type, &format, &count, &after, &data);
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            const bool found = data && std::find(atoms, atoms + count, fullscreen) != atoms + count;
            if (data) XFree(data);
            return found;
        },
        5));
}

}  // namespace
}  // namespace e2e

#endif  // LUMO_E2E_HAVE_X11

/*
 * Moves the X keyboard focus between the launcher and the windows that appear over it, when no
 * window manager does so. Attaching opens a second connection to the server SDL uses and asks for
 * the root window's child events. Each update drains those events into a list of mapped windows,
 * and a change in that list raises and focuses the newest one, or the launcher when the list is
 * empty. Builds without X11 get stubs that never attach.
 */
#include "engine/platform/BareXFocus.h"

#ifdef LUMO_PLATFORM_X11

// Before Xlib, whose None macro would break the log levels.
#include "engine/core/Log.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace engine {

namespace {

// A failed request (a window that went away between its event and our
// answer) must not end the process, as Xlib's default handler would.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Swaps Xlib's error handler, which is shared by the whole process, for the lifetime of one scope.
class QuietErrors {
public:
    explicit QuietErrors(Display* display) : display_(display), previous_(XSetErrorHandler(&ignoreXError)) {}
    ~QuietErrors() {
        // Requests are sent asynchronously, so their errors can arrive late. Syncing before the
        // old handler returns makes sure they still meet the quiet one.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

bool windowManagerRuns(Display* display, Window root) {
    // True means the atom is looked up but not created; None shows that no client has ever named
    // it, so there is no property to read.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                          &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

}  // namespace

struct BareXFocus::X {
    Display* display = nullptr;
    Window root = 0;
    Window launcher = 0;
    std::vector<Window> apps;  // mapped top-level windows, newest last
    // Set after the first successful focus change, whether it went to the launcher or to an app.
    bool launcherFocused = false;

    ~X() {
        if (display) XCloseDisplay(display);
    }
};

std::unique_ptr<BareXFocus> BareXFocus::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto x = std::make_unique<X>();
    x->display = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!x->display) return nullptr;
    x->root = DefaultRootWindow(x->display);
    x->launcher = info.info.x11.window;
    // On this early return, as on the others after the connection opens, X's destructor closes it.
    if (windowManagerRuns(x->display, x->root)) return nullptr;
    XSelectInput(x->display, x->root, SubstructureNotifyMask);
    XFlush(x->display);
    LUMO_LOGI("BareXFocus: no window manager; the launcher hands the keyboard focus to the apps it starts");
    return std::unique_ptr<BareXFocus>(new BareXFocus(std::move(x)));
}

BareXFocus::BareXFocus(std::unique_ptr<X> x) : x_(std::move(x)) {}

BareXFocus::~BareXFocus() = default;

void BareXFocus::update() {
    X& x = *x_;
    // Until a first focus change succeeds, each call tries again, since the launcher's window may
    // not be viewable yet.
    bool changed = !x.launcherFocused;
    while (XPending(x.display) > 0) {
        XEvent event;
        XNextEvent(x.display, &event);
        if (event.type == MapNotify && event.xmap.event == x.root) {
            const Window w = event.xmap.window;
            if (w == x.launcher || event.xmap.override_redirect) continue;  // menus and tooltips place themselves
            // A window mapped again moves to the end without a duplicate: with A, B listed,
            // mapping A gives B, A.
            x.apps.erase(std::remove(x.apps.begin(), x.apps.end(), w), x.apps.end());
            x.apps.push_back(w);
            changed = true;
        } else if ((event.type == UnmapNotify && event.xunmap.event == x.root) ||
                   (event.type == DestroyNotify && event.xdestroywindow.event == x.root)) {
            const Window w = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
            const size_t before = x.apps.size();
            x.apps.erase(std::remove(x.apps.begin(), x.apps.end(), w), x.apps.end());
            // A window that is unmapped and then destroyed sends both events; the second finds
            // nothing to remove and does not move the focus again.
            changed = changed || x.apps.size() != before;
        }
    }
    if (changed) focusTop();
}

// The newest app window, else the launcher's own, once it can take it.
void BareXFocus::focusTop() {
    X& x = *x_;
    QuietErrors quiet(x.display);
    const Window target = x.apps.empty() ? x.launcher : x.apps.back();
    XWindowAttributes attributes;
    // XSetInputFocus fails with an error on a window that is not viewable, and the window may have
    // gone since its event was queued.
    if (!XGetWindowAttributes(x.display, target, &attributes) || attributes.map_state != IsViewable) return;
    XRaiseWindow(x.display, target);
    XSetInputFocus(x.display, target, RevertToPointerRoot, CurrentTime);
    x.launcherFocused = true;  // from here on the focus moves only with the windows
}

}  // namespace engine

#else  // no Xlib: nothing to do

namespace engine {

// Empty but complete, because the unique_ptr holding it needs a full type to delete.
struct BareXFocus::X {};

std::unique_ptr<BareXFocus> BareXFocus::attach(SDL_Window*) { return nullptr; }
BareXFocus::BareXFocus(std::unique_ptr<X> x) : x_(std::move(x)) {}
BareXFocus::~BareXFocus() = default;
void BareXFocus::update() {}
void BareXFocus::focusTop() {}

}  // namespace engine

#endif

#pragma once
// BareXFocus: the keyboard focus on an X server with no window manager (a
// kiosk set-up), where nobody else moves it. It gives the launcher's window
// the focus once it shows; a top-level window that appears later (an app
// the launcher started) is raised and gets the focus, so the app has the
// keys and the launcher goes to the background; when the last such window
// goes, the launcher's window gets the focus back and comes to the
// foreground again.
//
// It watches the X server on a connection of its own, so SDL's events are
// left alone, and does nothing under a window manager (one that announces
// itself, _NET_SUPPORTING_WM_CHECK), a Wayland compositor or without X.
//
//   auto focus = BareXFocus::attach(window->sdlWindow());   // null: not needed
//   if (focus) focus->update();                              // each loop turn

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine {

class BareXFocus {
public:
    static std::unique_ptr<BareXFocus> attach(SDL_Window* window);
    ~BareXFocus();
    BareXFocus(const BareXFocus&) = delete;
    BareXFocus& operator=(const BareXFocus&) = delete;

    // Reads what the server reported since the last call and moves the focus.
    void update();

private:
    struct X;
    explicit BareXFocus(std::unique_ptr<X> x);
    void focusTop();

    std::unique_ptr<X> x_;
};

}  // namespace engine

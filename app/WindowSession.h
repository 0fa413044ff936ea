#pragma once
// WindowSession: the launcher in a window, in real time. The keyboard is the
// remote (arrows, Enter = OK, Escape or Backspace = Back, M or the Menu key
// = Menu), and so is a game pad (D-pad or left stick, A = OK, B = Back,
// Start or Y = Menu; plugged in or out at any time): key-downs reach the
// scene as engine key events, key-ups and long presses go to lumoKeyUp and
// lumoKeyLongPress. The loop draws only when the
// picture may have changed, and wakes a few times a second to let the box
// run what is due (the minute tick of its clock, Wi-Fi join steps). On an
// X server without a window manager it also moves the keyboard focus to the
// apps it starts and back (engine::BareXFocus).

#include <memory>
#include <string>

#include "app/LauncherOptions.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RemoteKeyHandler.h"

namespace engine {
class BareXFocus;
class Window;
}  // namespace engine

namespace lumo {

class HostLoop;

class WindowSession : public engine::RemoteKeyHandler {
public:
    static constexpr double kBoxUpdateSeconds = 0.25;

    // True when the environment names a display (DISPLAY or WAYLAND_DISPLAY).
    static bool displayNamed();
    // nullptr, with the reason in `error`, when no window can be opened.
    static std::unique_ptr<WindowSession> create(const LauncherOptions& options, std::string* error);
    ~WindowSession() override;

    const std::string& title() const { return title_; }
    void setHost(HostLoop* host) { host_ = host; }
    // Until the window is closed (or the process is interrupted).
    void run();

    void keyUp(int androidKeyCode) override;
    void longPress() override;

private:
    WindowSession() = default;
    void drawFrame();

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::BareXFocus> focus_;  // on an X server without a window manager
    engine::RemoteInput input_;
    HostLoop* host_ = nullptr;
    bool alwaysRedraw_ = false;
    std::string title_;
};

}  // namespace lumo

#pragma once
// RemoteKeyMap: the desktop keyboard, and a TV remote as SDL sees it, as
// the remote control.
//
//   arrows                     -> Up / Down / Left / Right
//   Enter (Return)             -> Enter (OK)
//   keypad Enter, Select       -> D-pad centre (OK)
//   Escape, Backspace, AC Back -> Back
//   M, Menu, Application key   -> Menu
//   Home, AC Home              -> Home
//   Page Up / Page Down        -> Page up / Page down
//   media play                 -> Play
//
// A remote reaches SDL through the kernel's rc keymaps (evdev), LIRC or an
// HDMI-CEC bridge as ordinary keys: Back as XF86Back (AC Back), Home as
// XF86HomePage (AC Home), OK as KP_Enter or Select, Menu as Menu, and the
// channel keys as Page Up / Page Down (SDL 2 has no channel keys of its own).
//
// and a game controller's buttons (GamepadInput):
//
//   D-pad             -> Up / Down / Left / Right
//   A                 -> D-pad centre (OK), B -> Back, Start and Y -> Menu
//
// Each key has its engine key code (keyboard events) and its Android key code
// (the host-bridge key entries).

#include <SDL.h>

#include <optional>

#include "engine/core/KeyCode.h"

namespace engine {

struct RemoteKey {
    KeyCode engineKey;
    int androidKeyCode;
    bool operator==(const RemoteKey&) const = default;
};

class RemoteKeyMap {
public:
    static std::optional<RemoteKey> forSdlKey(SDL_Keycode key);
    // OK and Menu report a long press when held.
    static bool hasLongPress(KeyCode key);

    static std::optional<RemoteKey> forControllerButton(SDL_GameControllerButton button);
    // A and Start report a long press when held; Y, the other Menu, does not.
    static bool controllerButtonHasLongPress(SDL_GameControllerButton button);
    // The D-pad repeats while held, as a held arrow key does.
    static bool repeats(SDL_GameControllerButton button);
};

}  // namespace engine

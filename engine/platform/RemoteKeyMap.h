#pragma once
// RemoteKeyMap: the desktop keyboard as the remote control.
//
//   arrows            -> Up / Down / Left / Right
//   Enter (Return)    -> Enter (OK), keypad Enter -> D-pad centre (OK)
//   Escape, Backspace -> Back
//   M, Menu key       -> Menu
//   media play        -> Play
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
};

}  // namespace engine

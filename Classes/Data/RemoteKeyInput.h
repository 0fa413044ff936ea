#pragma once
// RemoteKeyInput: the two remote-control notices the engine's own keyboard
// events lack, announced as custom events:
//
//   "onAndroidKeyUp"        a mapped key came back up; user data is a
//                           CustKeyEventData* valid only during delivery
//   "keyboardKeyLongPress"  the host saw a long press; no user data
//
// The host renderer's native entries (host/jni) and the desktop window call
// lumoKeyUp / lumoKeyLongPress on the UI thread; on a box, where the host's
// renderer also delivers key-down, lumoKeyDown turns it into the engine's
// keyboard event.

#include <optional>

#include "engine/core/KeyCode.h"

class RemoteKeyInput {
public:
    // The engine key code of an Android key code: Back, Menu, the D-pad,
    // Enter, D-pad centre, media play, Home, page up and down (and channel
    // up and down as those); nothing for any other key.
    static std::optional<engine::KeyCode> engineKeyFor(int androidKeyCode);

    // The engine's own key-down event (EventKeyboard, pressed) for a mapped
    // key, on the first press and on every repeat the host reports; false
    // (and no event) for an unmapped key.
    static bool keyDown(int androidKeyCode);
    // Announces "onAndroidKeyUp"; false (and no event) for an unmapped key.
    static bool keyUp(int androidKeyCode);
    // Announces "keyboardKeyLongPress"; always true.
    static bool keyLongPress();
};

bool lumoKeyDown(int androidKeyCode);
bool lumoKeyUp(int androidKeyCode);
bool lumoKeyLongPress();

#pragma once
// Engine key codes of the remote control keys. The numbers are fixed: the
// host's key map (Android key code to engine key code) produces them.

namespace engine {

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_MENU = 18,
    KEY_LEFT_ARROW = 159,
    KEY_RIGHT_ARROW = 160,
    KEY_UP_ARROW = 161,
    KEY_DOWN_ARROW = 162,
    KEY_DPAD_CENTER = 163,  // OK
    KEY_ENTER = 164,        // also OK
    KEY_PLAY = 165,
    // Keys of TV remotes beyond the box's own: Home goes to the home screen,
    // page (channel) up and down turn the application grid's pages.
    KEY_HOME = 166,
    KEY_PAGE_UP = 167,
    KEY_PAGE_DOWN = 168,
};

}  // namespace engine

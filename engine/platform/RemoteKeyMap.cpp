/*
 * Translates SDL key codes and controller buttons into one RemoteKey form through fixed switches,
 * with no state. Because both lookups give the same pairs, RemoteInput can treat a keyboard press
 * and a pad press alike from there on. An input without an entry gives nullopt, on which
 * RemoteInput leaves a keyboard event unhandled.
 */
#include "engine/platform/RemoteKeyMap.h"

namespace engine {

std::optional<RemoteKey> RemoteKeyMap::forSdlKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP: return RemoteKey{KeyCode::KEY_UP_ARROW, 19};
    case SDLK_DOWN: return RemoteKey{KeyCode::KEY_DOWN_ARROW, 20};
    case SDLK_LEFT: return RemoteKey{KeyCode::KEY_LEFT_ARROW, 21};
    case SDLK_RIGHT: return RemoteKey{KeyCode::KEY_RIGHT_ARROW, 22};
    case SDLK_RETURN:
    case SDLK_RETURN2: return RemoteKey{KeyCode::KEY_ENTER, 66};
    case SDLK_KP_ENTER:
    case SDLK_SELECT: return RemoteKey{KeyCode::KEY_DPAD_CENTER, 23};
    case SDLK_ESCAPE:
    // Reached for Backspace only when no text box is attached, as RemoteInput::typingKey() takes
    // it before that.
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return RemoteKey{KeyCode::KEY_BACK, 4};
    case SDLK_m:
    case SDLK_MENU:
    case SDLK_APPLICATION: return RemoteKey{KeyCode::KEY_MENU, 82};
    case SDLK_AUDIOPLAY: return RemoteKey{KeyCode::KEY_PLAY, 126};
    case SDLK_HOME:
    case SDLK_AC_HOME: return RemoteKey{KeyCode::KEY_HOME, 3};
    case SDLK_PAGEUP: return RemoteKey{KeyCode::KEY_PAGE_UP, 92};
    case SDLK_PAGEDOWN: return RemoteKey{KeyCode::KEY_PAGE_DOWN, 93};
    default: return std::nullopt;
    }
}

bool RemoteKeyMap::hasLongPress(KeyCode key) {
    // Return and keypad Enter have different engine codes, so both forms of OK must be listed.
    return key == KeyCode::KEY_ENTER || key == KeyCode::KEY_DPAD_CENTER || key == KeyCode::KEY_MENU;
}

std::optional<RemoteKey> RemoteKeyMap::forControllerButton(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return RemoteKey{KeyCode::KEY_UP_ARROW, 19};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return RemoteKey{KeyCode::KEY_DOWN_ARROW, 20};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return RemoteKey{KeyCode::KEY_LEFT_ARROW, 21};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return RemoteKey{KeyCode::KEY_RIGHT_ARROW, 22};
    case SDL_CONTROLLER_BUTTON_A: return RemoteKey{KeyCode::KEY_DPAD_CENTER, 23};
    case SDL_CONTROLLER_BUTTON_B: return RemoteKey{KeyCode::KEY_BACK, 4};
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_Y: return RemoteKey{KeyCode::KEY_MENU, 82};
    // A button added above gets no long press and no repeat until the two functions below list it
    // too.
    default: return std::nullopt;
    }
}

bool RemoteKeyMap::controllerButtonHasLongPress(SDL_GameControllerButton button) {
    // Asks about the button and not its engine key, because Start and Y both become KEY_MENU and
    // hasLongPress() could not tell them apart.
    return button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_START;
}

bool RemoteKeyMap::repeats(SDL_GameControllerButton button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

}  // namespace engine

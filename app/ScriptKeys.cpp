/*
 * Keeps the table of script key names with their two key codes, and looks names up in it. Both the
 * parser's name check and the runner's presses go through `find`.
 */
#include "app/ScriptKeys.h"

namespace lumo {

using engine::KeyCode;

const std::vector<ScriptKey>& ScriptKeys::all() {
    static const std::vector<ScriptKey> keys = {
        {"back", KeyCode::KEY_BACK, 4},           {"menu", KeyCode::KEY_MENU, 82},
        {"up", KeyCode::KEY_UP_ARROW, 19},        {"down", KeyCode::KEY_DOWN_ARROW, 20},
        {"left", KeyCode::KEY_LEFT_ARROW, 21},    {"right", KeyCode::KEY_RIGHT_ARROW, 22},
        {"ok", KeyCode::KEY_DPAD_CENTER, 23},     {"enter", KeyCode::KEY_ENTER, 66},
        {"home", KeyCode::KEY_HOME, 3},           {"pageup", KeyCode::KEY_PAGE_UP, 92},
        {"pagedown", KeyCode::KEY_PAGE_DOWN, 93},
    };
    return keys;
}

// The match is exact, so "OK" is not found. The copy returned stays valid, as its name points to a
// string literal.
std::optional<ScriptKey> ScriptKeys::find(const std::string& name) {
    for (const ScriptKey& key : all()) {
        if (name == key.name) return key;
    }
    return std::nullopt;
}

bool ScriptKeys::hasLongPress(const ScriptKey& key) {
    return key.engineKey == KeyCode::KEY_DPAD_CENTER || key.engineKey == KeyCode::KEY_ENTER ||
           key.engineKey == KeyCode::KEY_MENU;
}

}  // namespace lumo

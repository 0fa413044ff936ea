#pragma once
// The remote keys a script can press, by name: what the engine sees when the
// key goes down (its engine key code) and what the host-bridge key entry is
// given when it comes up (its Android key code). The one table of script key
// names; Script checks names against it and ScriptRunner presses from it.
//
//   back  6 / 4     menu  18 / 82    up    161 / 19   down  162 / 20
//   left  159 / 21  right 160 / 22   ok    163 / 23   enter 164 / 66
//   home  166 / 3   pageup 167 / 92  pagedown 168 / 93

#include <optional>
#include <string>
#include <vector>

#include "engine/core/KeyCode.h"

namespace lumo {

struct ScriptKey {
    const char* name;
    engine::KeyCode engineKey;
    int androidKeyCode;
};

class ScriptKeys {
public:
    static std::optional<ScriptKey> find(const std::string& name);
    static const std::vector<ScriptKey>& all();
    // OK, Enter and Menu report a long press when held long enough.
    static bool hasLongPress(const ScriptKey& key);
};

}  // namespace lumo

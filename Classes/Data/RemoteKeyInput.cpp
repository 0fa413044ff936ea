/*
 * Translates Android key codes through one table and sends the result to the engine's event
 * dispatcher. A press becomes a keyboard event, while a release and a long press become custom
 * events. An unmapped code ends with false before anything is dispatched. The free functions at
 * the end only forward to the class.
 */
#include "Classes/Data/RemoteKeyInput.h"

#include "Classes/Data/CustKeyEventData.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"

namespace {

// Log lines carry the name of the host's key-up entry as their tag.
constexpr const char* kLogTag = "Java_com_lumo_platform_EngineRenderer_nativeKeyUp";

struct KeyPair {
    int android;
    engine::KeyCode engine;
};

// Several Android codes may share an engine key, as 92 and 166 do, but each Android code needs a
// single row: the search stops at the first match, so a second row would never be reached.
constexpr KeyPair kKeyMap[] = {
    {4, engine::KeyCode::KEY_BACK},
    {82, engine::KeyCode::KEY_MENU},
    {19, engine::KeyCode::KEY_UP_ARROW},
    {20, engine::KeyCode::KEY_DOWN_ARROW},
    {21, engine::KeyCode::KEY_LEFT_ARROW},
    {22, engine::KeyCode::KEY_RIGHT_ARROW},
    {66, engine::KeyCode::KEY_ENTER},
    {126, engine::KeyCode::KEY_PLAY},
    {23, engine::KeyCode::KEY_DPAD_CENTER},
    // A TV remote's further keys: Home, page up and down, and the channel
    // keys, which page as those do.
    {3, engine::KeyCode::KEY_HOME},
    {92, engine::KeyCode::KEY_PAGE_UP},
    {93, engine::KeyCode::KEY_PAGE_DOWN},
    {166, engine::KeyCode::KEY_PAGE_UP},
    {167, engine::KeyCode::KEY_PAGE_DOWN},
};

}  // namespace

std::optional<engine::KeyCode> RemoteKeyInput::engineKeyFor(int androidKeyCode) {
    for (const KeyPair& pair : kKeyMap) {
        if (pair.android == androidKeyCode) {
            return pair.engine;
        }
    }
    return std::nullopt;
}

bool RemoteKeyInput::keyDown(int androidKeyCode) {
    std::optional<engine::KeyCode> key = engineKeyFor(androidKeyCode);
    if (!key) {
        return false;
    }
    engine::EventKeyboard event(*key, true);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    // True says the key was mapped and dispatched, not that a listener acted on it.
    return true;
}

bool RemoteKeyInput::keyUp(int androidKeyCode) {
    std::optional<engine::KeyCode> key = engineKeyFor(androidKeyCode);
    if (!key) {
        LUMO_LOGD("%s: 未找到", kLogTag);
        return false;
    }
    // Lives on the stack, so a listener has to copy the key code rather than keep the pointer.
    CustKeyEventData data;
    data.setKeyCode(*key);
    LUMO_LOGD("%s: keyCode = %d", kLogTag, static_cast<int>(*key));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("onAndroidKeyUp", &data);
    return true;
}

bool RemoteKeyInput::keyLongPress() {
    // No key code is passed, so listeners cannot tell from this event which key was held.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("keyboardKeyLongPress");
    return true;
}

bool lumoKeyDown(int androidKeyCode) { return RemoteKeyInput::keyDown(androidKeyCode); }

bool lumoKeyUp(int androidKeyCode) { return RemoteKeyInput::keyUp(androidKeyCode); }

bool lumoKeyLongPress() { return RemoteKeyInput::keyLongPress(); }

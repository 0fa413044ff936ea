/*
 * Passes Android key codes to the host's key entry points and checks which engine event each one
 * raises. Key-up and long press arrive as custom events, key-down as the engine's own keyboard
 * event, and both key-up and key-down go through the same key map. The return value tells the host
 * whether the key was taken: an unmapped code gives false and raises nothing.
 */
#include <gtest/gtest.h>

#include "Classes/Data/CustKeyEventData.h"
#include "Classes/Data/RemoteKeyInput.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "tests/classes_data/BridgeTest.h"
#include "tests/support/EventCapture.h"

#include <vector>

namespace {

using KeyInputTest = BridgeTest;
using engine::KeyCode;

}  // namespace

// The map is not one to one: 92 and 166 both mean page up, 93 and 167 both page down. The centre
// key 23 stays distinct from Enter 66, so screens have to handle both.
TEST_F(KeyInputTest, MappedKeysAnnounceTheirEngineCode) {
    const struct {
        int android;
        KeyCode engine;
    } keyMap[] = {
        {4, KeyCode::KEY_BACK},
        {82, KeyCode::KEY_MENU},
        {19, KeyCode::KEY_UP_ARROW},
        {20, KeyCode::KEY_DOWN_ARROW},
        {21, KeyCode::KEY_LEFT_ARROW},
        {22, KeyCode::KEY_RIGHT_ARROW},
        {66, KeyCode::KEY_ENTER},
        {126, KeyCode::KEY_PLAY},
        {23, KeyCode::KEY_DPAD_CENTER},
        // A TV remote's Home, page and channel keys.
        {3, KeyCode::KEY_HOME},
        {92, KeyCode::KEY_PAGE_UP},
        {93, KeyCode::KEY_PAGE_DOWN},
        {166, KeyCode::KEY_PAGE_UP},
        {167, KeyCode::KEY_PAGE_DOWN},
    };
    for (const auto& key : keyMap) {
        SCOPED_TRACE(key.android);
        // No row maps to KEY_NONE, so a callback that never ran cannot pass for a match.
        KeyCode seen = KeyCode::KEY_NONE;
        EventCapture up("onAndroidKeyUp",
                        [&](void* data) { seen = static_cast<CustKeyEventData*>(data)->getKeyCode(); });
        EXPECT_TRUE(lumoKeyUp(key.android));
        EXPECT_EQ(up.count(), 1);
        EXPECT_EQ(seen, key.engine);
    }
    // Pins the numeric values too, which inserting an enumerator ahead of these would shift.
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_ENTER), 164);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_DPAD_CENTER), 163);
}

// Includes neighbours of mapped codes, such as 65 and 67 around Enter, and values far outside the
// map, which must give an empty optional.
TEST_F(KeyInputTest, UnmappedKeysAnnounceNothing) {
    EventCapture up("onAndroidKeyUp");
    for (int android : {24, 25, 0, -1, 65, 67, 127, 100000}) {
        SCOPED_TRACE(android);
        EXPECT_FALSE(lumoKeyUp(android));
        EXPECT_FALSE(RemoteKeyInput::engineKeyFor(android).has_value());
    }
    EXPECT_EQ(up.count(), 0);
}

TEST_F(KeyInputTest, LongPressAnnouncesWithoutPayload) {
    EventCapture longPress("keyboardKeyLongPress");
    EventCapture up("onAndroidKeyUp");
    EXPECT_TRUE(lumoKeyLongPress());
    ASSERT_EQ(longPress.count(), 1);
    // Receivers get a null pointer here and must not read a key from it.
    EXPECT_EQ(longPress.userData[0], nullptr);
    EXPECT_EQ(up.count(), 0);
}

// On a box the host's renderer also reports key-down (and each repeat); it
// becomes the engine's pressed keyboard event with the same key map.
TEST_F(KeyInputTest, KeyDownBecomesThePressedKeyboardEvent) {
    std::vector<KeyCode> pressed;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode key, engine::Event*) { pressed.push_back(key); };
    listener->onKeyReleased = [&](KeyCode, engine::Event*) { ADD_FAILURE() << "no release on key-down"; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    EventCapture up("onAndroidKeyUp");

    EXPECT_TRUE(lumoKeyDown(22));
    EXPECT_TRUE(lumoKeyDown(22));  // a repeat
    EXPECT_TRUE(lumoKeyDown(23));
    EXPECT_FALSE(lumoKeyDown(24));  // volume: not the launcher's
    // The repeat is listed twice: repeats are passed on, not merged.
    EXPECT_EQ(pressed,
              (std::vector<KeyCode>{KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_RIGHT_ARROW, KeyCode::KEY_DPAD_CENTER}));
    EXPECT_EQ(up.count(), 0);
}

// A game pad as the remote, through SDL's virtual joystick: its buttons and
// left stick reach the engine as remote keys going down and up, with the
// keyboard's long press, repeats while an arrow is held, and no key left
// down when the pad is unplugged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RemoteKeyMap.h"
#include "engine/platform/StickDirection.h"

using namespace engine;

TEST(StickDirectionTest, DeadZoneAndHysteresis) {
    using D = StickDirection::Direction;
    struct Step {
        int x, y;
        D expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"resting off centre is nothing", {{8000, -9000, D::None}, {-12000, 4000, D::None}}},
        {"past the press threshold, each way",
         {{20000, 0, D::Right},
          {0, 0, D::None},
          {-20000, 0, D::Left},
          {0, 0, D::None},
          {0, -20000, D::Up},
          {0, 0, D::None},
          {0, 20000, D::Down}}},
        {"held until below the release threshold, not the press one",
         {{20000, 0, D::Right}, {14000, 0, D::Right}, {11000, 0, D::Right}, {9000, 0, D::None}, {14000, 0, D::None}}},
        {"a diagonal takes the stronger axis", {{25000, -18000, D::Right}}},
        {"a clearly stronger push elsewhere takes over",
         {{20000, 0, D::Right}, {17000, -16500, D::Right}, {12000, -26000, D::Up}}},
        {"reversing through the centre", {{30000, 0, D::Right}, {-30000, 0, D::Left}}},
        {"full travel, both signs", {{-32768, 0, D::Left}, {32767, 0, D::Right}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StickDirection stick;
        for (const Step& s : c.steps) {
            EXPECT_EQ(stick.update(s.x, s.y), s.expected) << s.x << ", " << s.y;
        }
    }
}

namespace {

struct RecordingHandler : RemoteKeyHandler {
    void keyUp(int code) override { ups.push_back(code); }
    void longPress() override { ++longPresses; }
    std::vector<int> ups;
    int longPresses = 0;
};

class GamepadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { pressed.push_back(static_cast<int>(k)); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        input.setHandler(&handler);
        std::string error;
        ASSERT_TRUE(input.enableGamepads(&error)) << error;
        plugIn();
    }
    void TearDown() override {
        unplug();
        Director::destroyInstance();
    }

    // A virtual pad with every standard button and axis, which SDL maps as
    // a game controller of its own accord.
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "test pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(deviceIndex));
        const size_t before = input.gamepadCount();
        pump(now);
        ASSERT_EQ(input.gamepadCount(), before + 1) << "the pad was not opened on its arrival";
        pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
        ASSERT_NE(pad, nullptr);
    }
    void unplug() {
        if (!pad) return;
        SDL_JoystickDetachVirtual(deviceIndex);
        pad = nullptr;
        pump(now);
    }
    // SDL reads the pad, then its events go through the remote input at `t`.
    void pump(double t) {
        now = t;
        SDL_GameControllerUpdate();
        drain(t);
    }
    void drain(double t) {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) input.handle(event, t);
        input.update(t);
    }
    void button(SDL_GameControllerButton b, bool down, double t) {
        SDL_JoystickSetVirtualButton(pad, b, down ? SDL_PRESSED : SDL_RELEASED);
        pump(t);
    }
    void stick(int x, int y, double t) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        pump(t);
    }
    void clear() {
        pressed.clear();
        handler.ups.clear();
        handler.longPresses = 0;
    }

    RemoteInput input;
    RecordingHandler handler;
    std::vector<int> pressed;
    int deviceIndex = -1;
    SDL_Joystick* pad = nullptr;
    double now = 0;
};

}  // namespace

TEST_F(GamepadInputTest, EachButtonIsItsRemoteKeyDownAndUp) {
    struct Case {
        SDL_GameControllerButton button;
        int engine;
        int android;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 161, 19},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 162, 20},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 159, 21}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 160, 22},
        {SDL_CONTROLLER_BUTTON_A, 163, 23},         {SDL_CONTROLLER_BUTTON_B, 6, 4},
        {SDL_CONTROLLER_BUTTON_START, 18, 82},      {SDL_CONTROLLER_BUTTON_Y, 18, 82},
    };
    double t = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        clear();
        button(c.button, true, t);
        EXPECT_EQ(pressed, std::vector<int>{c.engine});
        EXPECT_TRUE(handler.ups.empty());
        button(c.button, false, t + 0.1);
        EXPECT_EQ(pressed, std::vector<int>{c.engine});
        EXPECT_EQ(handler.ups, std::vector<int>{c.android});
        EXPECT_EQ(handler.longPresses, 0);
        t += 1;
    }
    // Buttons that are no remote key do nothing.
    clear();
    for (SDL_GameControllerButton other :
         {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_GUIDE}) {
        button(other, true, t);
        button(other, false, t);
    }
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(handler.ups.empty());
}

TEST_F(GamepadInputTest, HoldingAOrStartIsTheLongPressOnceAPress) {
    struct Case {
        SDL_GameControllerButton button;
        int longPresses;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 1},
        {SDL_CONTROLLER_BUTTON_START, 1},
        {SDL_CONTROLLER_BUTTON_Y, 0},  // Menu too, but not the long-press button
        {SDL_CONTROLLER_BUTTON_B, 0},
    };
    double t = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        clear();
        button(c.button, true, t);
        if (c.longPresses) {
            EXPECT_NEAR(input.secondsUntilLongPress(t + 0.3), 0.5, 1e-9);
        }
        pump(t + 0.79);
        EXPECT_EQ(handler.longPresses, 0);
        pump(t + 0.8);
        pump(t + 3);
        EXPECT_EQ(handler.longPresses, c.longPresses);
        EXPECT_EQ(pressed.size(), 1u) << "OK, Back and Menu do not repeat";
        button(c.button, false, t + 3.1);
        // A short press afterwards is no long press.
        button(c.button, true, t + 4);
        button(c.button, false, t + 4.5);
        pump(t + 6);
        EXPECT_EQ(handler.longPresses, c.longPresses);
        EXPECT_LT(input.secondsUntilLongPress(t + 6), 0);
        t += 10;
    }
}

TEST_F(GamepadInputTest, HeldArrowsRepeatLikeAHeldKey) {
    // The stick past its dead zone: one Right, then repeats after 0.4 s and every 0.05 s.
    stick(30000, 0, 1);
    EXPECT_EQ(pressed, std::vector<int>{160});
    pump(1.39);
    EXPECT_EQ(pressed.size(), 1u);
    pump(1.4);
    pump(1.45);
    EXPECT_EQ(pressed, (std::vector<int>{160, 160, 160}));
    // Easing off but still past the release point keeps it held, no new press.
    stick(14000, 2000, 1.46);
    EXPECT_EQ(pressed.size(), 3u);
    EXPECT_TRUE(handler.ups.empty());
    // Back to the centre: released, and no more repeats.
    stick(0, 0, 1.47);
    EXPECT_EQ(handler.ups, std::vector<int>{22});
    pump(5);
    EXPECT_EQ(pressed.size(), 3u);

    // A stall (a long frame) gives one repeat, not a burst.
    clear();
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 10);
    pump(12);
    EXPECT_EQ(pressed, (std::vector<int>{162, 162}));
    pump(12.05);
    EXPECT_EQ(pressed.size(), 3u);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 12.06);
    EXPECT_EQ(handler.ups, std::vector<int>{20});
    EXPECT_EQ(handler.longPresses, 0) << "arrows never long-press";

    // Swinging the stick from Left to Up releases Left before Up goes down.
    clear();
    stick(-30000, 0, 20);
    stick(0, -30000, 20.1);
    stick(0, 0, 20.2);
    EXPECT_EQ(pressed, (std::vector<int>{159, 161}));
    EXPECT_EQ(handler.ups, (std::vector<int>{21, 19}));
}

TEST_F(GamepadInputTest, UnpluggingMidPressReleasesTheKeysAndAPadPluggedInLaterWorks) {
    button(SDL_CONTROLLER_BUTTON_A, true, 1);
    stick(-30000, 0, 1.1);
    EXPECT_EQ(pressed, (std::vector<int>{163, 159}));
    unplug();
    EXPECT_EQ(input.gamepadCount(), 0u);
    std::vector<int> ups = handler.ups;
    std::sort(ups.begin(), ups.end());
    EXPECT_EQ(ups, (std::vector<int>{21, 23})) << "each held key released once";
    // Nothing of the old press goes on: no long press, no repeats.
    pump(5);
    EXPECT_EQ(handler.longPresses, 0);
    EXPECT_EQ(pressed.size(), 2u);

    clear();
    plugIn();
    button(SDL_CONTROLLER_BUTTON_B, true, 6);
    button(SDL_CONTROLLER_BUTTON_B, false, 6.1);
    EXPECT_EQ(pressed, std::vector<int>{6});
    EXPECT_EQ(handler.ups, std::vector<int>{4});
}

// The loop reads the pads through the input's own deadline: often while a
// pad is plugged in, now and then to notice one arriving.
TEST_F(GamepadInputTest, TheInputAsksToBeWokenToReadThePads) {
    const double first = input.secondsUntilDue(now);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, GamepadInput::kPollSeconds);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    const double later = now + GamepadInput::kPollSeconds;
    EXPECT_EQ(input.secondsUntilDue(later), 0);
    input.update(later);  // reads the pad; the press comes as an event
    EXPECT_TRUE(pressed.empty());
    drain(later);
    EXPECT_EQ(pressed, std::vector<int>{6});
    EXPECT_NEAR(input.secondsUntilDue(later), GamepadInput::kPollSeconds, 1e-9);

    // Without a pad it still looks for one, less often.
    unplug();
    EXPECT_EQ(handler.ups, std::vector<int>{4});
    const double t = now + 1;
    input.update(t);
    EXPECT_NEAR(input.secondsUntilDue(t), GamepadInput::kHotplugPollSeconds, 1e-9);
}

// Going to a launched app releases what the pad holds, as the keyboard's
// keys are released, and the pad's own release afterwards adds nothing.
TEST_F(GamepadInputTest, LosingTheWindowFocusReleasesWhatThePadHolds) {
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 1);
    button(SDL_CONTROLLER_BUTTON_START, true, 1.1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(input.handle(focus, 1.2));
    std::vector<int> ups = handler.ups;
    std::sort(ups.begin(), ups.end());
    EXPECT_EQ(ups, (std::vector<int>{20, 82}));
    pump(3);
    EXPECT_EQ(pressed, (std::vector<int>{162, 18})) << "no repeat and";
    EXPECT_EQ(handler.longPresses, 0) << "no long press after the focus went";
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 3.1);
    button(SDL_CONTROLLER_BUTTON_START, false, 3.1);
    EXPECT_EQ(handler.ups.size(), 2u);
    // Pressed again later, it is a key again.
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 4);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 4.1);
    EXPECT_EQ(pressed.back(), 162);
    EXPECT_EQ(handler.ups.back(), 20);
}

// The keyboard as the remote, the mouse as a finger, and the letterbox
// mapping between window pixels and design coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/TextInputBox.h"

#include <cstdio>
#include "engine/platform/Letterbox.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RemoteKeyMap.h"

using namespace engine;

namespace {

// Feeds hand-built SDL events and explicit times in seconds to RemoteInput and checks where each
// one comes out. A mapped key down, repeats included, reaches the engine's keyboard listeners; its
// key up goes to the handler as an Android code; a long press comes from update() once a hold has
// lasted long enough. Left-button mouse events pass through the letterbox to touch listeners,
// typed text goes to an open text box, and window events drive the application's lifecycle hooks.
// Input and Director keep state between calls, so the order of the events and their times is part
// of each test.
struct RecordingHandler : RemoteKeyHandler {
    void keyUp(int code) override { ups.push_back(code); }
    void longPress() override { ++longPresses; }
    std::vector<int> ups;
    int longPresses = 0;
};

// The event goes straight to handle() and not through SDL's queue, so the zeroed fields and the
// repeat flag are what RemoteInput sees. A held key is told from a new press by key.repeat alone.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep their coordinates in different members,
    // so x and y must go into the one that matches the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The listeners log into the fixture's own vectors and capture this. They are registered with the
// Director's dispatcher, which is shared, so TearDown destroys the Director before the fixture's
// members go and no listener lasts into the next test.
class RemoteInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { pressed.push_back(static_cast<int>(k)); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { released.push_back(static_cast<int>(k)); };
        dispatcher()->addEventListenerWithFixedPriority(keys, 1);
        auto* touches = EventListenerTouchOneByOne::create();
        // Returning true accepts the touch, since the mouse test expects 'm' and 'e' entries to
        // follow each 'b'.
        touches->onTouchBegan = [this](Touch* t, Event*) {
            touchLog.push_back({'b', t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { touchLog.push_back({'m', t->getLocation()}); };
        touches->onTouchEnded = [this](Touch* t, Event*) { touchLog.push_back({'e', t->getLocation()}); };
        dispatcher()->addEventListenerWithFixedPriority(touches, 1);
        input.setHandler(&handler);
    }
    void TearDown() override { Director::destroyInstance(); }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    RemoteInput input;
    RecordingHandler handler;
    std::vector<int> pressed, released;
    std::vector<std::pair<char, Vec2>> touchLog;
};

}  // namespace

TEST(RemoteKeyMapTest, KeyboardKeysMapToEngineAndAndroidCodes) {
    // One SDL key gives two codes: engine is the KeyCode sent on key down, android the number the
    // handler gets on key up. Several keys may share a pair, as Escape, Backspace and AC_BACK do
    // with 6 and 4, but Return (164, 66) and keypad Enter (163, 23) stay apart.
    struct Case {
        SDL_Keycode key;
        int engine;
        int android;
    };
    const Case cases[] = {
        {SDLK_UP, 161, 19},
        {SDLK_DOWN, 162, 20},
        {SDLK_LEFT, 159, 21},
        {SDLK_RIGHT, 160, 22},
        {SDLK_RETURN, 164, 66},
        {SDLK_KP_ENTER, 163, 23},
        {SDLK_ESCAPE, 6, 4},
        {SDLK_BACKSPACE, 6, 4},
        {SDLK_m, 18, 82},
        {SDLK_MENU, 18, 82},
        {SDLK_APPLICATION, 18, 82},
        // What TV remotes send through the kernel's rc keymaps, LIRC and
        // HDMI-CEC bridges: XF86Back, XF86HomePage, Select, the channel
        // keys as Page Up / Down.
        {SDLK_AC_BACK, 6, 4},
        {SDLK_SELECT, 163, 23},
        {SDLK_AC_HOME, 166, 3},
        {SDLK_HOME, 166, 3},
        {SDLK_PAGEUP, 167, 92},
        {SDLK_PAGEDOWN, 168, 93},
    };
    for (const Case& c : cases) {
        auto key = RemoteKeyMap::forSdlKey(c.key);
        // An unmapped key gives an empty result, so the test has to stop here before key is
        // dereferenced below.
        ASSERT_TRUE(key) << SDL_GetKeyName(c.key);
        EXPECT_EQ(static_cast<int>(key->engineKey), c.engine) << SDL_GetKeyName(c.key);
        EXPECT_EQ(key->androidKeyCode, c.android) << SDL_GetKeyName(c.key);
    }
    for (SDL_Keycode other : {SDLK_a, SDLK_VOLUMEUP, SDLK_SPACE, SDLK_F1}) {
        EXPECT_FALSE(RemoteKeyMap::forSdlKey(other)) << SDL_GetKeyName(other);
    }
}

TEST_F(RemoteInputTest, KeyDownAndRepeatsAreEngineEventsKeyUpGoesToTheHandler) {
    EXPECT_TRUE(input.handle(keyEvent(SDL_KEYDOWN, SDLK_RIGHT), 0));
    EXPECT_TRUE(input.handle(keyEvent(SDL_KEYDOWN, SDLK_RIGHT, true), 0.5));
    EXPECT_TRUE(input.handle(keyEvent(SDL_KEYUP, SDLK_RIGHT), 0.6));
    // No key down came before this one, yet the handler still gets its 4: the key up is passed on
    // by itself.
    EXPECT_TRUE(input.handle(keyEvent(SDL_KEYUP, SDLK_BACKSPACE), 0.7));
    // A key outside the map is reported as not handled and leaves no entry in pressed.
    EXPECT_FALSE(input.handle(keyEvent(SDL_KEYDOWN, SDLK_a), 0.8));
    // One entry for the press and one for the repeat. The engine sees no release at all, as the
    // key ups went to the handler as 22 and 4.
    EXPECT_EQ(pressed, (std::vector<int>{160, 160}));
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(handler.ups, (std::vector<int>{22, 4}));
    EXPECT_EQ(handler.longPresses, 0);
}

TEST_F(RemoteInputTest, HoldingOkOrMenuGivesOneLongPressPerPress) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_m}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        // The handler is shared by both passes of the loop, so the count starts again for each
        // key.
        handler.longPresses = 0;
        input.handle(keyEvent(SDL_KEYDOWN, key), 10);
        // The hold is due 0.8 s after the key down: pressed at 10, it falls at 10.8, which leaves
        // 0.5 s at 10.3.
        EXPECT_NEAR(input.secondsUntilLongPress(10.3), 0.5, 1e-9);
        input.handle(keyEvent(SDL_KEYDOWN, key, true), 10.5);  // repeats do not restart it
        input.update(10.79);
        EXPECT_EQ(handler.longPresses, 0);
        input.update(10.8);
        input.update(12);
        EXPECT_EQ(handler.longPresses, 1);
        // A negative value means no long press is pending; RunLoop::waitSeconds takes -1 in the
        // same sense. The key is still down here, but its one long press is spent.
        EXPECT_LT(input.secondsUntilLongPress(12), 0);
        input.handle(keyEvent(SDL_KEYUP, key), 12.1);
        // A short press after it is no long press.
        input.handle(keyEvent(SDL_KEYDOWN, key), 13);
        input.handle(keyEvent(SDL_KEYUP, key), 13.2);
        // 14 is a full second after the press at 13, past the 0.8 s, so only the key up at 13.2
        // can have cancelled the long press.
        input.update(14);
        EXPECT_EQ(handler.longPresses, 1);
    }
    // Arrows repeat but never long-press.
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_DOWN), 20);
    input.update(25);
    // The 1 is left from the SDLK_m pass; holding the arrow for 5 s adds nothing.
    EXPECT_EQ(handler.longPresses, 1);
    EXPECT_LT(input.secondsUntilLongPress(25), 0);
}

TEST_F(RemoteInputTest, MouseClicksAreTouchesInDesignCoordinatesThroughTheLetterbox) {
    // A square 1000 x 1000 output: the frame is 1000 x 562.5 with bars above and below.
    input.setLetterbox(Letterbox::fit(1000, 1000, {1920, 1080}));
    input.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 500, 100), 0);  // in the top bar: ignored
    // The press in the bar began no touch, so its release must not log an 'e' either.
    input.handle(mouseEvent(SDL_MOUSEBUTTONUP, 500, 100), 0);
    EXPECT_TRUE(touchLog.empty());

    input.handle(mouseEvent(SDL_MOUSEBUTTONDOWN, 500, 500), 0);
    input.handle(mouseEvent(SDL_MOUSEMOTION, 600, 500), 0);
    input.handle(mouseEvent(SDL_MOUSEBUTTONUP, 600, 500), 0);
    ASSERT_EQ(touchLog.size(), 3u);
    EXPECT_EQ(touchLog[0].first, 'b');
    // 1000 pixels span 1920 units, so x = 500 gives 960, and the middle of the height gives 540.
    // One pixel is 1.92 units, hence the tolerance of 2.
    EXPECT_NEAR(touchLog[0].second.x, 960, 2);
    EXPECT_NEAR(touchLog[0].second.y, 540, 2);
    EXPECT_EQ(touchLog[1].first, 'm');
    EXPECT_EQ(touchLog[2].first, 'e');
    // The finger moved 100 pixels to the right, and 100 * 1.92 = 192 units.
    EXPECT_NEAR(touchLog[2].second.x, 960 + 192, 2);
    // Motion without a button down is no touch.
    input.handle(mouseEvent(SDL_MOUSEMOTION, 10, 500), 0);
    EXPECT_EQ(touchLog.size(), 3u);
}

TEST(LetterboxTest, FrameFitsCentredAndMapsBack) {
    // The viewport is in whole pixels. For 1000 x 1000 the height of 562.5 becomes 563, and half
    // of the 437 rows left over puts y at 218. For 3000 x 1080 the bars are (3000 - 1920) / 2 =
    // 540 wide. An output of size zero gives an empty viewport.
    struct Case {
        int w, h;
        SDL_Rect viewport;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},   {1280, 720, {0, 0, 1280, 720}}, {1000, 1000, {0, 218, 1000, 563}},
        {3000, 1080, {540, 0, 1920, 1080}}, {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::fit(c.w, c.h, {1920, 1080});
        EXPECT_EQ(box.viewport.x, c.viewport.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.viewport.y, c.viewport.y) << c.w << "x" << c.h;
        EXPECT_EQ(box.viewport.w, c.viewport.w) << c.w << "x" << c.h;
        EXPECT_EQ(box.viewport.h, c.viewport.h) << c.w << "x" << c.h;
    }
    Letterbox wide = Letterbox::fit(3000, 1080, {1920, 1080});
    // Window y grows downwards and design y upwards, so the bottom row 1080 maps to 0.
    EXPECT_EQ(wide.toDesign(540, 1080), Vec2(0, 0));      // lower-left corner of the frame
    EXPECT_EQ(wide.toDesign(2460, 0), Vec2(1920, 1080));  // upper-right
    // Points outside the frame are not clamped: the scale is 1 here, and 100 lies left of the
    // frame's edge at 540, so x comes out negative.
    EXPECT_LT(wide.toDesign(100, 500).x, 0);              // in the left bar
}

// With a text box attached to the keyboard, the keyboard types into it;
// Backspace is the keyboard's (down and up), not Back; Enter stays OK.
TEST_F(RemoteInputTest, TypingGoesToTheAttachedTextBoxAndKeepsItsKeys) {
    TextInputBox* box = TextInputBox::create(Size(300, 60));
    // Paired with the release() at the end, so the box lives through every opening and closing of
    // the keyboard.
    box->retain();
    box->openKeyboard();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "pa5");
    EXPECT_TRUE(input.handle(text, 0));
    // Removes the "5" from "pa5". The key up that follows is taken as well, or the handler would
    // log a 4.
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), 0.1);
    input.handle(keyEvent(SDL_KEYUP, SDLK_BACKSPACE), 0.2);
    EXPECT_EQ(box->getText(), "pa");
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), 0.3);
    box->closeKeyboard();  // the box lets go while the key is down
    // The key up belongs to whoever took the key down. The box is already closed, but this release
    // must still be swallowed, or erasing a letter would end in a Back.
    input.handle(keyEvent(SDL_KEYUP, SDLK_BACKSPACE), 0.4);
    EXPECT_EQ(box->getText(), "p");
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(handler.ups.empty());  // no Back reached the launcher
    box->openKeyboard();
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_RETURN), 0.45);
    input.handle(keyEvent(SDL_KEYUP, SDLK_RETURN), 0.46);
    EXPECT_EQ(pressed, (std::vector<int>{164}));  // Enter is still OK
    EXPECT_EQ(handler.ups, (std::vector<int>{66}));
    box->closeKeyboard();
    // Cleared so that the last part sees only what Backspace gives without a box: 6 on key down
    // and 4 on key up.
    pressed.clear();
    handler.ups.clear();

    // Without a box the same keys are the remote's again; text is ignored.
    EXPECT_FALSE(input.handle(text, 0.5));
    input.handle(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), 0.6);
    input.handle(keyEvent(SDL_KEYUP, SDLK_BACKSPACE), 0.7);
    EXPECT_EQ(pressed, (std::vector<int>{6}));
    EXPECT_EQ(handler.ups, (std::vector<int>{4}));
    box->release();
}

namespace {
// The letters keep the order of the hooks as well as their number, so "BF" and "FB" would differ.
class LifecycleCounter : public Application {
public:
    bool onLaunched() override { return true; }
    void onEnteredBackground() override { log += "B"; }
    void onEnteringForeground() override { log += "F"; }
    std::string log;
};

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
}  // namespace

// Going to a launched app and coming back, as a window manager reports it:
// the hooks run once a change, whatever the order and number of events.
TEST_F(RemoteInputTest, FocusAndMinimisingSendTheApplicationAwayAndBackOnce) {
    struct Case {
        const char* name;
        std::vector<Uint8> events;
        const char* hooks;
    };
    const Case cases[] = {
        {"a launched app takes the focus and gives it back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         "BF"},
        {"minimised and restored",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         "BF"},
        {"restored without the focus, then focused",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         "BF"},
        {"the first focus of a new window is no return", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}, ""},
        {"twice away and back",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         "BFBF"},
        {"moved and exposed: nothing", {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_EXPOSED}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The application is not handed to input: while it exists, window events find it. Each
        // case gets a new one with an empty log and no earlier trip to the background, and it is
        // gone again when the check after the loop runs.
        LifecycleCounter application;
        // Every event carries time 0, so the result rests on their order alone.
        for (Uint8 event : c.events) input.handle(windowEvent(event), 0);
        EXPECT_EQ(application.log, c.hooks);
    }
    // With no application (a benchmark's loop) window events are ignored.
    EXPECT_FALSE(input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 0));
}

#pragma once
// RemoteInput: turns SDL keyboard, game-controller and mouse events into what
// the engine and the launcher expect from a remote control.
//
// - A key going down, and every auto-repeat while it is held, becomes the
//   engine's keyboard event (EventKeyboard, pressed) with its engine key code.
// - A key coming up goes to the RemoteKeyHandler with its Android key code.
// - OK or Menu held for kLongPressSeconds gives one long press per press.
// - Game controllers (after enableGamepads(), see GamepadInput) take the same
//   path: their buttons and stick are remote keys going down and up. The
//   system repeats a held keyboard key by itself; a held D-pad or stick
//   direction is repeated here, after kFirstRepeatSeconds and then every
//   kRepeatSeconds, as the script's `hold` does.
// - The left mouse button is a single touch (began, moved, ended) at the
//   design point under the pointer, through the letterbox mapping; a press
//   in the bars is ignored.
// - While a TextInputBox has the on-screen keyboard, the keyboard types into
//   it: text goes in and Backspace deletes the last character; the other
//   remote keys (arrows, Enter as OK, Escape as Back, Menu) stay the
//   remote's, so Down then Enter reaches the screen's connect choice.
// - The window losing its focus (to a launched app, say) or being minimised
//   sends the application to the background; regaining the focus or being
//   restored brings it back to the foreground. Application runs each hook
//   once a change, so a minimise that also takes the focus runs it once.
//   Losing the focus also releases what is held on a game pad, as SDL
//   does for held keyboard keys, so no arrow goes on repeating into a
//   launcher in the background.
//
// Every handled event tells the Director that a frame is needed. UI thread.

#include <SDL.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TouchTracker.h"
#include "engine/platform/GamepadInput.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/RemoteKeyHandler.h"

namespace engine {

class RemoteInput {
public:
    static constexpr double kLongPressSeconds = 0.8;
    static constexpr double kFirstRepeatSeconds = 0.4;
    static constexpr double kRepeatSeconds = 0.05;

    RemoteInput();
    ~RemoteInput();

    void setHandler(RemoteKeyHandler* handler) { handler_ = handler; }
    // Starts game-controller support; false, with the reason in `error`
    // when given, when SDL cannot (the keyboard still works).
    bool enableGamepads(std::string* error = nullptr);
    size_t gamepadCount() const { return gamepads_.padCount(); }
    // Where the design frame lies in the output, and output pixels per window
    // point (above 1 on high-density screens, where mouse events come in points).
    void setLetterbox(const Letterbox& box, float pixelsPerPointX = 1, float pixelsPerPointY = 1);

    // True when the event was remote or mouse input. `now` is in seconds.
    bool handle(const SDL_Event& event, double now);
    // Fires a long press or a repeat whose time has come, and reads the
    // game pads when it is time to.
    void update(double now);
    // Seconds until a held OK or Menu becomes a long press; negative when
    // none is pending.
    double secondsUntilLongPress(double now) const;
    // Seconds until update() has something to do (a long press, a repeat,
    // reading the game pads); negative when nothing is pending.
    double secondsUntilDue(double now) const;

private:
    // A keyboard key (device kKeyboard, code its SDL key code) or a control
    // of one game controller (its joystick instance id, GamepadInput's code).
    struct Control {
        static constexpr int kKeyboard = -1;
        int device;
        int code;
        bool operator==(const Control&) const = default;
    };
    struct HeldKey {
        Control control;
        double since;
        bool fired;
    };
    struct RepeatingKey {
        Control control;
        KeyCode engineKey;
        double next;
    };

    bool keyDown(const SDL_KeyboardEvent& key, double now);
    bool typingKey(const SDL_KeyboardEvent& key);
    bool keyUp(const SDL_KeyboardEvent& key);
    bool gamepadEvent(const SDL_Event& event, double now);
    void press(Control control, const RemoteKey& key, bool longPress, bool repeats, double now);
    void release(Control control, const RemoteKey& key);
    static void dispatchKeyDown(KeyCode key);
    bool mouseButton(const SDL_MouseButtonEvent& button);
    bool mouseMotion(const SDL_MouseMotionEvent& motion);
    bool windowEvent(const SDL_WindowEvent& window, double now);
    void applyGamepadChanges(const std::vector<GamepadInput::Change>& changes, double now);
    Vec2 toDesign(int x, int y) const;

    RemoteKeyHandler* handler_ = nullptr;
    Letterbox box_;
    float pixelsPerPointX_ = 1;
    float pixelsPerPointY_ = 1;
    std::optional<HeldKey> held_;          // the press that may become a long one
    std::vector<RepeatingKey> repeating_;  // game-pad arrows held down
    GamepadInput gamepads_;
    std::set<SDL_Keycode> typingKeysDown_;  // went down while a box typed
    TouchTracker touches_;
};

}  // namespace engine

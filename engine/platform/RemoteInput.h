#pragma once
// RemoteInput: turns SDL keyboard and mouse events into what the engine and
// the launcher expect from a remote control.
//
// - A key going down, and every auto-repeat while it is held, becomes the
//   engine's keyboard event (EventKeyboard, pressed) with its engine key code.
// - A key coming up goes to the RemoteKeyHandler with its Android key code.
// - OK or Menu held for kLongPressSeconds gives one long press per press.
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
//
// Every handled event tells the Director that a frame is needed. UI thread.

#include <SDL.h>

#include <memory>
#include <optional>
#include <set>

#include "engine/core/Event.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/RemoteKeyHandler.h"

namespace engine {

class RemoteInput {
public:
    static constexpr double kLongPressSeconds = 0.8;

    RemoteInput();
    ~RemoteInput();

    void setHandler(RemoteKeyHandler* handler) { handler_ = handler; }
    // Where the design frame lies in the output, and output pixels per window
    // point (above 1 on high-density screens, where mouse events come in points).
    void setLetterbox(const Letterbox& box, float pixelsPerPointX = 1, float pixelsPerPointY = 1);

    // True when the event was remote or mouse input. `now` is in seconds.
    bool handle(const SDL_Event& event, double now);
    // Fires a long press whose time has come.
    void update(double now);
    // Seconds until a held OK or Menu becomes a long press; negative when
    // none is pending.
    double secondsUntilLongPress(double now) const;

private:
    struct HeldKey {
        SDL_Keycode key;
        double since;
        bool fired;
    };

    bool keyDown(const SDL_KeyboardEvent& key, double now);
    bool typingKey(const SDL_KeyboardEvent& key);
    bool keyUp(const SDL_KeyboardEvent& key);
    bool mouseButton(const SDL_MouseButtonEvent& button);
    bool mouseMotion(const SDL_MouseMotionEvent& motion);
    static bool windowEvent(const SDL_WindowEvent& window);
    void dispatchTouch(EventTouch::Phase phase);
    Vec2 toDesign(int x, int y) const;

    RemoteKeyHandler* handler_ = nullptr;
    Letterbox box_;
    float pixelsPerPointX_ = 1;
    float pixelsPerPointY_ = 1;
    std::optional<HeldKey> held_;
    std::set<SDL_Keycode> typingKeysDown_;   // went down while a box typed
    std::unique_ptr<Touch> touch_;
};

}  // namespace engine

/*
 * Routes each SDL event through handle() to a method for its kind, and turns held keys into timed
 * actions. Keyboard keys and game-pad controls meet in press() and release(), which keep held_ and
 * repeating_; update() works these two off as time passes. handle() ends with update(), but
 * between events the owner has to call update() itself, and secondsUntilDue() tells it how long it
 * may sleep. The `now` passed to all of these must come from one clock, since press times are
 * stored and compared later.
 */
#include "engine/platform/RemoteInput.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/TextInputBox.h"
#include "engine/platform/RemoteKeyMap.h"

namespace engine {

RemoteInput::RemoteInput() {
    box_ = Letterbox::fit(1920, 1080, {1920, 1080});
    // SDL sends text only while text input is on: on while a box is attached.
    TextInputBox::setKeyboardHandler([](TextInputBox*, bool shown) {
        if (shown) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    });
}

RemoteInput::~RemoteInput() { TextInputBox::setKeyboardHandler(nullptr); }

void RemoteInput::setLetterbox(const Letterbox& box, float pixelsPerPointX, float pixelsPerPointY) {
    box_ = box;
    // A ratio of zero or less becomes 1, or toDesign() would collapse or mirror the pointer's
    // position.
    pixelsPerPointX_ = pixelsPerPointX > 0 ? pixelsPerPointX : 1;
    pixelsPerPointY_ = pixelsPerPointY > 0 ? pixelsPerPointY : 1;
}

bool RemoteInput::handle(const SDL_Event& event, double now) {
    bool handled = false;
    switch (event.type) {
    // typingKey() has to come first: Backspace is also mapped to Back, so keyDown() would leave
    // the screen instead of deleting a character.
    case SDL_KEYDOWN: handled = typingKey(event.key) || keyDown(event.key, now); break;
    case SDL_KEYUP: handled = typingKey(event.key) || keyUp(event.key); break;
    case SDL_TEXTINPUT: handled = TextInputBox::insertText(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handled = mouseButton(event.button); break;
    case SDL_MOUSEMOTION: handled = mouseMotion(event.motion); break;
    case SDL_WINDOWEVENT: handled = windowEvent(event.window, now); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: handled = gamepadEvent(event, now); break;
    default: break;
    }
    if (handled) Director::getInstance()->setNeedsRedraw();
    // Comes after the event, so a release handled late still cancels its long press: OK down at
    // 10.0 and up at 10.9, with no update between, gives none.
    update(now);
    return handled;
}

bool RemoteInput::typingKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    if (key.type == SDL_KEYUP) {
        // A key that typed keeps its release, even if the box has gone.
        return typingKeysDown_.erase(k) > 0;
    }
    if (!TextInputBox::getAttached() || k != SDLK_BACKSPACE) return false;
    // An auto-repeat inserts the same key again, which changes nothing in the set, and deletes one
    // more character.
    typingKeysDown_.insert(k);
    TextInputBox::deleteBackward();
    return true;
}

bool RemoteInput::keyDown(const SDL_KeyboardEvent& key, double now) {
    std::optional<RemoteKey> remote = RemoteKeyMap::forSdlKey(key.keysym.sym);
    if (!remote) return false;
    // Repeats bypass press(), which would set held_ afresh each time and keep the long press from
    // ever falling due.
    if (key.repeat) {
        dispatchKeyDown(remote->engineKey);
    } else {
        press({Control::kKeyboard, key.keysym.sym}, *remote, RemoteKeyMap::hasLongPress(remote->engineKey), false, now);
    }
    return true;
}

bool RemoteInput::keyUp(const SDL_KeyboardEvent& key) {
    std::optional<RemoteKey> remote = RemoteKeyMap::forSdlKey(key.keysym.sym);
    if (!remote) return false;
    release({Control::kKeyboard, key.keysym.sym}, *remote);
    return true;
}

bool RemoteInput::enableGamepads(std::string* error) { return gamepads_.start(error); }

bool RemoteInput::gamepadEvent(const SDL_Event& event, double now) {
    std::vector<GamepadInput::Change> changes;
    if (!gamepads_.handle(event, changes)) return false;
    applyGamepadChanges(changes, now);
    // A pad event that changes no key counts as unhandled, so it asks for no frame.
    return !changes.empty();
}

void RemoteInput::applyGamepadChanges(const std::vector<GamepadInput::Change>& changes, double now) {
    for (const GamepadInput::Change& c : changes) {
        const Control control{c.pad, c.control};
        if (c.down) {
            press(control, c.key, c.longPress, c.repeats, now);
        } else {
            release(control, c.key);
        }
    }
}

void RemoteInput::press(Control control, const RemoteKey& key, bool longPress, bool repeats, double now) {
    // There is one slot: a second long-press key takes it over and the first loses its long press.
    // An arrow pressed meanwhile leaves it alone.
    if (longPress) held_ = HeldKey{control, now, false};
    if (repeats) repeating_.push_back({control, key.engineKey, now + kFirstRepeatSeconds});
    dispatchKeyDown(key.engineKey);
}

void RemoteInput::release(Control control, const RemoteKey& key) {
    // Only the control that filled the slot empties it, so lifting a pad's A does not end a long
    // press begun on the keyboard.
    if (held_ && held_->control == control) held_.reset();
    std::erase_if(repeating_, [&](const RepeatingKey& r) { return r.control == control; });
    if (handler_) handler_->keyUp(key.androidKeyCode);
}

void RemoteInput::dispatchKeyDown(KeyCode key) {
    EventKeyboard event(key, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void RemoteInput::update(double now) {
    gamepads_.poll(now);
    // A listener may release keys or open screens: repeat from a copy.
    std::vector<KeyCode> due;
    for (RepeatingKey& r : repeating_) {
        if (now < r.next) continue;
        due.push_back(r.engineKey);
        // After a stall, one repeat and the rhythm again from now.
        r.next += kRepeatSeconds;
        if (r.next <= now) r.next = now + kRepeatSeconds;
    }
    for (KeyCode key : due) dispatchKeyDown(key);
    if (!due.empty()) Director::getInstance()->setNeedsRedraw();

    if (!held_ || held_->fired || now - held_->since < kLongPressSeconds) return;
    // Set even without a handler, or secondsUntilLongPress() would stay at 0 and the loop would
    // not sleep. The slot stays filled until release, which keeps it to one long press.
    held_->fired = true;
    Director::getInstance()->setNeedsRedraw();
    if (handler_) handler_->longPress();
}

double RemoteInput::secondsUntilLongPress(double now) const {
    if (!held_ || held_->fired) return -1;
    const double left = held_->since + kLongPressSeconds - now;
    // An overdue press gives 0, as a negative result would read as nothing pending.
    return left > 0 ? left : 0;
}

double RemoteInput::secondsUntilDue(double now) const {
    double wait = secondsUntilLongPress(now);
    const double poll = gamepads_.secondsUntilPoll(now);
    // A negative wait means none so far, so it is replaced rather than compared; std::min would
    // pick it over any real time.
    if (poll >= 0) wait = wait < 0 ? poll : std::min(wait, poll);
    for (const RepeatingKey& r : repeating_) {
        const double left = std::max(0.0, r.next - now);
        wait = wait < 0 ? left : std::min(wait, left);
    }
    return wait;
}

Vec2 RemoteInput::toDesign(int x, int y) const {
    // Window points become output pixels first, as the letterbox is measured in those: at 2 pixels
    // per point, x 480 is pixel 960.
    return box_.toDesign(static_cast<float>(x) * pixelsPerPointX_, static_cast<float>(y) * pixelsPerPointY_);
}

bool RemoteInput::mouseButton(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT) return false;
    const Vec2 at = toDesign(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // A press in the letterbox bars is no touch.
        const Rect frame(0, 0, box_.design.width, box_.design.height);
        if (touches_.isDown() || !frame.containsPoint(at)) return false;
        return touches_.press(at);
    }
    // The frame is not checked here or in mouseMotion(), so a touch begun inside it can still move
    // and end over the bars.
    return touches_.lift(at);
}

bool RemoteInput::mouseMotion(const SDL_MouseMotionEvent& motion) {
    return touches_.move(toDesign(motion.x, motion.y));
}

bool RemoteInput::windowEvent(const SDL_WindowEvent& window, double now) {
    bool handled = false;
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        std::vector<GamepadInput::Change> changes;
        // Done before enterBackground(), so the key handler hears of the releases first, and even
        // when there is no Application.
        gamepads_.releaseAll(changes);
        applyGamepadChanges(changes, now);
        handled = !changes.empty();
    }
    Application* application = Application::getInstance();
    if (!application) return handled;
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: application->enterBackground(); return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: application->enterForeground(); return true;
    default: return false;
    }
}

}  // namespace engine

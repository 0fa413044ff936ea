#include "engine/platform/RemoteInput.h"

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
    pixelsPerPointX_ = pixelsPerPointX > 0 ? pixelsPerPointX : 1;
    pixelsPerPointY_ = pixelsPerPointY > 0 ? pixelsPerPointY : 1;
}

bool RemoteInput::handle(const SDL_Event& event, double now) {
    bool handled = false;
    switch (event.type) {
        case SDL_KEYDOWN: handled = typingKey(event.key) || keyDown(event.key, now); break;
        case SDL_KEYUP: handled = typingKey(event.key) || keyUp(event.key); break;
        case SDL_TEXTINPUT: handled = TextInputBox::insertText(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handled = mouseButton(event.button); break;
        case SDL_MOUSEMOTION: handled = mouseMotion(event.motion); break;
        case SDL_WINDOWEVENT: handled = windowEvent(event.window); break;
        default: break;
    }
    if (handled) Director::getInstance()->setNeedsRedraw();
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
    typingKeysDown_.insert(k);
    TextInputBox::deleteBackward();
    return true;
}

bool RemoteInput::keyDown(const SDL_KeyboardEvent& key, double now) {
    std::optional<RemoteKey> remote = RemoteKeyMap::forSdlKey(key.keysym.sym);
    if (!remote) return false;
    if (!key.repeat && RemoteKeyMap::hasLongPress(remote->engineKey)) {
        held_ = HeldKey{key.keysym.sym, now, false};
    }
    EventKeyboard event(remote->engineKey, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    return true;
}

bool RemoteInput::keyUp(const SDL_KeyboardEvent& key) {
    std::optional<RemoteKey> remote = RemoteKeyMap::forSdlKey(key.keysym.sym);
    if (!remote) return false;
    if (held_ && held_->key == key.keysym.sym) held_.reset();
    if (handler_) handler_->keyUp(remote->androidKeyCode);
    return true;
}

void RemoteInput::update(double now) {
    if (!held_ || held_->fired || now - held_->since < kLongPressSeconds) return;
    held_->fired = true;
    Director::getInstance()->setNeedsRedraw();
    if (handler_) handler_->longPress();
}

double RemoteInput::secondsUntilLongPress(double now) const {
    if (!held_ || held_->fired) return -1;
    const double left = held_->since + kLongPressSeconds - now;
    return left > 0 ? left : 0;
}

Vec2 RemoteInput::toDesign(int x, int y) const {
    return box_.toDesign(static_cast<float>(x) * pixelsPerPointX_, static_cast<float>(y) * pixelsPerPointY_);
}

bool RemoteInput::mouseButton(const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT) return false;
    const Vec2 at = toDesign(button.x, button.y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        if (touch_) return false;   // already down
        const Rect frame(0, 0, box_.design.width, box_.design.height);
        if (!frame.containsPoint(at)) return false;
        touch_ = std::make_unique<Touch>(at);
        dispatchTouch(EventTouch::Phase::Began);
        return true;
    }
    if (!touch_) return false;
    touch_->moveTo(at);
    dispatchTouch(EventTouch::Phase::Ended);
    touch_.reset();
    return true;
}

bool RemoteInput::mouseMotion(const SDL_MouseMotionEvent& motion) {
    if (!touch_) return false;
    touch_->moveTo(toDesign(motion.x, motion.y));
    dispatchTouch(EventTouch::Phase::Moved);
    return true;
}

bool RemoteInput::windowEvent(const SDL_WindowEvent& window) {
    Application* application = Application::getInstance();
    if (!application) return false;
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: application->enterBackground(); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: application->enterForeground(); return true;
        default: return false;
    }
}

void RemoteInput::dispatchTouch(EventTouch::Phase phase) {
    EventTouch event(phase, touch_.get());
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace engine

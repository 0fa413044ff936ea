#pragma once
// Events that the EventDispatcher delivers: custom events by name, key
// presses and single touches.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/KeyCode.h"

namespace engine {

class Event {
public:
    enum class Type { Custom, Keyboard, Touch };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // A listener may stop the event from reaching the listeners after it.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

// A named event with one pointer of user data. What the pointer holds, and
// who frees it, is the sender's and receivers' agreement.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

private:
    std::string name_;
    void* userData_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

// One finger (or mouse button) in design-frame coordinates.
class Touch {
public:
    explicit Touch(Vec2 location = {}) : location_(location), start_(location) {}
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(Vec2 location) { location_ = location; }

private:
    Vec2 location_;
    Vec2 start_;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    Phase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

private:
    Phase phase_;
    Touch* touch_;
};

}  // namespace engine

#pragma once
// Listeners for the EventDispatcher. Each kind holds callbacks that the
// owner fills in after create().

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { Custom, Keyboard, TouchOneByOne };
    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Set by the dispatcher.
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // scene-graph listeners only; not retained
    int fixedPriority_ = 0;
    unsigned order_ = 0;  // registration order
    size_t slot_ = 0;     // its place in the dispatcher's list, while registered
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return eventName_; }
    std::function<void(EventCustom*)> onEvent;

private:
    EventListenerCustom() : EventListener(Type::Custom) {}
    std::string eventName_;
};

// Key events. onKeyPressed runs when a key goes down and again on every
// auto-repeat while it is held; onKeyReleased when it comes back up.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

// Single touches. A listener claims a touch by answering true from
// onTouchBegan; only claimers see its moves and its end. With swallowing on,
// a claimed touch reaches no listener after the claimer.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
};

}  // namespace engine

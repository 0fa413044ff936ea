#pragma once
// Single touches sent through the running Director's dispatcher, as the
// platform's mouse input sends them.

#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"

namespace engine::gestures {

inline void send(EventTouch::Phase phase, Touch& touch) {
    EventTouch event(phase, &touch);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// Down and up at one point.
inline void tap(Vec2 at) {
    Touch touch(at);
    send(EventTouch::Phase::Began, touch);
    send(EventTouch::Phase::Ended, touch);
}

// Down at `from`, one move to `to`, up there.
inline void drag(Vec2 from, Vec2 to) {
    Touch touch(from);
    send(EventTouch::Phase::Began, touch);
    touch.moveTo(to);
    send(EventTouch::Phase::Moved, touch);
    send(EventTouch::Phase::Ended, touch);
}

}  // namespace engine::gestures

/*
 * Turns presses, moves and lifts into touch events, with touch_ doubling as the finger-down state:
 * press creates it, move updates it, and end, shared by lift and cancel, clears it.
 */
#include "engine/core/TouchTracker.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace engine {

bool TouchTracker::press(Vec2 at) {
    if (touch_) return false;  // one finger at a time
    touch_ = std::make_unique<Touch>(at);
    dispatch(EventTouch::Phase::Began);
    return true;
}

bool TouchTracker::move(Vec2 at) {
    if (!touch_) return false;
    touch_->moveTo(at);
    dispatch(EventTouch::Phase::Moved);
    return true;
}

bool TouchTracker::lift(Vec2 at) { return end(at, EventTouch::Phase::Ended); }

bool TouchTracker::cancel(Vec2 at) { return end(at, EventTouch::Phase::Cancelled); }

void TouchTracker::tap(Vec2 at) {
    press(at);
    lift(at);
}

bool TouchTracker::end(Vec2 at, EventTouch::Phase phase) {
    if (!touch_) return false;
    touch_->moveTo(at);
    // The event carries a bare pointer to the touch, so the reset waits until the dispatch
    // returns; isDown() still answers true meanwhile.
    dispatch(phase);
    touch_.reset();
    return true;
}

void TouchTracker::dispatch(EventTouch::Phase phase) {
    EventTouch event(phase, touch_.get());
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace engine

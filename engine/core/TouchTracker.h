#pragma once
// TouchTracker: the one finger the launcher follows, for every input source
// (the window's mouse, the box's touch entry, a script's taps). A press
// while a finger is down, and a move or lift with none, are ignored. Each
// change goes to the current Director's event dispatcher as an EventTouch.
//
//   TouchTracker touches;
//   touches.press(at);     // Began
//   touches.move(to);      // Moved
//   touches.lift(to);      // Ended (cancel(): Cancelled)

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Geometry.h"

namespace engine {

class TouchTracker {
public:
    // Each answers whether it dispatched an event.
    bool press(Vec2 at);
    bool move(Vec2 at);
    bool lift(Vec2 at);
    bool cancel(Vec2 at);
    // A press and a lift at one point.
    void tap(Vec2 at);

    bool isDown() const { return touch_ != nullptr; }
    // Lets go of a finger without telling anyone (the scene is going).
    void forget() { touch_.reset(); }

private:
    bool end(Vec2 at, EventTouch::Phase phase);
    void dispatch(EventTouch::Phase phase);

    std::unique_ptr<Touch> touch_;
};

}  // namespace engine

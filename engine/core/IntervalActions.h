/*
 * Stores what each property change was created with (an end value or a delta) apart from the start
 * value, which startWithTarget fills in. clone builds a new action from the creation values alone,
 * so a copy carries no start value over from a run. The By actions and DelayTime override reverse;
 * the To actions do not, as an end value does not say where the node came from.
 */
#pragma once
// Actions that change one property of a node over a duration. Each captures
// the node's start value when it starts and ends exactly on its end value.

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// The end is absolute, so the distance covered depends on where the node stands at the start. Run
// again from the end position, the action moves nothing.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(static_cast<float>(duration_), end_); }

protected:
    MoveTo(double duration, Vec2 end) : ActionInterval(duration), end_(end) {}
    void update(float t) override;
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(static_cast<float>(duration_), delta_); }
    // Undoes the move whatever the start position was: a delta of (30, 0) is followed by (-30, 0).
    Action* reverse() const override { return create(static_cast<float>(duration_), delta_ * -1); }

protected:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void update(float t) override;
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(static_cast<float>(duration_), endX_, endY_); }

protected:
    ScaleTo(double duration, float x, float y) : ActionInterval(duration), endX_(x), endY_(y) {}
    void update(float t) override;
    // The start scales are placeholders until startWithTarget reads the node's own; the end scales
    // have no default and come from the constructor.
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(static_cast<float>(duration_), end_); }

protected:
    FadeTo(double duration, uint8_t end) : ActionInterval(duration), end_(end) {}
    void update(float t) override;
    uint8_t start_ = 255, end_;
};

// The angle is passed on without wrapping: from 90 degrees, a delta of 360 ends at 450, which
// makes a full turn instead of none.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(static_cast<float>(duration_), delta_); }
    Action* reverse() const override { return create(static_cast<float>(duration_), -delta_); }

protected:
    RotateBy(double duration, float delta) : ActionInterval(duration), delta_(delta) {}
    void update(float t) override;
    float start_ = 0, delta_;
};

// Its update is empty, so it changes nothing on the node and just takes up time. A pause is the
// same backwards, hence reverse is a plain clone.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    Action* clone() const override { return create(static_cast<float>(duration_)); }
    Action* reverse() const override { return clone(); }

protected:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    void update(float) override {}
};

}  // namespace engine

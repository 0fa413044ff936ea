/*
 * Moves, scales, fades or turns a node as a function of the progress t. startWithTarget records
 * the node's present value, and update computes the new value from that record and t, not from the
 * previous step, so rounding errors do not add up over frames. startWithTarget therefore has to
 * run before update.
 */
#include "engine/core/IntervalActions.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
// Returns b itself from t = 1 on, since a + (b - a) * t can miss b by a rounding error. lerp(100,
// 200, 0.25) gives 125.
float lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }
}  // namespace

MoveTo* MoveTo::create(float duration, Vec2 position) { return autoreleased(new MoveTo(duration, position)); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveTo::update(float t) { target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return autoreleased(new MoveBy(duration, delta)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// Sets the position from start_, so anything else that moves the node during the run is
// overwritten at the next update.
void MoveBy::update(float t) { target_->setPosition(start_ + delta_ * t); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    float value = lerp(static_cast<float>(start_), static_cast<float>(end_), t);
    // Rounds instead of cutting: 255 to 0 at t = 0.5 gives 127.5, which becomes 128, where a bare
    // cast would give 127.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return autoreleased(new RotateBy(duration, deltaDegrees));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

}  // namespace engine

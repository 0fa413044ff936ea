/*
 * Turns progress into a position in two stages: pointAt() picks a segment and blends four control
 * points through cardinal(), then update() adds that offset to the start position.
 * startWithTarget() has to run before update(), because it records the base position and clears
 * the drift. clone() and reverse() build fresh actions that carry no running state.
 */
#include "engine/core/CardinalSplineBy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {
// One cardinal-spline segment between p1 and p2 with neighbours p0 and p3.
Vec2 cardinal(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    float s = (1 - tension) / 2;
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}
}  // namespace

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
    // An empty list becomes one zero offset, so front() and back() stay valid.
    return autoreleased(new CardinalSplineBy(duration, points.empty() ? std::vector<Vec2>{{0, 0}} : points, tension));
}

Action* CardinalSplineBy::clone() const { return create(static_cast<float>(duration_), points_, tension_); }

Action* CardinalSplineBy::reverse() const {
    // Walk the points backwards, re-based so the path starts at (0, 0) and
    // ends where the forward path started.
    std::vector<Vec2> reversed;
    const Vec2 last = points_.back();
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        reversed.push_back(*it - last);
    }
    return create(static_cast<float>(duration_), reversed, tension_);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
    accumulatedDiff_ = {};
}

Vec2 CardinalSplineBy::pointAt(float t) const {
    const size_t n = points_.size();
    if (n == 1 || t <= 0) {
        return points_.front();
    }
    if (t >= 1) {
        return points_.back();
    }
    const float segments = static_cast<float>(n - 1);
    // With 4 points, t = 0.5 gives 1.5: segment 1, local 0.5. The min keeps i on the last segment
    // should the product round up to n - 1.
    size_t i = std::min(static_cast<size_t>(t * segments), n - 2);
    float local = t * segments - static_cast<float>(i);
    // The end segments lack an outer neighbour, so the end point stands in for it; k is signed
    // because k - 1 can be -1.
    auto at = [&](long k) { return points_[static_cast<size_t>(std::clamp<long>(k, 0, static_cast<long>(n) - 1))]; };
    long k = static_cast<long>(i);
    return cardinal(at(k - 1), at(k), at(k + 1), at(k + 2), tension_, local);
}

void CardinalSplineBy::update(float t) {
    // Keep changes that others made to the position since the last frame.
    Vec2 current = target_->getPosition();
    // If the last frame set x = 10 and it now reads 13, the 3 is added here and carried through
    // the rest of the run.
    accumulatedDiff_ += current - previousPosition_;
    Vec2 next = startPosition_ + pointAt(t) + accumulatedDiff_;
    target_->setPosition(next);
    previousPosition_ = next;
}

}  // namespace engine

#pragma once
// Moves a node along a cardinal spline through control points given as
// offsets from where the node stands when the action starts.
//
// Tension 0 gives a Catmull-Rom curve; 1 gives straight segments. The curve
// passes through every control point and ends exactly on the last one. The
// move is relative: other changes to the node's position during the action
// are kept (added on top), as for a MoveBy.

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class CardinalSplineBy : public ActionInterval {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
    // The same path backwards: from the last point to the first.
    Action* reverse() const override;

    // The curve's point at progress t in [0, 1], relative to the start.
    Vec2 pointAt(float t) const;

protected:
    CardinalSplineBy(double duration, std::vector<Vec2> points, float tension)
        : ActionInterval(duration), points_(std::move(points)), tension_(tension) {}
    void update(float t) override;

    std::vector<Vec2> points_;
    float tension_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
    Vec2 accumulatedDiff_;
};

}  // namespace engine

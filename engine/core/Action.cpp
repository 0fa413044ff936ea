#include "engine/core/Action.h"

namespace engine {

namespace {
// Frame steps are float sums of 1/60 s; within this much an action counts as
// ended, so six frames of 1/60 s finish a 0.1 s action.
constexpr double kEpsilon = 1e-5;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() { done_ = true; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::step(double dt) {
    if (done_) {
        return dt;
    }
    elapsed_ += dt;
    if (elapsed_ + kEpsilon >= duration_) {
        double left = elapsed_ - duration_;
        elapsed_ = duration_;
        update(1.0f);
        done_ = true;
        return left > 0 ? left : 0;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

double ActionInstant::step(double dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

}  // namespace engine

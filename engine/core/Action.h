#pragma once
// Actions change a node over time: run one with node->runAction(action).
//
// Time is exact: an action of duration d that starts on a frame ends on the
// frame during which d seconds have passed, and ends exactly on its final
// value. Time left over when an action ends inside a frame is handed to the
// next action of a sequence, so callbacks run on the frame where their step
// ends, in order.
//
// Actions are created autoreleased (MoveTo::create(...)) and retained by the
// ActionManager while they run.

#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its node and resets it to its start.
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before or after it finished.
    virtual void stop();
    // Advances by dt seconds. Answers the part of dt that was not used because
    // the action ended inside it (0 while the action keeps running).
    virtual double step(double dt) = 0;
    bool isDone() const { return done_; }

    // The same action run backwards, or nullptr where that has no meaning.
    virtual Action* reverse() const { return nullptr; }
    // A fresh copy that has not started (sequences and repeats reuse actions).
    virtual Action* clone() const = 0;
    virtual double getDuration() const { return 0; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not retained: the ActionManager retains it
    bool done_ = false;
    int tag_ = INVALID_TAG;
};

// An action that spans time and maps its progress t in [0, 1] onto the node.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    // A duration that is not positive (negative, zero, NaN) ends on the first step.
    explicit ActionInterval(double duration) : duration_(duration > 0 ? duration : 0) {}
    // Applies the state at progress t (0 at the start, exactly 1 at the end).
    virtual void update(float t) = 0;

    double duration_;
    double elapsed_ = 0;
};

// An action that does its work at once, using no time.
class ActionInstant : public Action {
public:
    double step(double dt) override;

protected:
    virtual void execute() = 0;
};

}  // namespace engine

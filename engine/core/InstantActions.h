#pragma once
// Actions that act at once: callbacks, placing, showing and hiding.

#include <functional>

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Calls a function with the node that runs the action. Bind an extra argument
// in the function itself:
//   CallFunc::create([this](Node* n) { fadeToCallback(n, -1); })
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void(Node*)> callback);
    static CallFunc* create(std::function<void()> callback);
    Action* clone() const override { return create(callback_); }
    Action* reverse() const override { return clone(); }

protected:
    explicit CallFunc(std::function<void(Node*)> callback) : callback_(std::move(callback)) {}
    void execute() override;
    std::function<void(Node*)> callback_;
};

// Puts the node on a position.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    Action* clone() const override { return create(position_); }

protected:
    explicit Place(Vec2 p) : position_(p) {}
    void execute() override;
    Vec2 position_;
};

// Shows or hides the node.
class SetVisible : public ActionInstant {
public:
    static SetVisible* create(bool visible);
    Action* clone() const override { return create(visible_); }
    Action* reverse() const override { return create(!visible_); }

protected:
    explicit SetVisible(bool v) : visible_(v) {}
    void execute() override;
    bool visible_;
};

// Removes the node from its parent with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    Action* clone() const override { return create(); }

protected:
    void execute() override;
};

}  // namespace engine

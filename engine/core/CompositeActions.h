#pragma once
// Actions made of actions: one after another, side by side, or forever.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/core/Action.h"

namespace engine {

// Runs its actions one after another. Time left over when one ends goes to the
// next in the same frame.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit Sequence(const std::vector<Action*>& actions);
    void update(float) override {}
    std::vector<Action*> actions_;
    size_t current_ = 0;
};

// Runs its actions side by side; ends when the longest has ended.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    Action* clone() const override;
    Action* reverse() const override;

protected:
    explicit Spawn(const std::vector<Action*>& actions);
    void update(float) override {}
    std::vector<Action*> actions_;
};

// Restarts its action each time it ends, for ever.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    double step(double dt) override;
    Action* clone() const override { return create(inner_->clone()); }

protected:
    explicit RepeatForever(Action* inner);
    Action* inner_;
};

}  // namespace engine

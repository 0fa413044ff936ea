/*
 * Runs groups of actions by forwarding start, step and stop to the children, using the time that
 * step() hands back as unused. Sequence passes that remainder to its next child, Spawn reports the
 * smallest one, and RepeatForever spends it on another round and reports 0. Parents retain their
 * children from construction to destruction. A child may stop its parent during step(), so done_
 * is checked again after a child has run.
 */
#include "engine/core/CompositeActions.h"

#include <algorithm>

namespace engine {

namespace {
double totalDuration(const std::vector<Action*>& actions) {
    double total = 0;
    for (const Action* a : actions) total += a->getDuration();
    return total;
}
double longestDuration(const std::vector<Action*>& actions) {
    double longest = 0;
    for (const Action* a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
std::vector<Action*> clonedEach(const std::vector<Action*>& actions) {
    std::vector<Action*> copies;
    for (const Action* a : actions) copies.push_back(a->clone());
    return copies;
}
// Each action's reverse(), in the same order; false when one has none.
bool reversedEach(const std::vector<Action*>& actions, std::vector<Action*>& out) {
    for (const Action* a : actions) {
        Action* r = a->reverse();
        // One irreversible child makes the whole group irreversible: out may be partly filled
        // here, and both callers drop it and return null.
        if (!r) return false;
        out.push_back(r);
    }
    return true;
}
std::vector<Action*> retained(const std::vector<Action*>& actions) {
    std::vector<Action*> kept;
    for (Action* a : actions) {
        // Null entries are dropped here, so the loops over actions_ need no null checks.
        if (a) {
            a->retain();
            kept.push_back(a);
        }
    }
    return kept;
}
void releaseAll(std::vector<Action*>& actions) {
    for (Action* a : actions) a->release();
    actions.clear();
}
}  // namespace

// ---- Sequence ----

Sequence::Sequence(const std::vector<Action*>& actions) : ActionInterval(0), actions_(retained(actions)) {
    // Summed over actions_ rather than the argument, which may still hold nulls.
    duration_ = totalDuration(actions_);
}

Sequence::~Sequence() { releaseAll(actions_); }

Sequence* Sequence::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Sequence* Sequence::create(const std::vector<Action*>& actions) { return autoreleased(new Sequence(actions)); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) {
        // Later children start only when their turn comes, so one that reads the node's position
        // at its start sees where the earlier ones left it.
        actions_[0]->startWithTarget(target);
    }
}

void Sequence::stop() {
    // Only the current child can be running: those before it have ended and those after it have
    // not started.
    if (current_ < actions_.size() && !actions_[current_]->isDone()) {
        actions_[current_]->stop();
    }
    Action::stop();
}

double Sequence::step(double dt) {
    // A callback inside the sequence may stop it (stopAllActions on its own
    // node); the retain keeps it alive and done_ tells the loop to quit.
    retain();
    while (!done_ && current_ < actions_.size()) {
        Action* a = actions_[current_];
        // For children of 0.3 s and 0.5 s, step(0.4) ends the first, gets 0.1 back, and the next
        // pass gives that 0.1 to the second.
        dt = a->step(dt);
        if (done_ || !a->isDone()) {
            break;
        }
        if (++current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
        }
    }
    double left = 0;
    if (!done_ && current_ >= actions_.size()) {
        done_ = true;
        // An empty sequence skips the loop and comes here at once, handing back all of dt.
        left = dt;
    }
    release();
    return left;
}

Action* Sequence::clone() const { return create(clonedEach(actions_)); }

Action* Sequence::reverse() const {
    // Each part backwards, last part first.
    std::vector<Action*> reversed;
    if (!reversedEach(actions_, reversed)) return nullptr;
    // The children were reversed in place order, so the list is turned round as well: A, B becomes
    // reversed B, then reversed A.
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

// ---- Spawn ----

Spawn::Spawn(const std::vector<Action*>& actions) : ActionInterval(0), actions_(retained(actions)) {
    duration_ = longestDuration(actions_);
}

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Spawn* Spawn::create(const std::vector<Action*>& actions) { return autoreleased(new Spawn(actions)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Action* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (Action* a : actions_) {
        if (!a->isDone()) a->stop();
    }
    Action::stop();
}

double Spawn::step(double dt) {
    retain();
    double left = dt;
    bool allDone = true;
    for (Action* a : actions_) {
        if (done_) break;
        if (!a->isDone()) {
            // The child that ends last leaves the least time. With 0.2 s and 0.5 s children,
            // step(0.6) gets 0.4 and 0.1 back, so 0.1 is left. Children that ended in an earlier
            // frame are skipped and do not affect it.
            left = std::min(left, a->step(dt));
        }
        allDone = allDone && a->isDone();
    }
    if (!done_ && allDone) {
        done_ = true;
    } else {
        // Still running or stopped midway: no time is passed on.
        left = 0;
    }
    release();
    return left;
}

Action* Spawn::clone() const { return create(clonedEach(actions_)); }

Action* Spawn::reverse() const {
    std::vector<Action*> reversed;
    if (!reversedEach(actions_, reversed)) return nullptr;
    return create(reversed);
}

// ---- RepeatForever ----

RepeatForever::RepeatForever(Action* inner) : inner_(inner) { inner_->retain(); }

RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::create(Action* action) {
    // The constructor retains its argument unconditionally, so null has to be turned away here.
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (!inner_->isDone()) inner_->stop();
    Action::stop();
}

double RepeatForever::step(double dt) {
    retain();
    // An inner action without duration would spin; run it once per frame.
    for (int guard = 0; !done_ && guard < 1000; ++guard) {
        // With a 0.2 s child, a 0.5 s step runs two full rounds and puts the last 0.1 into a
        // third. The guard caps the rounds in one frame at 1000; time left beyond that is dropped.
        dt = inner_->step(dt);
        if (done_ || !inner_->isDone()) break;
        inner_->startWithTarget(target_);
        // Checked after the restart, so the child is already started when the next frame steps it.
        if (dt <= 0 || inner_->getDuration() <= 0) break;
    }
    release();
    return 0;
}

}  // namespace engine

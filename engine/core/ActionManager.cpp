#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target) {
    action->retain();
    target->retain();
    action->startWithTarget(target);
    entries_.push_back({action, target, false});
}

void ActionManager::markRemoved(Entry& e) {
    if (e.removed) {
        return;
    }
    e.removed = true;
    if (!e.action->isDone()) {
        e.action->stop();
    }
    if (updating_ == 0) {
        compact();
    }
}

void ActionManager::compact() {
    // Releasing may free nodes whose destructors call back into this manager;
    // take the removed entries out first, release them after.
    std::vector<Entry> gone;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    gone.assign(keep, entries_.end());
    entries_.erase(keep, entries_.end());
    for (Entry& e : gone) {
        e.action->release();
        e.target->release();
    }
}

void ActionManager::removeAction(Action* action) {
    // Skip entries already removed but not yet compacted: the action may
    // have been started again since, and that run is the one to stop.
    for (Entry& e : entries_) {
        if (e.action == action && !e.removed) {
            markRemoved(e);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            markRemoved(e);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    ++updating_;  // defer compaction until every match is marked
    for (Entry& e : entries_) {
        if (e.target == target) markRemoved(e);
    }
    --updating_;
    if (updating_ == 0) compact();
}

void ActionManager::removeAllActions() {
    ++updating_;
    for (Entry& e : entries_) markRemoved(e);
    --updating_;
    if (updating_ == 0) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return !e.removed && e.target == target; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::update(float dt) {
    ++updating_;
    // Actions started during this update begin on the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        Action* action = entries_[i].action;
        action->step(dt);
        if (action->isDone()) {
            // Index again: the step may have grown the vector.
            markRemoved(entries_[i]);
        }
    }
    --updating_;
    if (updating_ == 0) compact();
}

}  // namespace engine

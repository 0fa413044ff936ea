#pragma once
// ActionManager: runs every node's actions once per frame, in the order they
// were started. Targets and actions are retained while they run, so an
// action's callback may remove its own node or stop any action safely.

#include <cstddef>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void update(float dt);

private:
    struct Entry {
        Action* action;  // retained
        Node* target;    // retained
        bool removed;
    };
    void markRemoved(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    int updating_ = 0;
};

}  // namespace engine

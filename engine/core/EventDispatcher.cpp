/*
 * Keeps the registered listeners in one unsorted list and, for each event, builds a sorted
 * snapshot of those that may hear it, then calls them in that order. The list owns one reference
 * to each listener; the node index and the touch claims hold plain pointers, so unregister() has
 * to clear those before the listener can be released. While a dispatch is running, removal only
 * marks a listener and queues it, and the outermost dispatch takes it out at its end. Touches
 * differ from other events: the began phase settles who claims the touch, and later phases go
 * straight to those claimers without sorting again.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* l = new EventListenerCustom();
    l->eventName_ = eventName;
    l->onEvent = std::move(callback);
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

// Only listeners_ holds references, so releasing its entries is enough. Clearing registered_ first
// lets a listener that someone else still retains be added to another dispatcher.
EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) {
        l->registered_ = false;
        l->release();
    }
}

void EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    // slot_ is not reset on removal and starts at 0, so a slot within range proves nothing by
    // itself; the pointer stored there decides. A listener found here still has the list's
    // reference, so it must not be retained again.
    if (listener->slot_ < listeners_.size() && listeners_[listener->slot_] == listener) {
        // Removed and added again during one delivery: it keeps its place.
        std::erase(removed_, listener);
    } else {
        // Balanced by the release in detach() or in the destructor.
        listener->retain();
        listener->slot_ = listeners_.size();
        listeners_.push_back(listener);
    }
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    // Each registration takes a fresh number, so a listener removed and added again goes behind
    // others of equal rank.
    listener->order_ = nextOrder_++;
    if (node) byTarget_[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener already registered is left as it is: a second add would list it twice under its
    // node. To change its node or priority, remove it first.
    if (!listener || listener->registered_ || !node) return;
    add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->registered_) return;
    add(listener, nullptr, priority == 0 ? 1 : priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

// Marks the listener gone: it hears nothing from now on. It leaves the list
// at once, or when the delivery under way ends.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    // Claims are not retained. A pointer left here would outlive the listener, and the next move
    // of that touch would use freed memory.
    for (auto& [touch, claimers] : claims_) {
        std::erase_if(claimers, [listener](const EventListenerTouchOneByOne* c) {
            return static_cast<const EventListener*>(c) == listener;
        });
    }
    if (listener->node_) {
        auto it = byTarget_.find(listener->node_);
        if (it != byTarget_.end()) {
            std::erase(it->second, listener);
            // Dropping the empty entry keeps the index from holding the address of a node that has
            // no listeners left.
            if (it->second.empty()) byTarget_.erase(it);
        }
    }
    // A queued listener keeps its slot and the list's reference, which is what lets add() revive
    // it before the sweep.
    if (dispatching_ > 0) {
        removed_.push_back(listener);
    } else {
        detach(listener);
    }
}

// Takes the listener out of the list by moving the last one into its place.
void EventDispatcher::detach(EventListener* listener) {
    // With A, B, C in slots 0 to 2, detaching A moves C into slot 0 and sets its slot_ to 0,
    // leaving C, B. If the listener is itself the last, it is written over itself and popped. The
    // release comes last because it may destroy the listener.
    const size_t slot = listener->slot_;
    if (slot >= listeners_.size() || listeners_[slot] != listener) return;
    listeners_[slot] = listeners_.back();
    listeners_[slot]->slot_ = slot;
    listeners_.pop_back();
    listener->release();
}

void EventDispatcher::sweep() {
    if (dispatching_ > 0) return;
    // Releasing a listener can destroy what its callbacks captured, and that code may call the
    // dispatcher again. Swapping the queue out first keeps this loop off a vector that could
    // change under it.
    std::vector<EventListener*> gone;
    gone.swap(removed_);
    for (EventListener* l : gone) detach(l);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    auto it = byTarget_.find(node);
    if (it != byTarget_.end()) {
        // Copied because unregister() erases from this very vector and drops the map entry with
        // its last listener.
        const std::vector<EventListener*> tied = it->second;
        for (EventListener* l : tied) {
            if (l->registered_) unregister(l);
        }
    }
    if (recursive && node) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Works on a copy because detach() moves the last listener into the freed slot, where a loop
    // over the list itself would step past it.
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) {
        if (l->registered_ && l->type_ == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l)->getEventName() == eventName) {
            unregister(l);
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) {
        if (l->registered_) unregister(l);
    }
    // unregister() empties the claimer lists but leaves their touch keys, which go here.
    claims_.clear();
}

void EventDispatcher::setEnabledForTarget(Node* node, bool enabled) {
    auto it = byTarget_.find(node);
    if (it == byTarget_.end()) return;
    for (EventListener* l : it->second) l->enabled_ = enabled;
}

size_t EventDispatcher::listenerCount() const {
    // The list may still hold listeners waiting for the sweep, so its size would count too many.
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const EventListener* l) { return l->registered_; }));
}

bool EventDispatcher::hasListenersForCustomEvent(const std::string& eventName) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const EventListener* l) {
        // These conditions mirror the filters in orderedListeners() and deliver(); change them
        // together or the answer stops matching a real dispatch.
        return l->registered_ && l->enabled_ && l->type_ == EventListener::Type::Custom &&
               (!l->node_ || l->node_->isRunning()) &&
               static_cast<const EventListenerCustom*>(l)->getEventName() == eventName;
    });
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
    // registered_ alone would also be true for a listener of another dispatcher; the slot check
    // ties it to this one.
    return listener && listener->registered_ && listener->slot_ < listeners_.size() &&
           listeners_[listener->slot_] == listener;
}

namespace {
// Visit order of the running scene: a node drawn later has a higher rank.
void rankNodes(Node* node, unsigned& counter, std::unordered_map<const Node*, unsigned>& ranks) {
    // Relies on the children being sorted by local z-order, since the first one at 0 or above ends
    // the part visited before the parent. Children at -1 and 2 give ranks 0 for the first, 1 for
    // the parent and 2 for the second.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        rankNodes(children[i], counter, ranks);
    }
    ranks[node] = counter++;
    for (; i < children.size(); ++i) rankNodes(children[i], counter, ranks);
}
}  // namespace

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type, const std::string* name) const {
    std::vector<EventListener*> result;
    bool anySceneGraph = false;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || l->type_ != type) continue;
        // The cast holds only because a name is passed solely with Type::Custom.
        if (name && static_cast<EventListenerCustom*>(l)->getEventName() != *name) continue;
        if (l->node_) {
            if (!l->node_->isRunning()) continue;  // only while in the running scene
            anySceneGraph = true;
        }
        result.push_back(l);
    }
    std::unordered_map<const Node*, unsigned> ranks;
    // Ranking walks the whole scene, so it is skipped when only fixed-priority listeners passed
    // the filter.
    if (anySceneGraph) {
        unsigned counter = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            rankNodes(scene, counter, ranks);
        }
    }
    // Scene-graph listeners are stored with priority 0, so they never fall into band 0. Priorities
    // -5 and 1 and a node's listener land in bands 0, 2 and 1.
    auto band = [](const EventListener* l) { return l->fixedPriority_ < 0 ? 0 : (l->node_ ? 1 : 2); };
    std::stable_sort(result.begin(), result.end(), [&](const EventListener* a, const EventListener* b) {
        if (band(a) != band(b)) return band(a) < band(b);
        if (a->node_ && b->node_) {
            // The count() test keeps the lookup from inserting; a node the walk did not reach
            // ranks 0, level with the first node drawn.
            unsigned ra = ranks.count(a->node_) ? ranks[a->node_] : 0;
            unsigned rb = ranks.count(b->node_) ? ranks[b->node_] : 0;
            if (ra != rb) return ra > rb;  // topmost first
        } else if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->order_ < b->order_;
    });
    return result;
}

void EventDispatcher::deliver(Event* event, const std::vector<EventListener*>& listeners) {
    // Callbacks may remove listeners this loop has yet to visit; the extra reference keeps them
    // valid until the matching release below.
    for (EventListener* l : listeners) l->retain();
    for (EventListener* l : listeners) {
        // Leaves the loop rather than the function, so the releases still run.
        if (event->isStopped()) break;
        if (!l->registered_ || !l->enabled_) continue;  // removed or paused meanwhile
        if (l->node_ && !l->node_->isRunning()) continue;
        switch (l->type_) {
        case EventListener::Type::Custom: {
            auto* custom = static_cast<EventListenerCustom*>(l);
            if (custom->onEvent) custom->onEvent(static_cast<EventCustom*>(event));
            break;
        }
        case EventListener::Type::Keyboard: {
            auto* keyboard = static_cast<EventListenerKeyboard*>(l);
            auto* key = static_cast<EventKeyboard*>(event);
            auto& fn = key->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
            if (fn) fn(key->getKeyCode(), event);
            break;
        }
        case EventListener::Type::TouchOneByOne: break;  // dispatchTouch handles touches
        }
    }
    for (EventListener* l : listeners) l->release();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // Counts depth, since a callback may dispatch another event. The inner call's sweep() then
    // does nothing, and the count must drop before the outer sweep() can work.
    ++dispatching_;
    switch (event->getType()) {
    case Event::Type::Custom: {
        auto* custom = static_cast<EventCustom*>(event);
        deliver(event, orderedListeners(EventListener::Type::Custom, &custom->getEventName()));
        break;
    }
    case Event::Type::Keyboard: deliver(event, orderedListeners(EventListener::Type::Keyboard, nullptr)); break;
    case Event::Type::Touch: dispatchTouch(static_cast<EventTouch*>(event)); break;
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on this stack frame, so callbacks must not keep its pointer after they
    // return.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    Touch* touch = event->getTouch();
    if (event->getPhase() == EventTouch::Phase::Began) {
        std::vector<EventListenerTouchOneByOne*> claimers;
        std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::TouchOneByOne, nullptr);
        for (EventListener* l : listeners) l->retain();
        for (EventListener* l : listeners) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            // Without onTouchBegan a listener cannot claim, so its other touch callbacks never
            // run.
            if (!t->registered_ || !t->enabled_ || !t->onTouchBegan) continue;
            if (t->node_ && !t->node_->isRunning()) continue;  // its node left meanwhile
            if (t->onTouchBegan(touch, event)) {
                claimers.push_back(t);
                // If A claims without swallowing and B claims with it, a listener C behind them is
                // not asked, and the claimers are A and B.
                if (t->isSwallowTouches() || event->isStopped()) break;
            }
        }
        // A claimer removed later in this same delivery must not be kept: it
        // is freed when the delivery ends.
        std::erase_if(claimers, [](const EventListenerTouchOneByOne* c) { return !c->registered_; });
        // Keyed by the Touch pointer, so later phases must bring the same object. A new began
        // phase replaces any claims left under it.
        claims_[touch] = claimers;
        for (EventListener* l : listeners) l->release();
        return;
    }
    auto it = claims_.find(touch);
    if (it == claims_.end()) return;
    // Copied, and a finished touch's entry erased, before any callback runs: callbacks can remove
    // listeners, which edits or clears claims_.
    std::vector<EventListenerTouchOneByOne*> claimers = it->second;
    if (event->getPhase() != EventTouch::Phase::Moved) claims_.erase(it);
    for (auto* t : claimers) t->retain();
    for (auto* t : claimers) {
        if (!t->registered_ || !t->enabled_) continue;
        auto& fn = event->getPhase() == EventTouch::Phase::Moved   ? t->onTouchMoved
                   : event->getPhase() == EventTouch::Phase::Ended ? t->onTouchEnded
                                                                   : t->onTouchCancelled;
        if (fn) fn(touch, event);
    }
    for (auto* t : claimers) t->release();
}

}  // namespace engine

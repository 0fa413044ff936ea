#pragma once
// EventDispatcher: delivers events synchronously, on the UI thread, to every
// listener of the event's kind (and, for custom events, of its name).
//
// Order of delivery: fixed-priority listeners below 0 (lowest first), then
// scene-graph listeners from the topmost node down, then fixed-priority
// listeners above 0. Ties go by registration order.
//
// A scene-graph listener is tied to a node: it hears events only while that
// node is part of the running scene, and is removed when the node is cleaned
// up. Adding and removing listeners is safe during a delivery: a listener
// removed mid-delivery is not called any more, one added mid-delivery first
// hears the next event.
//
// Removing a listener, or every listener of a node, costs the same however
// many listeners there are: the listeners are indexed by their node, and each
// knows its place in the list. (A screen of thousands of nodes cleans each of
// them up as it closes.)

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EventListener.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners and is taken as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom-event listener of fixed priority 1; returns it for removal.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // Pauses (false) or resumes (true) the listeners now tied to the node: a
    // paused listener stays registered but is skipped. Listeners added to the
    // node later start enabled.
    void setEnabledForTarget(Node* node, bool enabled);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // True when dispatching the custom event now would reach a listener (one
    // that is registered, enabled and, if tied to a node, in the running
    // scene). A sender whose receivers own the payload frees it itself when
    // nobody would hear it.
    bool hasListenersForCustomEvent(const std::string& eventName) const;

    size_t listenerCount() const;
    bool hasListener(const EventListener* listener) const;

private:
    std::vector<EventListener*> orderedListeners(EventListener::Type type, const std::string* customName) const;
    void deliver(Event* event, const std::vector<EventListener*>& listeners);
    void dispatchTouch(EventTouch* event);
    void add(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    void detach(EventListener* listener);
    void sweep();

    std::vector<EventListener*> listeners_;  // retained; order is not meaningful
    // The registered scene-graph listeners of each node.
    std::unordered_map<const Node*, std::vector<EventListener*>> byTarget_;
    // Unregistered during a delivery: taken out of listeners_ once it ends.
    std::vector<EventListener*> removed_;
    unsigned nextOrder_ = 1;
    int dispatching_ = 0;
    // Listeners that claimed each touch, in delivery order.
    std::map<const Touch*, std::vector<EventListenerTouchOneByOne*>> claims_;
};

}  // namespace engine

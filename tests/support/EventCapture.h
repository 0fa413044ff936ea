#pragma once
// EventCapture: listens to one custom event for its lifetime and records each
// delivery. Payloads are only valid during delivery, so `onEvent` may copy
// what a test needs (and free what the receiver must free).
//
//   EventCapture apps("android.app.add", [&](void* data) {
//       labels.push_back(static_cast<AppInfoData*>(data)->getLabel());
//       delete static_cast<AppInfoData*>(data);
//   });
//   ...
//   EXPECT_EQ(apps.count(), 1);

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

class EventCapture {
public:
    explicit EventCapture(const std::string& name, std::function<void(void*)> onEvent = {})
        : onEvent_(std::move(onEvent)) {
        listener_ = dispatcher()->addCustomEventListener(name, [this](engine::EventCustom* event) {
            userData.push_back(event->getUserData());
            if (onEvent_) {
                onEvent_(event->getUserData());
            }
        });
    }
    ~EventCapture() {
        if (auto* director = engine::Director::getInstanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(listener_);
        }
    }
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    int count() const { return static_cast<int>(userData.size()); }

    // The user-data pointer of each delivery (dangling after delivery unless
    // the event carries an integer in it).
    std::vector<void*> userData;

private:
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    std::function<void(void*)> onEvent_;
    engine::EventListenerCustom* listener_;
};

/*
 * Queues messages and tasks for the UI thread, each with a weak pointer to a token the messenger
 * owns. Once the messenger is destroyed the token is gone, and whatever is still queued does
 * nothing.
 */
#include "host/common/HostMessenger.h"

#include "engine/core/Director.h"

namespace desktop {

HostMessenger::HostMessenger() : alive_(std::make_shared<int>(0)) {}

HostMessenger::~HostMessenger() = default;

void HostMessenger::send(std::string json) {
    runOnUiThread([this, json = std::move(json)] { deliver(json); });
}

void HostMessenger::runOnUiThread(std::function<void()> task) {
    std::weak_ptr<int> alive = alive_;
    engine::Director::getInstance()->postToUiThread([alive, task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void HostMessenger::deliver(const std::string& json) const {
    // With no sink set, the message is dropped.
    if (sink_) sink_(json);
}

}  // namespace desktop

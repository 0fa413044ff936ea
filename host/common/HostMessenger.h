#pragma once
// HostMessenger: how the box reaches the launcher. Every message is queued
// onto the UI thread (Director::postToUiThread) and handed to the sink there,
// never from inside a request, whose caller is still waiting for its reply.
// The app's sink is lumoHostMessage; tests collect the texts.
//
// Tasks posted here are dropped when the messenger is gone by the time the
// UI thread runs them, so a box may close with messages still queued.

#include <functional>
#include <memory>
#include <string>

namespace desktop {

class HostMessenger {
public:
    using Sink = std::function<void(const std::string&)>;

    HostMessenger();
    ~HostMessenger();

    void setSink(Sink sink) { sink_ = std::move(sink); }
    // Safe from any thread: the message reaches the sink on the UI thread.
    void send(std::string json);
    // Safe from any thread: `task` runs on the UI thread, unless the
    // messenger is gone by then.
    void runOnUiThread(std::function<void()> task);
    // UI thread only: hands the message to the sink now (for tasks already
    // running on the UI thread, e.g. from runOnUiThread).
    void deliver(const std::string& json) const;

private:
    Sink sink_;
    std::shared_ptr<int> alive_;
};

}  // namespace desktop

#pragma once
// HttpClient: HTTP GET off the UI thread, results back on it.
//
//   HttpRequest request;
//   request.url = "http://example.test/list";
//   request.tag = "{\"mService\":\"...\"}";
//   request.callback = [](HttpClient*, const HttpResponse& r) { ... };
//   HttpClient::getInstance()->send(std::move(request));
//
// send() queues the request for the client's one worker thread, so queued
// requests run one at a time in the order sent. sendImmediate() runs it at
// once on a thread of its own. Either way the callback runs on the UI thread
// at the start of a later frame (Director::postToUiThread), never inside the
// call, and exactly once per request while the client runs, even when the
// request fails at once (a URL that is not http or https).
//
// Limits: a connect timeout and a total timeout (10 s and 30 s unless set),
// and a cap on the body size (16 MiB unless set): a larger body fails the
// request instead of growing memory.
//
// Threads: call everything on the UI thread. The client posts to the
// Director that was current when a request was sent; shut the client down
// (or destroy it) before that Director goes. Director::destroyInstance()
// does so for the shared client of getInstance(). Callbacks of a client that
// is gone are dropped.

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/core/HttpRequest.h"
#include "engine/core/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    // The process-wide client; destroyInstance() shuts it down and frees it.
    static HttpClient* getInstance();
    static void destroyInstance();

    HttpClient();
    ~HttpClient();  // shuts down
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest request);
    void sendImmediate(HttpRequest request);

    // Apply to requests sent from now on.
    void setConnectTimeout(std::chrono::milliseconds timeout);
    void setTotalTimeout(std::chrono::milliseconds timeout);
    void setMaxBodyBytes(size_t bytes);
    std::chrono::milliseconds getConnectTimeout() const;
    std::chrono::milliseconds getTotalTimeout() const;
    size_t getMaxBodyBytes() const;

    // Blocks until every request sent so far has finished; their callbacks
    // are then queued on the UI thread (run them with a frame or
    // Director::drainUiTasks).
    void waitForPendingRequests();
    // Aborts transfers in flight, drops queued requests and joins every
    // thread. No callback runs after this, and requests sent later are
    // dropped. Safe to call more than once.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

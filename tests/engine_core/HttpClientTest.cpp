/*
 * Runs HttpClient against a live httplib server on the loopback interface. A request leaves on the
 * client's side, a handler answers on a server thread, and the finished response is queued as a
 * Director UI task; settle() or a tick then runs the callback on the test's own thread, which
 * fills an Outcome. Server threads and the test share released_ and arrivals_, both guarded by
 * mutex_. Tests send first, then wait for the client, then drain the Director, since a response
 * that has come in is not yet delivered.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/HttpClient.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A real HTTP server on 127.0.0.1 at an ephemeral port, with one handler per
// behaviour under test. Handlers that hold a request open wait for
// releaseHeld() (or 5 s), so the fixture never waits on a sleeping handler.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            noteArrival("/hello");
            res.set_content("hello body", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Ends on release or after 5 s, and answers in both cases, so a forgotten release
            // costs time but cannot hang the server.
            changed_.wait_for(lock, 5s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'b'), "application/octet-stream");
        });
        // Sends 64 KiB with no declared length, so a client can notice the size only while
        // reading, unlike /big, whose length is in the headers.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // offset counts the bytes already sent: sixteen calls write 4096 bytes apiece, and
                // the call at 65536 ends the body.
                if (offset >= 64 * 1024) {
                    sink.done();
                } else {
                    std::string chunk(4096, 'c');
                    sink.write(chunk.data(), chunk.size());
                }
                return true;
            });
        });
        // Earlier numbers answer later: a client that ran queued requests
        // side by side would deliver them out of order.
        server_.Get(R"(/order/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            int n = std::stoi(req.matches[1]);
            // Logged before the sleep, so arrivals_ shows when a request started, not when it was
            // answered.
            noteArrival("/order/" + std::to_string(n));
            // Order 0 sleeps 75 ms and order 4 sleeps 15 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds((5 - n) * 15));
            res.set_content(std::to_string(n), "text/plain");
        });
        // Binding comes before the thread starts, so port_ is set before url() or port() can read
        // it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind() blocks until stop(), hence its own thread; the loop after it holds
        // the test back until the server is running.
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }

    void TearDown() override {
        // The order matters. The client goes first, because callbacks still queued would write
        // into Outcome locals that died with the test body. Held handlers are then released, or
        // join() could wait up to 5 s for them. The Director goes last, as it is what the client
        // posts to.
        client.shutdown();
        releaseHeld();
        server_.stop();
        serverThread_.join();
        Director::destroyInstance();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Sends a GET and keeps what its callback receives.
    struct Outcome {
        bool called = false;
        HttpResponse response;
        std::thread::id thread;
    };
    // A path holding "://" is used as a whole URL, others get the server's address in front. The
    // callback and userData both refer to out, so out must outlive delivery or the client's
    // shutdown.
    HttpRequest request(const std::string& path, Outcome& out, std::string tag = "tag") {
        HttpRequest r;
        r.url = path.find("://") == std::string::npos ? url(path) : path;
        r.tag = std::move(tag);
        r.userData = &out;
        r.callback = [this, &out](HttpClient* from, const HttpResponse& response) {
            EXPECT_EQ(from, &client);
            out.called = true;
            out.response = response;
            out.thread = std::this_thread::get_id();
            // Needs no lock: callbacks run on the thread that drains the Director, which is the
            // test's own.
            order_.push_back(response.tag);
        };
        return r;
    }
    // Everything sent has finished and its callback has run.
    void settle() {
        // Waiting first ensures the callbacks are already queued when the drain runs; the other
        // way round, a response finishing late would stay undelivered.
        client.waitForPendingRequests();
        Director::getInstance()->drainUiTasks();
    }

    void releaseHeld() {
        {
            // The flag changes under the mutex so that a handler between checking it and going to
            // sleep cannot miss the wake-up. It is not reset, so later /held requests in the same
            // test are answered at once.
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    // Returns a copy taken under the lock, as server threads may still be appending.
    std::vector<std::string> arrivals() {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrivals_;
    }

    HttpClient client;
    std::vector<std::string> order_;  // tags in callback order

private:
    void noteArrival(const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            arrivals_.push_back(path);
        }
        changed_.notify_all();
    }

    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    std::vector<std::string> arrivals_;
};

TEST_F(HttpClientTest, OkWithBodyArrivesOnTheUiThreadWithTagAndUserData) {
    EXPECT_EQ(client.getConnectTimeout(), 10s);
    EXPECT_EQ(client.getTotalTimeout(), 30s);
    EXPECT_EQ(client.getMaxBodyBytes(), 16u * 1024 * 1024);

    Outcome out;
    client.send(request("/hello", out, R"({"mService":"hot"})"));
    // The response is complete after this wait, but its callback is still in the Director's queue
    // until the tick below.
    client.waitForPendingRequests();
    EXPECT_FALSE(out.called) << "only the UI thread's task queue delivers";
    Director::getInstance()->tick(1.0f / 60);
    ASSERT_TRUE(out.called);
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_TRUE(out.response.succeeded);
    EXPECT_EQ(out.response.statusCode, 200);
    EXPECT_EQ(out.response.body, "hello body");
    EXPECT_EQ(out.response.error, "");
    EXPECT_EQ(out.response.tag, R"({"mService":"hot"})");
    EXPECT_EQ(out.response.userData, &out);
}

TEST_F(HttpClientTest, FailuresAreReportedNotThrown) {
    // Both limits are lowered to make failure quick: 16 KiB against bodies of 64 KiB, and 200 ms
    // against a handler that nobody releases here.
    client.setMaxBodyBytes(16 * 1024);
    client.setTotalTimeout(200ms);
    const struct {
        const char* what;
        std::string path;
        // Zero where no response came back. A body over the cap still reports 200, because the
        // status line had arrived before the body was refused.
        long status;
        const char* errorPart;
    } cases[] = {
        {"404 keeps its status and body", "/missing", 404, "404"},
        {"server slower than the total timeout", "/held", 0, "imed out"},
        {"declared body over the cap", "/big", 200, "larger than 16384 bytes"},
        {"chunked body over the cap", "/big-chunked", 200, "larger than 16384 bytes"},
        {"nothing listening", "http://127.0.0.1:1/", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome out;
        client.send(request(c.path, out));
        settle();
        ASSERT_TRUE(out.called);
        EXPECT_FALSE(out.response.succeeded);
        EXPECT_EQ(out.response.statusCode, c.status);
        EXPECT_NE(out.response.error.find(c.errorPart), std::string::npos) << out.response.error;
        EXPECT_FALSE(out.response.error.empty());
        EXPECT_LE(out.response.body.size(), 16u * 1024) << "the cap bounds what is kept";
        if (c.status == 404) {
            EXPECT_EQ(out.response.body, "not here");
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedAndRefusalsComeThroughTheCallback) {
    const struct {
        std::string url;
        bool fetched;
    } cases[] = {
        {"ftp://127.0.0.1/file", false}, {"file:///etc/passwd", false},
        {"gopher://127.0.0.1/", false},  {"", false},
        {"127.0.0.1/hello", false},      {"HTTP://127.0.0.1:PORT/hello", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string target = c.url;
        // The port is known only at run time, so the table carries a placeholder. The upper-case
        // scheme of that case shows that schemes match regardless of case.
        if (auto at = target.find("PORT"); at != std::string::npos) target.replace(at, 4, std::to_string(port()));
        for (bool immediate : {false, true}) {
            Outcome out;
            // The path "x" is a dummy; the next line replaces the whole URL.
            HttpRequest r = request("x", out, "t");
            r.url = target;
            immediate ? client.sendImmediate(std::move(r)) : client.send(std::move(r));
            // A refusal could be known at once, yet it also goes through the queue, so callers see
            // one order of events for both outcomes.
            EXPECT_FALSE(out.called) << "never inside the call";
            settle();
            ASSERT_TRUE(out.called);
            EXPECT_EQ(out.response.succeeded, c.fetched);
            EXPECT_EQ(out.response.tag, "t");
            EXPECT_EQ(out.response.userData, &out);
            if (!c.fetched) {
                EXPECT_EQ(out.response.statusCode, 0);
                EXPECT_NE(out.response.error.find("only http and https"), std::string::npos);
            }
        }
    }
    // Two arrivals: the one accepted URL, sent once through the queue and once immediately.
    EXPECT_EQ(arrivals(), (std::vector<std::string>{"/hello", "/hello"})) << "refused URLs never reach out";
}

TEST_F(HttpClientTest, QueuedRequestsRunOneAtATimeInOrder) {
    Outcome outs[5];
    for (int n = 0; n < 5; ++n) client.send(request("/order/" + std::to_string(n), outs[n], std::to_string(n)));
    settle();
    // Run side by side, request 4 would answer after about 15 ms and request 0 after 75 ms, giving
    // the reverse order.
    EXPECT_EQ(order_, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(arrivals(), (std::vector<std::string>{"/order/0", "/order/1", "/order/2", "/order/3", "/order/4"}));
    for (int n = 0; n < 5; ++n) EXPECT_EQ(outs[n].response.body, std::to_string(n));
}

TEST_F(HttpClientTest, ImmediateRequestDoesNotWaitBehindTheQueue) {
    Outcome queued, immediate;
    client.send(request("/held", queued, "queued"));
    client.sendImmediate(request("/hello", immediate, "immediate"));
    // The queued request is held open by the server until released, so the
    // immediate one can only finish first if it does not wait in the queue.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls instead of calling settle(), which would also wait for the held request. The deadline
    // turns a stuck immediate request into a failed check rather than an endless loop.
    while (!immediate.called && std::chrono::steady_clock::now() < deadline) {
        Director::getInstance()->drainUiTasks();
        std::this_thread::yield();
    }
    EXPECT_TRUE(immediate.called);
    EXPECT_FALSE(queued.called);
    releaseHeld();
    settle();
    EXPECT_EQ(order_, (std::vector<std::string>{"immediate", "queued"}));
    EXPECT_TRUE(queued.response.succeeded);
    EXPECT_EQ(queued.response.body, "late");
}

// Covers a request in flight, one waiting behind it, an immediate one, and one sent after the
// shutdown.
TEST_F(HttpClientTest, ShutdownAbortsInFlightWorkAndDropsEveryCallback) {
    Outcome held, waiting, immediate, later;
    client.send(request("/held", held));
    client.send(request("/hello", waiting));
    client.sendImmediate(request("/held", immediate));
    client.shutdown();
    client.send(request("/hello", later));
    // Has to return although nobody releases the held requests: aborted work no longer counts as
    // pending.
    client.waitForPendingRequests();
    Director::getInstance()->drainUiTasks();
    EXPECT_FALSE(held.called || waiting.called || immediate.called || later.called);
    client.shutdown();  // a second call does nothing
}

}  // namespace

namespace {

// Uses the shared client, not the fixture's. The callback captures a local, so it must not run
// once the test is over.
TEST_F(HttpClientTest, DestroyingTheDirectorStopsTheSharedClientFirst) {
    bool called = false;
    HttpRequest r;
    r.url = url("/held");
    r.callback = [&called](HttpClient*, const HttpResponse&) { called = true; };
    HttpClient::getInstance()->send(std::move(r));
    Director::destroyInstance();
    // Had the shared client lived on, its worker would now post into the
    // freed Director.
    releaseHeld();
    HttpClient::getInstance()->waitForPendingRequests();
    // Asks for a Director again after the old one was destroyed; nothing from the aborted request
    // may turn up in its queue.
    Director::getInstance()->drainUiTasks();
    EXPECT_FALSE(called);
    HttpClient::destroyInstance();
}

}  // namespace

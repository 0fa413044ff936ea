#pragma once
// HttpTestServer: a real cpp-httplib server on 127.0.0.1 at a free port for
// the life of the object, answering GETs from a table the test fills:
//
//   HttpTestServer server;
//   server.serve("/hot", R"({"success":true,...})", "application/json");
//   server.fail("/gone.jpg", 404);
//   server.hold("/slow");              // answers only after release() (or 10 s)
//   client.get(server.url("/hot"));
//
// Paths not in the table answer 404. Safe to change the table while the
// server runs; every request's path is counted.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class HttpTestServer {
public:
    HttpTestServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop has started would not end it.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~HttpTestServer() {
        release();
        server_.stop();
        thread_.join();
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = Route{200, std::move(body), std::move(type), false};
    }
    void fail(const std::string& path, int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = Route{status, "no such thing", "text/plain", false};
    }
    // Answers `body` only once release() is called (or after 10 s).
    void hold(const std::string& path, std::string body = "{}") {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = Route{200, std::move(body), "application/json", true};
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    int hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }

private:
    struct Route {
        int status = 404;
        std::string body;
        std::string type;
        bool held = false;
    };

    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++hits_[req.path];
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
            res.status = 404;
            return;
        }
        const Route route = it->second;
        if (route.held) changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
        res.status = route.status;
        res.set_content(route.body, route.type);
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
    bool released_ = false;
};

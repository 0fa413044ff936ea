#pragma once
// FakeHostChannel: a host for tests. It installs itself as the process's
// HostChannel for its lifetime, records every request text in order and
// answers from a script:
//
//   FakeHostChannel host;
//   host.reply("wifi", "getWifiStatus", "3");          // every such request
//   host.replyOnce("time", "getTime", "");             // the next one only
//   host.setHandler([](const std::string& json) { return std::string("x"); });
//
// Requests with no scripted answer get "" (a host that lacks the method).

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include "Classes/Data/HostChannel.h"

class FakeHostChannel : public HostChannel {
public:
    FakeHostChannel() : previous_(getHostChannel()) { setHostChannel(this); }
    ~FakeHostChannel() override {
        if (getHostChannel() == this) {
            setHostChannel(previous_);
        }
    }
    FakeHostChannel(const FakeHostChannel&) = delete;
    FakeHostChannel& operator=(const FakeHostChannel&) = delete;

    std::string request(const std::string& json) override {
        requests.push_back(json);
        if (handler_) {
            return handler_(json);
        }
        auto key = methodOf(json);
        auto once = onceReplies_.find(key);
        if (once != onceReplies_.end() && !once->second.empty()) {
            std::string answer = once->second.front();
            once->second.pop_front();
            return answer;
        }
        auto fixed = replies_.find(key);
        return fixed == replies_.end() ? std::string() : fixed->second;
    }

    void reply(const std::string& module, const std::string& method, std::string answer) {
        replies_[{module, method}] = std::move(answer);
    }
    void replyOnce(const std::string& module, const std::string& method, std::string answer) {
        onceReplies_[{module, method}].push_back(std::move(answer));
    }
    // Answers every request itself; the scripted replies are then unused.
    void setHandler(std::function<std::string(const std::string&)> handler) { handler_ = std::move(handler); }

    const std::string& lastRequest() const {
        static const std::string none;
        return requests.empty() ? none : requests.back();
    }
    // The recorded requests of one module and method, in order.
    std::vector<std::string> requestsFor(const std::string& module, const std::string& method) const {
        std::vector<std::string> found;
        for (const std::string& r : requests) {
            if (methodOf(r) == std::make_pair(module, method)) {
                found.push_back(r);
            }
        }
        return found;
    }

    std::vector<std::string> requests;

private:
    using Key = std::pair<std::string, std::string>;

    static Key methodOf(const std::string& json) {
        rapidjson::Document d;
        d.Parse(json.data(), json.size());
        if (d.HasParseError() || !d.IsObject()) {
            return {};
        }
        auto read = [&d](const char* name) {
            auto it = d.FindMember(name);
            return it != d.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
        };
        return {read("module"), read("method")};
    }

    HostChannel* previous_;
    std::function<std::string(const std::string&)> handler_;
    std::map<Key, std::string> replies_;
    std::map<Key, std::deque<std::string>> onceReplies_;
};

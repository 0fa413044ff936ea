#pragma once
// MockLogind: python-dbusmock's logind template on a private bus (the Wi-Fi
// tests' MockNetworkManager with nobody on it), standing in for the system
// bus. `answers` are the template's parameters, for example
// {"CanSuspend": "no"}.
//
//   MockLogind logind(R"({"CanSuspend": "no"})");
//   ASSERT_TRUE(logind.ok()) << logind.error();
//   tree.setSystemBus(logind.address());   // a PrivateSystemTree
//   ... logind.calls("PowerOff") ...

#include <gio/gio.h>
#include <sys/types.h>

#include <string>

#include "tests/host_linux_wifi/MockNetworkManager.h"

class MockLogind {
public:
    explicit MockLogind(const std::string& answers = "{}");
    ~MockLogind();
    MockLogind(const MockLogind&) = delete;
    MockLogind& operator=(const MockLogind&) = delete;

    bool ok() const { return error_.empty() && bus_.ok(); }
    std::string error() const { return bus_.ok() ? error_ : bus_.error(); }
    const std::string& address() const { return bus_.address(); }
    // How often the launcher called this method of logind's manager.
    int calls(const std::string& method);

private:
    MockNetworkManager bus_{false};
    GDBusConnection* connection_ = nullptr;
    pid_t mock_ = -1;
    std::string log_;
    std::string error_;
};

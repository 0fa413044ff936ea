#pragma once
// WifiHarness: a mock NetworkManager, the system host's Wi-Fi on it, and a
// host channel that routes the launcher's "wifi" requests to it, so a test
// drives it through PlatformInterface and reads the launcher's own records.
// The messages the Wi-Fi sends are kept in order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/PlatformInterface.h"
#include "host/linux/wifi/NetworkManagerWifi.h"
#include "tests/host_linux_wifi/MockNetworkManager.h"
#include "tests/support/FakeHostChannel.h"

// One access point as the launcher's record shows it.
struct Row {
    std::string ssid;
    int level = -1;
    std::string state;
    bool lock = false;
    bool saved = false;  // networkId other than -1
    bool operator==(const Row&) const = default;
};
void PrintTo(const Row& r, std::ostream* os);

class WifiHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the Wi-Fi object once the scene is set.
    void start(unsigned scanSeconds = linux::NetworkManagerWifi::kScanSeconds);
    // Pumps the Wi-Fi until `done` holds (false after 5 s).
    bool pumpUntil(const std::function<bool()>& done);
    // Pumps for a short while, for checks that nothing more arrives.
    void pumpAWhile();

    // The launcher's records of a getAccessPoints reply, or of a list message.
    std::vector<Row> rows();
    static std::vector<Row> rowsOf(const std::string& listMessage);
    // The messages of one action, in order.
    std::vector<std::string> sent(const std::string& action) const;
    // The "status" member of each message of `action`, as text.
    std::vector<std::string> statuses(const std::string& action) const;
    // The state shown for `ssid` in the last list message ("" if not listed).
    std::string lastListedState(const std::string& ssid) const;

    static PlatformInterface* launcher() { return PlatformInterface::getInstance(); }

    MockNetworkManager nm;
    std::string device;
    std::unique_ptr<linux::NetworkManagerWifi> wifi;
    std::vector<std::string> messages;
    // Also hand each message to the launcher's dispatch (lumoHostMessage);
    // the test then listens to the events and frees what they carry.
    bool deliverToLauncher = false;
    // Each request returns after the Wi-Fi's worker finished what it started.
    bool settleAfterRequests = true;
    FakeHostChannel host;

private:
    std::string route(const std::string& request);
};

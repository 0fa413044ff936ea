// lumo-launcher --host system with a mock NetworkManager on a private bus
// standing in for the system bus: the Wi-Fi list shows its networks.

#ifdef LUMO_E2E_HAVE_MOCK_NM

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "LauncherRun.h"
#include "MockNetworkManager.h"
#include "TreeQuery.h"

namespace e2e {
namespace {

// Home (no update offer here), the wheel turned from live TV to settings,
// OK on settings and on its first tile, Wi-Fi.
const std::string kOpenWifiList =
    "wait 4\nkey down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\n"
    "key ok\nwait 1\nkey ok\nwait 1\n";

TEST(SystemWifiE2eTest, TheWifiListShowsNetworkManagersNetworks) {
    MockNetworkManager nm;
    ASSERT_TRUE(nm.ok()) << nm.error();
    const std::string device = nm.addWifiDevice("wlan0");
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addAccessPoint(device, "ap2", "Cafe", 50, MockNetworkManager::kOpen);
    nm.addWifiConnection(device, "home", "Home");
    ASSERT_TRUE(nm.ok()) << nm.error();

    LauncherRun run;
    const char* saved = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", nm.address().c_str(), 1);
    setenv("XDG_CONFIG_HOME", run.path("config").c_str(), 1);
    std::string script = kOpenWifiList;
    script += "wait 1\nshot " + run.path("wifi.png") + "\ndump " + run.path("wifi.json") + "\n";
    run.writeFile("script.txt", script);
    RunResult result = run.launch({"--host", "system", "--headless", "--data-dir", run.dataDir(), "--script",
                                   run.path("script.txt")});
    if (before) setenv("DBUS_SYSTEM_BUS_ADDRESS", before->c_str(), 1);
    else unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    rapidjson::Document tree = run.readJson("wifi.json");
    ASSERT_TRUE(tree.IsObject());
    std::vector<std::string> ssids;
    for (const Node* row : findAll(tree, "WifiItemLayer")) {
        for (const std::string& text : labelTexts(*row)) {
            if (text == "Home" || text == "Cafe") ssids.push_back(text);
        }
    }
    EXPECT_EQ(ssids, (std::vector<std::string>{"Home", "Cafe"}));
    EXPECT_EQ(run.readFile("wifi.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace e2e

#endif

// lumo-launcher --host system with a mock NetworkManager on a private bus
// standing in for the system bus: the Wi-Fi list shows its networks.

#ifdef LUMO_E2E_HAVE_MOCK_NM

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/PrivateSystemTree.h"
#include "tests/app_e2e/TreeQuery.h"
#include "tests/host_linux_wifi/MockNetworkManager.h"

namespace e2e {
namespace {

// Home (no update offer here), the wheel turned from live TV to settings,
// OK on settings and on its first tile, Wi-Fi.
const std::string kOpenWifiList =
    "wait 4\nkey down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\n"
    "key ok\nwait 1\nkey ok\nwait 1\n";

// The mock is populated before launch, and the expected order puts the network of strength 80
// ahead of the one of strength 50.
TEST(SystemWifiE2eTest, TheWifiListShowsNetworkManagersNetworks) {
    MockNetworkManager nm;
    ASSERT_TRUE(nm.ok()) << nm.error();
    const std::string device = nm.addWifiDevice("wlan0");
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addAccessPoint(device, "ap2", "Cafe", 50, MockNetworkManager::kOpen);
    nm.addWifiConnection(device, "home", "Home");
    // Checked again because the calls since the first check may have failed too; a half-built mock
    // would otherwise look like a launcher error.
    ASSERT_TRUE(nm.ok()) << nm.error();

    LauncherRun run;
    PrivateSystemTree machine(run);
    machine.setSystemBus(nm.address());
    RunResult result = machine.launch(kOpenWifiList + "wait 1\nshot " + run.path("wifi.png") + "\ndump " +
                                      run.path("wifi.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    rapidjson::Document tree = run.readJson("wifi.json");
    ASSERT_TRUE(tree.IsObject());
    std::vector<std::string> ssids;
    for (const Node* row : findAll(tree, "WifiItemLayer")) {
        for (const std::string& text : labelTexts(*row)) {
            // A row may carry other labels, so only the two known names are kept; a network listed
            // twice would still add a second entry and fail the comparison.
            if (text == "Home" || text == "Cafe") ssids.push_back(text);
        }
    }
    EXPECT_EQ(ssids, (std::vector<std::string>{"Home", "Cafe"}));
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(run.readFile("wifi.png").substr(1, 3), "PNG");
}

// The whole tree's sprite images and label texts, for looking things up.
void collect(const Node& node, std::vector<std::string>& images, std::vector<std::string>& texts,
             std::vector<std::string>& hiddenTypes, bool shown = true) {
    // Visibility is inherited: a node under a hidden parent counts as hidden whatever its own flag
    // says, and a node without the flag counts as visible.
    shown = shown && (!node.HasMember("visible") || node["visible"].GetBool());
    if (node.HasMember("image") && node["image"].IsString() && shown) images.push_back(node["image"].GetString());
    if (node.HasMember("text") && node["text"].IsString() && shown) texts.push_back(node["text"].GetString());
    // Descendants of a hidden node land here as well, not just the node that carries the flag.
    if (!shown && node.HasMember("type")) hiddenTypes.push_back(node["type"].GetString());
    if (node.HasMember("children")) {
        for (const Node& child : node["children"].GetArray()) collect(child, images, texts, hiddenTypes, shown);
    }
}

// One machine without usable Wi-Fi, and what the viewer should be told about it.
struct NoWifiCase {
    const char* name;
    bool withNetworkManager;
    bool wired;
    const char* note;        // the text instead of the switch
    // nullptr skips the status bar check for that case.
    const char* statusIcon;  // the status bar's network icon
};

class SystemNoWifiE2eTest : public ::testing::TestWithParam<NoWifiCase> {};

TEST_P(SystemNoWifiE2eTest, TheWifiScreenSaysWhyThereIsNoSwitch) {
    const NoWifiCase& c = GetParam();
    MockNetworkManager nm(c.withNetworkManager);
    ASSERT_TRUE(nm.ok()) << nm.error();
    if (c.wired) nm.addWiredPrimaryConnection();
    ASSERT_TRUE(nm.ok()) << nm.error();

    LauncherRun run;
    PrivateSystemTree machine(run);
    machine.setSystemBus(nm.address());
    machine.setLocale("zh_CN.UTF-8");  // the viewer reads Chinese
    // The script waits and dumps home first, so substr(7) drops the seven characters of the
    // leading "wait 4" line from the shared steps. The extra OK after them presses the switch row
    // once the Wi-Fi screen is open.
    RunResult result =
        machine.launch("wait 4\ndump " + run.path("home.json") + "\n" + kOpenWifiList.substr(7) +
                       "key ok\nwait 1\nshot " + run.path("wifi.png") + "\ndump " + run.path("wifi.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;

    rapidjson::Document wifi = run.readJson("wifi.json");
    ASSERT_TRUE(wifi.IsObject());
    const Node* screen = findFirst(wifi, "WifiMainLayer");
    ASSERT_NE(screen, nullptr);
    std::vector<std::string> images, texts, hidden;
    collect(*screen, images, texts, hidden);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.note), texts.end()) << ::testing::PrintToString(texts);
    // The switch must be in the dump but not shown; a screen that lacked the node altogether would
    // fail here too.
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "ToggleSwitch"), hidden.end()) << "the switch is still shown";
    // OK on the switch row asked nothing of the host.
    EXPECT_EQ(run.readFile("requests.jsonl").find("openWifi"), std::string::npos);
    // The log is searched as plain text, so either method name anywhere in it fails the test.
    EXPECT_EQ(run.readFile("requests.jsonl").find("closeWifi"), std::string::npos);

    if (c.statusIcon) {
        rapidjson::Document home = run.readJson("home.json");
        const Node* bar = findFirst(home, "MainStatusBarLayer");
        ASSERT_NE(bar, nullptr);
        std::vector<std::string> barImages, barTexts, barHidden;
        collect(*bar, barImages, barTexts, barHidden);
        // The search compares by content, since the vector holds strings, and ignores hidden
        // sprites because collect leaves them out of the images.
        EXPECT_NE(std::find(barImages.begin(), barImages.end(), c.statusIcon), barImages.end())
            << ::testing::PrintToString(barImages);
    }
}

// The name field becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. The first case has a bus with no NetworkManager; the second has one with a wired
// connection and no Wi-Fi device added.
INSTANTIATE_TEST_SUITE_P(NoWifi, SystemNoWifiE2eTest,
                         ::testing::Values(NoWifiCase{"NoNetworkManager", false, false,
                                                      "网络服务未运行，无法设置无线网络", nullptr},
                                           NoWifiCase{"WiredNoWifiDevice", true, true, "未找到无线网卡", "wifi_0.png"}),
                         [](const ::testing::TestParamInfo<NoWifiCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace e2e

#endif

// The system host's Wi-Fi against a mock NetworkManager, as the launcher
// sees it: its requests through PlatformInterface, its records from the
// replies, and the messages the Wi-Fi sends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "host/linux/wifi/NmSnapshot.h"
#include "tests/host_linux_wifi/WifiHarness.h"
#include "tests/support/EventCapture.h"

namespace {

using ::testing::ElementsAre;

constexpr const char* kManagerIface = "org.freedesktop.NetworkManager";
// The join is taken up but not activated: the test drives the device's states.
constexpr const char* kSaveWithoutActivating =
    "ret = (objects['/org/freedesktop/NetworkManager/Settings'].SettingsAddConnection(args[0]), "
    "dbus.ObjectPath('/'))";

// Global because keepLine() is a plain function without state of its own; the test that uses it
// clears the list first.
std::vector<std::string> logLines;
void keepLine(engine::LogLevel, const std::string& line) { logLines.push_back(line); }

// Tests put the first scene on nm, call start(), and then act as the launcher and compare what it
// is told.
class NetworkManagerWifiTest : public WifiHarness {};

// A row holds name, level, state, lock and saved flag. Strengths 80, 50, 40 and 20 give levels 2,
// 1, 1 and 0, and the rows come strongest first. Cafe is seen at 50 and at 10 but listed once,
// with the level of the stronger.
TEST_F(NetworkManagerWifiTest, TheListShowsEachNetworkOnceWithLevelLockAndSavedState) {
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addAccessPoint(device, "ap2", "Cafe", 50, MockNetworkManager::kOpen);
    nm.addAccessPoint(device, "ap3", "Cafe", 10, MockNetworkManager::kOpen);  // the same network, weaker
    nm.addAccessPoint(device, "ap4", "Office", 20, MockNetworkManager::kEap);
    nm.makeWep(nm.addAccessPoint(device, "ap5", "Garage", 40, MockNetworkManager::kWpaPsk));
    nm.addAccessPoint(device, "ap6", "", 90, MockNetworkManager::kWpaPsk);  // hidden: not listed
    nm.addWifiConnection(device, "home", "Home");
    // Errors stay set in the mock, so this single check covers all the setup calls above.
    ASSERT_TRUE(nm.ok()) << nm.error();
    start();

    EXPECT_THAT(
        rows(),
        ElementsAre(Row{"Home", 2, "DISCONNECTED", true, true}, Row{"Cafe", 1, "DISCONNECTED", false, false},
                    Row{"Garage", 1, "DISCONNECTED", true, false}, Row{"Office", 0, "DISCONNECTED", true, false}));
    EXPECT_EQ(launcher()->getWifiStatus(), linux::NetworkManagerWifi::Enabled);
    EXPECT_EQ(launcher()->getWifiTitle(), "Status_NoConnect");

    // The security kind that picks the password screen's boxes.
    const std::pair<const char*, int> kinds[] = {{"Home", 2}, {"Cafe", 0}, {"Garage", 1}, {"Office", 3}};
    // The kinds are 0 for open, 1 for WEP, 2 for a WPA passphrase and 3 for enterprise. Garage was
    // made as a WPA network first and shows 1 only because makeWep() cleared its flags.
    for (const auto& [ssid, kind] : kinds) {
        WifiDetailData* detail = launcher()->getAccessPointBySSID(ssid);
        EXPECT_EQ(detail->getSubSecurity(), kind) << ssid;
        EXPECT_EQ(detail->getSubTitle(), ssid);
        EXPECT_EQ(detail->getSubIp(), "0.0.0.0") << "not joined";
        // The launcher hands over the detail object, so the test deletes it.
        delete detail;
    }
    // An unknown name gives an object with kind -1 and no title, not a null pointer.
    WifiDetailData* missing = launcher()->getAccessPointBySSID("Nowhere");
    EXPECT_EQ(missing->getSubSecurity(), -1);
    EXPECT_EQ(missing->getSubTitle(), "");
    delete missing;
}

TEST_F(NetworkManagerWifiTest, TrackingScansAtOnceAndSendsEveryChangeUntilItStops) {
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    start();
    EXPECT_TRUE(sent("getAccessPoints").empty()) << "nothing is sent while the list is not tracked";

    // Tracking is what the launcher turns on while it shows the list; it causes a scan straight
    // away instead of after the first period.
    launcher()->sendAccessPointChange(true);
    EXPECT_EQ(nm.callCount(device, "RequestScan"), 1);
    // What is known at once, then the scan's result.
    ASSERT_EQ(sent("getAccessPoints").size(), 2u);
    for (const std::string& list : sent("getAccessPoints")) {
        EXPECT_THAT(rowsOf(list), ElementsAre(Row{"Home", 2, "DISCONNECTED", true, false}));
    }

    nm.addAccessPoint(device, "ap2", "Cafe", 90, MockNetworkManager::kOpen);
    // The new access point becomes known through a signal from the mock, so messages have to be
    // pumped until it is listed.
    ASSERT_TRUE(pumpUntil([&] { return lastListedState("Cafe") == "DISCONNECTED"; }));
    EXPECT_EQ(rowsOf(sent("getAccessPoints").back()).front().ssid, "Cafe") << "the strongest first";

    launcher()->sendAccessPointChange(false);
    // Counted after tracking has stopped, so a list sent by the stop itself would not disturb the
    // comparison.
    const size_t before = sent("getAccessPoints").size();
    nm.addAccessPoint(device, "ap3", "Late", 50, MockNetworkManager::kOpen);
    pumpAWhile();
    EXPECT_EQ(sent("getAccessPoints").size(), before);
}

TEST_F(NetworkManagerWifiTest, ATrackedListIsRescannedAndSentEveryPeriod) {
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    // A short period: the first scan comes from turning tracking on, and a second can come only
    // from the period running out.
    start(1);
    launcher()->sendAccessPointChange(true);
    ASSERT_TRUE(pumpUntil([&] { return nm.callCount(device, "RequestScan") >= 2; }));
    EXPECT_GE(sent("getAccessPoints").size(), 2u) << "the list goes out after each scan, changed or not";

    launcher()->sendAccessPointChange(false);
    // Read after the stop, as a scan may have been made just before it; from here on the number
    // must not move.
    const int scans = nm.callCount(device, "RequestScan");
    for (int i = 0; i < 5; ++i) pumpAWhile();  // longer than a period
    EXPECT_EQ(nm.callCount(device, "RequestScan"), scans);
}

// Follows a join from the request to the address. The replaced method saves the connection but
// activates nothing, so the device moves only when the test moves it and each shown step can be
// checked in turn.
TEST_F(NetworkManagerWifiTest, JoiningAWpaNetworkShowsEachStepThenConnectsAndSavesIt) {
    const std::string ap = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    const std::string older = nm.addWifiConnection(device, "home_old", "Home");
    ASSERT_TRUE(nm.ok()) << nm.error();
    nm.replaceMethod(MockNetworkManager::kManagerPath, kManagerIface, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                     kSaveWithoutActivating);
    start();
    launcher()->sendAccessPointChange(true);

    launcher()->connectSecurity("Home", nullptr, "correct horse");
    // Shown as soon as the join is asked for, before the device has reported a state.
    EXPECT_EQ(lastListedState("Home"), "CONNECTING");
    std::vector<std::string> saved = nm.savedConnections();
    ASSERT_EQ(saved.size(), 2u) << "the older connection stays until the new one works: "
                                << testing::PrintToString(saved);
    // The new connection is the one that is not the older, whichever way the mock orders them.
    const std::string made = saved[0] == older ? saved[1] : saved[0];
    EXPECT_EQ(nm.connectionSetting(made, "802-11-wireless-security", "key-mgmt"), "wpa-psk");
    EXPECT_EQ(nm.connectionSetting(made, "802-11-wireless-security", "psk"), "correct horse");

    // Made before the steps because setDeviceState() points the device at this object.
    const std::string active = nm.addActivatingConnection(device, made, ap, "0");
    const std::pair<unsigned, const char*> steps[] = {
        {linux::NmDevicePrepare, "CONNECTING"},
        {linux::NmDeviceConfig, "AUTHENTICATING"},
        {linux::NmDeviceIpConfig, "OBTAINING_IPADDR"},
    };
    unsigned previous = linux::NmDeviceDisconnected;
    // Each state is awaited before the next is set; without that, a later state could replace one
    // before it was ever listed.
    for (const auto& [state, shown] : steps) {
        nm.setDeviceState(device, state, previous, active);
        EXPECT_TRUE(pumpUntil([&] { return lastListedState("Home") == shown; })) << shown;
        previous = state;
    }
    // The address data is in place before the device is set to activated, so it can be read once
    // the join counts as complete.
    nm.addIp4Config(device, "192.168.1.23", 24, "192.168.1.1", "192.168.1.2");
    nm.setDeviceState(device, linux::NmDeviceActivated, previous, active);
    ASSERT_TRUE(pumpUntil([&] { return lastListedState("Home") == "CONNECTED"; }));
    wifi->settle();  // the older connection's removal, on the worker

    // One title for the whole join: the steps on the way send none. Strength 80 is level 2 in the
    // list and Status_RSSI_3 in the title.
    EXPECT_THAT(statuses("wifiTitleChanged"), ElementsAre("Status_RSSI_3"));
    EXPECT_THAT(nm.savedConnections(), ElementsAre(made)) << "the new credentials replace the older ones";
    EXPECT_THAT(rows(), ElementsAre(Row{"Home", 2, "CONNECTED", true, true}));
    WifiDetailData* detail = launcher()->getAccessPointBySSID("Home");
    EXPECT_EQ(detail->getSubWifiStatus(), "Status_RSSI_3");
    EXPECT_EQ(detail->getSubDetailState(), "CONNECTED");
    EXPECT_EQ(detail->getSubIp(), "192.168.1.23");
    // The mock holds a prefix length, not a mask: 24 bits become 255.255.255.0.
    EXPECT_EQ(detail->getSubMask(), "255.255.255.0");
    EXPECT_EQ(detail->getSubGateway(), "192.168.1.1");
    EXPECT_EQ(detail->getSubDnsServer(), "192.168.1.2");
    delete detail;
}

// Checks where each kind of network gets its password: WEP and WPA in the wireless security group
// under different keys, enterprise in the 802-1x group together with the identity.
TEST_F(NetworkManagerWifiTest, TheNewConnectionCarriesTheCredentialsTheNetworkNeeds) {
    nm.makeWep(nm.addAccessPoint(device, "ap1", "Garage", 80, MockNetworkManager::kWpaPsk));
    nm.addAccessPoint(device, "ap2", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addAccessPoint(device, "ap3", "Office", 80, MockNetworkManager::kEap);
    nm.replaceMethod(MockNetworkManager::kManagerPath, kManagerIface, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                     kSaveWithoutActivating);
    start();
    struct Case {
        const char* ssid;
        const char* identity;
        const char* keyMgmt;
        const char* group;  // where the password goes
        const char* key;
    };
    const Case cases[] = {
        {"Garage", nullptr, "none", "802-11-wireless-security", "wep-key0"},
        {"Home", nullptr, "wpa-psk", "802-11-wireless-security", "psk"},
        {"Office", "ann", "wpa-eap", "802-1x", "password"},
    };
    for (const Case& c : cases) {
        // A different password for each network, so a value left from an earlier join cannot pass
        // for the right one.
        const std::string password = std::string("pw-of-") + c.ssid;
        launcher()->connectSecurity(c.ssid, c.identity, password.c_str());
        // The joins are not activated, so their connections pile up; back() takes the last one
        // listed as the one just made.
        const std::vector<std::string> saved = nm.savedConnections();
        ASSERT_FALSE(saved.empty()) << c.ssid;
        EXPECT_EQ(nm.connectionSetting(saved.back(), "802-11-wireless-security", "key-mgmt"), c.keyMgmt) << c.ssid;
        EXPECT_EQ(nm.connectionSetting(saved.back(), c.group, c.key), password) << c.ssid;
        if (c.identity) EXPECT_EQ(nm.connectionSetting(saved.back(), "802-1x", "identity"), c.identity);
        EXPECT_EQ(nm.connectionSetting(saved.back(), "connection", "id"), c.ssid);
    }
}

// The launcher knows a network only by the text it was shown, so a join has to find the original
// bytes again from the repaired name.
TEST_F(NetworkManagerWifiTest, ANameThatIsNotUtf8IsShownRepairedAndJoinedWithItsOwnBytes) {
    const std::string latin1 = "Caf\xe9";  // sent by an old router in Latin-1
    // The byte e9 alone is not valid UTF-8 and is shown as U+FFFD, whose three bytes are ef bf bd.
    const std::string shown = "Caf\xef\xbf\xbd";
    nm.setSsidBytes(nm.addAccessPoint(device, "ap1", "Cafe", 80, MockNetworkManager::kWpaPsk), latin1);
    nm.replaceMethod(MockNetworkManager::kManagerPath, kManagerIface, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                     kSaveWithoutActivating);
    ASSERT_TRUE(nm.ok()) << nm.error();
    start();
    EXPECT_THAT(rows(), ElementsAre(Row{shown, 2, "DISCONNECTED", true, false}));

    launcher()->connectSecurity(shown.c_str(), nullptr, "pw");
    ASSERT_EQ(nm.savedConnections().size(), 1u);
    // Compared as bytes: a connection saved under the repaired name would look for a network that
    // does not exist.
    EXPECT_EQ(nm.connectionSsid(nm.savedConnections()[0]), latin1);
    EXPECT_THAT(rows(), ElementsAre(Row{shown, 2, "CONNECTING", true, true}));
}

TEST_F(NetworkManagerWifiTest, AWrongPassphraseFailsAndLeavesTheNetworkUnsaved) {
    const std::string ap = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.replaceMethod(MockNetworkManager::kManagerPath, kManagerIface, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                     kSaveWithoutActivating);
    start();
    launcher()->sendAccessPointChange(true);
    launcher()->connectSecurity("Home", nullptr, "wrong guess");
    ASSERT_EQ(nm.savedConnections().size(), 1u);
    const std::string active = nm.addActivatingConnection(device, nm.savedConnections()[0], ap, "0");

    // A device asking for credentials still counts as authenticating; the join is not given up at
    // this point.
    nm.setDeviceState(device, linux::NmDeviceNeedAuth, linux::NmDeviceConfig, active);
    EXPECT_TRUE(pumpUntil([&] { return lastListedState("Home") == "AUTHENTICATING"; }));
    // NetworkManager gives up: FAILED for a moment, then DISCONNECTED.
    nm.setDeviceState(device, linux::NmDeviceFailed, linux::NmDeviceNeedAuth, "/");
    // Sent right after FAILED, so the list has to keep showing the failed join although the device
    // itself has already moved on to disconnected.
    nm.setDeviceState(device, linux::NmDeviceDisconnected, linux::NmDeviceFailed, "/");
    ASSERT_TRUE(pumpUntil([&] { return lastListedState("Home") == "FAILED"; }));

    EXPECT_TRUE(nm.savedConnections().empty()) << "the connection made for the join is deleted";
    EXPECT_THAT(rows(), ElementsAre(Row{"Home", 2, "FAILED", true, false}));
    // The device was not connected before or after, so there is no new title to send.
    EXPECT_TRUE(statuses("wifiTitleChanged").empty());
}

TEST_F(NetworkManagerWifiTest, ARefusedJoinFailsAtOnceAndNoLogLineHoldsThePassphrase) {
    nm.addAccessPoint(device, "ap1", "Office", 80, MockNetworkManager::kEap);
    // A service whose error text quotes the secret it was given.
    nm.replaceMethod(MockNetworkManager::kManagerPath, kManagerIface, "AddAndActivateConnection", "a{sa{sv}}oo", "oo",
                     "raise dbus.exceptions.DBusException('bad secret ' + str(args[0]['802-1x']['password']), "
                     "name='org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty')");
    // The log is captured at its most talkative level, so that debug lines are searched for the
    // passphrase too.
    logLines.clear();
    engine::setLogSink(&keepLine);
    engine::setLogLevel(engine::LogLevel::Debug);
    start();
    launcher()->sendAccessPointChange(true);

    launcher()->connectSecurity("Office", "ann", "hunter2-secret");
    // Logging is put back before the checks, because a failing ASSERT leaves the function and
    // would keep keepLine() installed for later tests.
    engine::setLogLevel(engine::LogLevel::None);
    engine::setLogSink(nullptr);

    EXPECT_EQ(lastListedState("Office"), "FAILED");
    EXPECT_TRUE(nm.savedConnections().empty());
    // Without any line the loop below would pass without having checked anything. It looks for
    // "hunter2" and not the whole passphrase, so a line that quotes only the first part fails as
    // well.
    ASSERT_FALSE(logLines.empty());
    for (const std::string& line : logLines) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(NetworkManagerWifiTest, ConnectDidoziJoinsASavedOrAnOpenNetwork) {
    const std::string home = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addAccessPoint(device, "ap2", "Cafe", 50, MockNetworkManager::kOpen);
    nm.addWifiConnection(device, "home", "Home");
    start();
    launcher()->sendAccessPointChange(true);

    // Home has a saved connection, so that one is activated and no new one is added.
    launcher()->connectDidozi("Home");
    EXPECT_EQ(nm.callCount(MockNetworkManager::kManagerPath, "ActivateConnection"), 1);
    ASSERT_TRUE(pumpUntil([&] { return lastListedState("Home") == "CONNECTED"; }));

    launcher()->connectDidozi("Cafe");  // open and unsaved: joined with a new connection
    EXPECT_EQ(nm.callCount(MockNetworkManager::kManagerPath, "AddAndActivateConnection"), 1);
    // The connection for Home from the setup and the one just made for Cafe.
    EXPECT_EQ(nm.savedConnections().size(), 2u);
}

TEST_F(NetworkManagerWifiTest, ASecuredNetworkWithoutSavedCredentialsFailsAtOnce) {
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    start();
    launcher()->sendAccessPointChange(true);
    launcher()->connectDidozi("Home");
    EXPECT_EQ(lastListedState("Home"), "FAILED");
    // The failure is decided from what is already known of the network: NetworkManager is not
    // asked to join without a passphrase.
    EXPECT_EQ(nm.callCount(MockNetworkManager::kManagerPath, "AddAndActivateConnection"), 0);
}

TEST_F(NetworkManagerWifiTest, ForgettingTheJoinedNetworkDisconnectsAndUnsavesIt) {
    const std::string ap = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    // Stronger than Home on purpose: the joined network must come first in spite of its 80 against
    // 90.
    nm.addAccessPoint(device, "ap2", "Cafe", 90, MockNetworkManager::kOpen);
    const std::string connection = nm.addWifiConnection(device, "home", "Home");
    nm.addActiveConnection(device, connection, ap, "0");
    ASSERT_TRUE(nm.ok()) << nm.error();
    start();
    EXPECT_EQ(launcher()->getWifiTitle(), "Status_RSSI_3");
    EXPECT_THAT(rows(),
                ElementsAre(Row{"Home", 2, "CONNECTED", true, true}, Row{"Cafe", 2, "DISCONNECTED", false, false}))
        << "the joined network first";
    launcher()->sendAccessPointChange(true);

    // The mock still holds the connection for Home after this, so the next line shows that
    // forgetting one network leaves the other's credentials alone until it is named.
    launcher()->forget("Cafe");  // not saved: nothing to do
    launcher()->forget("Home");
    EXPECT_TRUE(nm.savedConnections().empty());
    ASSERT_TRUE(pumpUntil([&] { return lastListedState("Home") == "DISCONNECTED"; }));
    // With nothing joined, strength alone decides the order, so Cafe moves ahead. Home stays in
    // the list because its access point is still there, but is no longer marked as saved.
    EXPECT_THAT(rows(),
                ElementsAre(Row{"Cafe", 2, "DISCONNECTED", false, false}, Row{"Home", 2, "DISCONNECTED", true, false}));
    EXPECT_THAT(statuses("wifiTitleChanged"), ElementsAre("Status_NoConnect"));
}

// The switch's states are 1 for off, 2 for switching on and 3 for on. Each change sends a status
// message, and a title follows when the shown connection changes.
TEST_F(NetworkManagerWifiTest, SwitchingWifiOffAndOnReportsEachStateAndHidesTheListMeanwhile) {
    const std::string ap = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addActiveConnection(device, nm.addWifiConnection(device, "home", "Home"), ap, "0");
    start();
    launcher()->sendAccessPointChange(true);

    launcher()->closeWifi();
    EXPECT_FALSE(nm.wirelessEnabled());
    EXPECT_THAT(statuses("wifiStatusChanged"), ElementsAre("1"));
    EXPECT_THAT(statuses("wifiTitleChanged"), ElementsAre("Status_OFF"));
    EXPECT_TRUE(rowsOf(sent("getAccessPoints").back()).empty());
    EXPECT_EQ(launcher()->getWifiStatus(), 1);
    EXPECT_TRUE(rows().empty());
    // Leaves time for the mock's own notice of the change to arrive; it must not be reported as a
    // second change.
    pumpAWhile();
    EXPECT_THAT(statuses("wifiStatusChanged"), ElementsAre("1")) << "reported once";

    launcher()->openWifi();
    EXPECT_TRUE(nm.wirelessEnabled());
    // Waits for three messages: the 1 from switching off, then 2 while switching on and 3 once it
    // is on.
    ASSERT_TRUE(pumpUntil([&] { return statuses("wifiStatusChanged").size() == 3; }));
    EXPECT_THAT(statuses("wifiStatusChanged"), ElementsAre("1", "2", "3"));
    EXPECT_THAT(statuses("wifiTitleChanged"), ElementsAre("Status_OFF", "Status_RSSI_3"));
    EXPECT_EQ(lastListedState("Home"), "CONNECTED");
    EXPECT_EQ(launcher()->getWifiStatus(), 3);

    // Nothing changes this time, yet a caller waiting for an answer still gets a 3.
    launcher()->openWifi();  // already on: says so again
    EXPECT_THAT(statuses("wifiStatusChanged"), ElementsAre("1", "2", "3", "3"));
}

TEST_F(NetworkManagerWifiTest, AChangeMadeOutsideTheLauncherIsReported) {
    start();
    // Another program (a shell's nmcli, say) switches the radio off.
    GDBusConnection* other = g_dbus_connection_new_for_address_sync(
        nm.address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        other, kManagerIface, MockNetworkManager::kManagerPath, "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", kManagerIface, "WirelessEnabled", g_variant_new_boolean(FALSE)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);
    g_object_unref(other);
    // The request was not made through the launcher, so only pumping can bring the message in.
    EXPECT_TRUE(pumpUntil([&] { return statuses("wifiStatusChanged") == std::vector<std::string>{"1"}; }));
    EXPECT_THAT(statuses("wifiTitleChanged"), ElementsAre("Status_OFF"));
}

TEST_F(NetworkManagerWifiTest, WhenTheBusGoesAwayWifiShowsAsOffAndRequestsAreHarmless) {
    nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    // A period short enough for a rescan to fall due after the bus has gone.
    start(1);
    launcher()->sendAccessPointChange(true);
    nm.stopBus();
    pumpAWhile();
    EXPECT_EQ(launcher()->getWifiStatus(), 1);
    EXPECT_TRUE(rows().empty());
    // The network was listed before the bus stopped, so these requests name something that was
    // once known.
    launcher()->connectSecurity("Home", nullptr, "pw");
    launcher()->forget("Home");
    launcher()->openWifi();
    // Switching on cannot succeed without a bus, so the last status sent is off again.
    EXPECT_EQ(statuses("wifiStatusChanged").back(), "1");
    for (int i = 0; i < 5; ++i) pumpAWhile();  // a rescan falls due meanwhile
}

// A frozen mock keeps its name on the bus but answers nothing, so calls to it hang instead of
// failing. The launcher's reads must come from the last known state, and its requests must wait in
// a queue.
TEST_F(NetworkManagerWifiTest, AFrozenNetworkManagerLeavesTheLastStateShownAndNothingWaitsOnIt) {
    const std::string ap = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addAccessPoint(device, "ap2", "Cafe", 50, MockNetworkManager::kOpen);
    nm.addActiveConnection(device, nm.addWifiConnection(device, "home", "Home"), ap, "0");
    start();
    settleAfterRequests = false;  // settling would wait for the frozen calls
    nm.freeze();
    // The status bar's title (a read again each time), the list, the detail,
    // the switch and a join: each answered from memory or queued.
    for (int frame = 0; frame < 20; ++frame) {
        wifi->pump();
        EXPECT_EQ(launcher()->getWifiTitle(), "Status_RSSI_3");
        EXPECT_EQ(launcher()->getWifiStatus(), linux::NetworkManagerWifi::Enabled);
    }
    EXPECT_THAT(rows(),
                ElementsAre(Row{"Home", 2, "CONNECTED", true, true}, Row{"Cafe", 1, "DISCONNECTED", false, false}));
    WifiDetailData* detail = launcher()->getAccessPointBySSID("Home");
    EXPECT_EQ(detail->getSubDetailState(), "CONNECTED");
    delete detail;
    launcher()->sendAccessPointChange(true);
    // The first list goes out from what is already known, as the scan that was asked for cannot be
    // answered yet.
    EXPECT_THAT(rowsOf(sent("getAccessPoints").front()),
                ElementsAre(Row{"Home", 2, "CONNECTED", true, true}, Row{"Cafe", 1, "DISCONNECTED", false, false}));
    // Two requests one after the other while nothing answers; the checks at the end depend on
    // their order being kept.
    launcher()->connectDidozi("Cafe");
    launcher()->closeWifi();
    wifi->pump();
    EXPECT_TRUE(statuses("wifiStatusChanged").empty()) << "nothing is known of the switch yet";

    // Once it answers again, what was asked takes effect, in order.
    nm.thaw();
    ASSERT_TRUE(pumpUntil([&] { return statuses("wifiStatusChanged") == std::vector<std::string>{"1"}; }));
    EXPECT_FALSE(nm.wirelessEnabled());
    // The join for Cafe was asked for before switching off and still reached NetworkManager, once.
    EXPECT_EQ(nm.callCount(MockNetworkManager::kManagerPath, "AddAndActivateConnection"), 1);
}

// Uses a mock without a Wi-Fi device, so it does not take the fixture, which provides one.
TEST(NetworkManagerWiredTest, AWiredPrimaryConnectionShowsAsEthernetAndNoWifiDeviceIsSaid) {
    MockNetworkManager wired;
    ASSERT_TRUE(wired.ok()) << wired.error();
    wired.addWiredPrimaryConnection();
    ASSERT_TRUE(wired.ok()) << wired.error();
    linux::NetworkManagerWifi wifi(wired.address(), [](std::string) {});
    // Pumps up to 500 times with 10 ms between, about 5 seconds, and stops as soon as the first
    // state is known.
    for (int i = 0; i < 500 && !wifi.ready(); ++i) {
        wifi.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(wifi.ready());
    EXPECT_EQ(wifi.title(), "Status_ETHERNET");
    // "noDevice" means that NetworkManager answers but has no Wi-Fi device; without the service it
    // is "noService", as tested further down.
    EXPECT_EQ(wifi.availability(), "noDevice");
}

TEST_F(NetworkManagerWifiTest, TheLauncherHearsEachMessageAsTheEventItsScreensListenTo) {
    const std::string ap = nm.addAccessPoint(device, "ap1", "Home", 80, MockNetworkManager::kWpaPsk);
    nm.addActiveConnection(device, nm.addWifiConnection(device, "home", "Home"), ap, "0");
    std::vector<intptr_t> radio;
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> lists;
    // The event's data is the status number itself, held in the pointer, so it is cast and not
    // read through.
    EventCapture radioEvents("android.wifi.change.action",
                             [&](void* data) { radio.push_back(reinterpret_cast<intptr_t>(data)); });
    EventCapture titleEvents("android.wifi.status.action",
                             [&](void* data) { titles.emplace_back(static_cast<const char*>(data)); });
    // The list belongs to whoever receives the event: the names are copied out first and the list
    // is then given back to the launcher to delete.
    EventCapture listEvents("android.wifi.list.change.action", [&](void* data) {
        auto* list = static_cast<WifiInfoVec*>(data);
        std::vector<std::string> names;
        for (WifiInfo* info : list->items) names.push_back(info->getSsid() + " " + info->getState());
        lists.push_back(names);
        launcher()->deleWifiInfoVec(list);
    });
    // Set ahead of start(), so that messages go on to the launcher and come out as its events from
    // the beginning.
    deliverToLauncher = true;
    start();
    launcher()->sendAccessPointChange(true);
    launcher()->closeWifi();
    launcher()->openWifi();
    ASSERT_TRUE(pumpUntil([&] { return radio.size() == 3; }));

    EXPECT_THAT(radio, ElementsAre(1, 2, 3));
    EXPECT_THAT(titles, ElementsAre("Status_OFF", "Status_RSSI_3"));
    // Guards the checks below: front(), back() and begin() + 1 need lists to be there. At least
    // three are expected: when tracking starts, when Wi-Fi goes off and when it is back.
    ASSERT_GE(lists.size(), 3u);
    EXPECT_THAT(lists.front(), ElementsAre("Home CONNECTED"));
    EXPECT_TRUE(std::any_of(lists.begin() + 1, lists.end(), [](const auto& l) { return l.empty(); }))
        << "off: no networks";
    EXPECT_THAT(lists.back(), ElementsAre("Home CONNECTED"));
}

// ---- without NetworkManager ----

class NoNetworkManagerTest : public ::testing::TestWithParam<bool> {};

// Runs twice: on a bus where nobody owns NetworkManager's name, and with an address that has no
// socket behind it. Both must look the same to the launcher.
TEST_P(NoNetworkManagerTest, WifiShowsAsOffAndEveryRequestIsHarmless) {
    MockNetworkManager busOnly(false);
    ASSERT_TRUE(busOnly.ok()) << busOnly.error();
    const std::string address = GetParam() ? busOnly.address() : "unix:path=/nonexistent/lumo-bus";
    // Declared before wifi, so it is destroyed after it: the callback holds a reference to this
    // list.
    std::vector<std::string> sentMessages;
    linux::NetworkManagerWifi wifi(address, [&](std::string json) { sentMessages.push_back(json); });

    EXPECT_EQ(wifi.status(), linux::NetworkManagerWifi::Disabled);
    EXPECT_EQ(wifi.title(), "Status_OFF");
    // The replies keep their usual shape with nothing in them, so a reader needs no special case.
    EXPECT_EQ(wifi.accessPointsReply(), R"({"data":{"list":[]}})");
    EXPECT_EQ(wifi.detailReply("Home"), R"({"data":{}})");
    wifi.setTracking(true);
    wifi.connectKnown("Home");
    const std::string password = "secret";
    wifi.connectWithCredentials("Home", nullptr, &password);
    wifi.forget("Home");
    wifi.open();
    // Requests are carried out on a worker; this waits until they are done, so the last message is
    // the answer to open().
    wifi.settle();
    EXPECT_EQ(sentMessages.back(), R"({"module":"wifi","action":"wifiStatusChanged","data":{"status":1}})")
        << "switching on fails: still off";
    EXPECT_EQ(wifi.availability(), "noService");
}

// The names tell the two runs apart in the test's output: EmptyBus for true, NoBus for false.
INSTANTIATE_TEST_SUITE_P(BusOrNone, NoNetworkManagerTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "EmptyBus" : "NoBus"; });

// ---- security kinds ----

TEST(WifiSecurityKind, FollowsTheAccessPointFlags) {
    struct Case {
        unsigned flags, wpa, rsn;
        int kind;
    };
    // 0x108 contains the PSK bit 0x100 and 0x208 the 802.1X bit 0x200, the same bits as the mock's
    // kWpaPsk and kEap. The first number alone tells WEP from open when the other two are 0. The
    // last row offers both kinds, and enterprise wins.
    const Case cases[] = {
        {0, 0, 0, linux::SecurityOpen},        {1, 0, 0, linux::SecurityWep},
        {1, 0x108, 0, linux::SecurityWpa},  // WPA1 PSK
        {1, 0, 0x108, linux::SecurityWpa},  // WPA2 PSK
        {1, 0, 0x400, linux::SecurityWpa},  // WPA3 SAE
        {1, 0, 0x208, linux::SecurityEap},  // WPA2 enterprise
        {1, 0x108, 0x208, linux::SecurityEap},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linux::securityKindOf(c.flags, c.wpa, c.rsn), c.kind) << c.flags << " " << c.wpa << " " << c.rsn;
    }
}

}  // namespace

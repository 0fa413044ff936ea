// The Wi-Fi list: rows built from a scan, the switch row, the host's state
// changes, and who frees the scans.

#include "tests/classes_wifi/WifiFixture.h"

#include "Classes/settings/WifiItemLayer.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/ToggleSwitch.h"

namespace {

class WifiListTest : public WifiFixture {};

TEST_F(WifiListTest, RowsFollowTheScanTopDown) {
    WifiMainLayer* screen = makeScreen(0);
    screen->updateScrollView(list(
        {{"home", 2, true, "CONNECTED", 3}, {"cafe", 0, false, "IDLE", -1}, {"office", 1, true, "AUTHENTICATING", 7}}));
    ASSERT_NE(screen->getScrollView(), nullptr);
    EXPECT_EQ(screen->getMaxIndex(), 3);
    const char* names[] = {"home", "cafe", "office"};
    for (int i = 0; i < 3; ++i) {
        WifiItemLayer* row = screen->getWifiItem(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->getWifiLabel()->getString(), names[i]);
        // Row positions are measured from the container's bottom: with three rows, row 0 is at 345
        // - 90 = 255 and row 2 at 115 - 90 = 25.
        EXPECT_FLOAT_EQ(row->getPositionY(), (3 - i) * 115.0f - 90) << i;
    }
    // The container's top is flush with the view's: row 0's lower edge at H - 440.
    const engine::Vec2 offset = screen->getScrollContentOffset();
    // The view is 575 high, room for five rows of 115. Three rows fill 345, so the container is
    // lifted by 230 to start at the top rather than the bottom.
    EXPECT_FLOAT_EQ(offset.y, 575 - 3 * 115.0f);
    EXPECT_FLOAT_EQ(screen->getScrollView()->getPositionY() + offset.y + screen->getWifiItem(0)->getPositionY(),
                    height() - 440);
}

// One network as the host reports it, with what its row must show for it.
struct RowCase {
    Network network;
    const char* signalImage;  // "" for none
    const char* caption;
    bool check;
};

TEST_F(WifiListTest, RowShowsSignalLockStateAndCheckMark) {
    // Only levels 0 to 2 have a signal image; -1 and 7 show none, yet the rest of the row still
    // works. States are matched with their case, so "connected" falls back to "Not connected", as
    // the empty state does.
    const RowCase cases[] = {
        {{"a", 0, false, "CONNECTED", 1}, "lumo_launcher_wifi_rssi_1.png", "Connected", true},
        {{"b", 1, true, "DISCONNECTED", 1}, "lumo_launcher_wifi_rssi_2.png", "Not connected", false},
        {{"c", 2, true, "FAILED", 1}, "lumo_launcher_wifi_rssi_3.png", "Failed", false},
        {{"d", 2, false, "SCANNING", 1}, "lumo_launcher_wifi_rssi_3.png", "Scanning", false},
        {{"e", 2, false, "CONNECTING", 1}, "lumo_launcher_wifi_rssi_3.png", "Connecting", false},
        {{"f", 2, false, "OBTAINING_IPADDR", 1}, "lumo_launcher_wifi_rssi_3.png", "Getting address", false},
        {{"g", 2, false, "AUTHENTICATING", 1}, "lumo_launcher_wifi_rssi_3.png", "Authenticating", false},
        {{"h", 2, false, "IDLE", 1}, "lumo_launcher_wifi_rssi_3.png", "Not connected", false},
        {{"i", 2, false, "connected", 1}, "lumo_launcher_wifi_rssi_3.png", "Not connected", false},
        {{"j", -1, true, "", 1}, "", "Not connected", false},
        {{"k", 7, true, "CONNECTED", 1}, "", "Connected", true},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.network.ssid);
        WifiItemLayer* row = WifiItemLayer::create();
        row->showView(c.network.level, c.network.ssid, c.network.lock, c.network.state);
        EXPECT_EQ(row->getWifiSprite()->getFileName(), c.signalImage);
        EXPECT_EQ(row->getConnectLabel()->getString(), c.caption);
        EXPECT_EQ(row->getSelectSprite()->isVisible(), c.check);
        EXPECT_EQ(row->getLockSprite()->isVisible(), c.network.lock);
        EXPECT_EQ(row->getWifiLabel()->getString(), c.network.ssid);

        // The signal icon moves right of the check mark when it shows.
        const float signalX = c.check ? 55 + kCheckWidth / 2.0f + 25 : 55;
        EXPECT_FLOAT_EQ(row->getWifiSprite()->getPositionX(), signalX);
        // Without an image the icon has no width, so the name starts 25 right of the icon's
        // position: at 80 for network "j", which has no check mark.
        const float signalHalf = c.signalImage[0] ? kSignalWidth / 2.0f : 0;
        EXPECT_FLOAT_EQ(row->getWifiLabel()->getPositionX(), signalX + signalHalf + 25);
        // Right side: arrow, then the caption right-aligned, then the lock.
        EXPECT_FLOAT_EQ(row->getArrowSprite()->getPositionX(), 1155);
        // The caption is anchored at its right edge, so this is its position whatever its text. A
        // longer caption grows to the left and pushes the lock along, which is why the lock's
        // position subtracts the caption's width.
        const float captionRight = 1155 - kArrowWidth / 2.0f - 25;
        EXPECT_FLOAT_EQ(row->getConnectLabel()->getPositionX(), captionRight);
        EXPECT_FLOAT_EQ(row->getLockSprite()->getPositionX(),
                        captionRight - row->getConnectLabel()->getContentSize().width - 55);
    }
}

TEST_F(WifiListTest, TouchScrollingOnlyForMoreRowsThanFit) {
    WifiMainLayer* screen = makeScreen(5);
    EXPECT_FALSE(screen->getScrollView()->isTouchEnabled());
    // Five rows fill the view exactly, 5 * 115 = 575; the sixth makes the container 690 high, and
    // touch scrolling comes on.
    screen->updateScrollView(plainList(6));
    EXPECT_TRUE(screen->getScrollView()->isTouchEnabled());
}

// updateScrollView takes ownership of the scan it is given, whether it shows it or refuses it. The
// screen holds one scan at a time and frees it when the next replaces it or the screen itself
// goes.
TEST_F(WifiListTest, EachScanIsFreedExactlyOnce) {
    int deaths = 0;
    // Builds a scan of n records whose destruction is counted in deaths. It is a plain heap object
    // that nobody here deletes, so each count comes from the screen's own clean-up.
    auto counted = [&deaths](int n) {
        auto* l = new WifiInfoVec();
        for (int i = 0; i < n; ++i) l->items.push_back(record({"n", 1, false, "IDLE", -1}, new CountedWifi(&deaths)));
        return l;
    };
    {
        WifiMainLayer* screen = makeScreen(0);
        screen->updateScrollView(counted(2));
        EXPECT_EQ(deaths, 0);
        screen->updateScrollView(counted(3));  // the first goes
        EXPECT_EQ(deaths, 2);
        // Null is not an empty scan: the three networks held now stay as they are.
        screen->updateScrollView(nullptr);  // nothing happens
        EXPECT_EQ(deaths, 2);
        screen->getControlSwitch()->setOn(false);
        screen->updateScrollView(counted(4));  // refused while off
        // The refused scan's four records are freed at once, 2 + 4 = 6, while the three held
        // before stay on show.
        EXPECT_EQ(deaths, 6);
        EXPECT_EQ(screen->getMaxIndex(), 3);
        screen->removeFromParent();
        // References waiting in the autorelease pool could keep the screen alive after its
        // removal; draining the pool lets it go before the last count is read.
        engine::AutoreleasePool::current().drain();
    }
    // Two from the replaced scan, four from the refused one and three from the scan held to the
    // end.
    EXPECT_EQ(deaths, 9);  // the held scan went with the screen
}

TEST_F(WifiListTest, SwitchRowTogglesWifiThroughTheHost) {
    WifiMainLayer* screen = makeScreen(3);
    // Walks into the list and back first, so the switch is tested after the focus has really moved
    // and not just in its starting state.
    screen->downArrowOper();
    screen->downArrowOper();
    settle();
    screen->upArrowOper();
    screen->upArrowOper();  // back on the switch row
    settle();
    ASSERT_EQ(screen->getCurIndex(), 0);

    screen->enterArrowOper();  // off: the list goes at once
    EXPECT_FALSE(screen->getControlSwitch()->isOn());
    EXPECT_EQ(host_.requestsFor("wifi", "closeWifi").size(), 1u);
    EXPECT_EQ(screen->getScrollView(), nullptr);
    EXPECT_EQ(screen->getMaxIndex(), 0);
    // Up and Down do nothing without a list.
    screen->downArrowOper();
    EXPECT_EQ(screen->getCurIndex(), 0);

    screen->enterArrowOper();  // on: the list comes with the host's events
    EXPECT_TRUE(screen->getControlSwitch()->isOn());
    EXPECT_EQ(host_.requestsFor("wifi", "openWifi").size(), 1u);
    EXPECT_EQ(screen->getScrollView(), nullptr);
    // Switching on only sends openWifi. The scan is fetched later, when the host reports the new
    // state through wifiChange.
    EXPECT_TRUE(host_.requestsFor("wifi", "getAccessPoints").empty());
}

// A getAccessPoints answer with two networks. They differ in name, so a test can tell that the
// second entry became row 1.
constexpr const char* kTwoPoints =
    R"({"data":{"list":[{"ssid":"a","level":1,"state":"IDLE","lock":true,"networkId":-1},)"
    R"({"ssid":"b","level":2,"state":"CONNECTED","lock":false,"networkId":4}]}})";

TEST_F(WifiListTest, HostStateChangesSwitchAndFetchTheScan) {
    host_.reply("wifi", "getAccessPoints", kTwoPoints);
    WifiMainLayer* screen = makeScreen(0);

    // makeScreen leaves the switch on, so an "on" code changes nothing and must not cost a scan.
    screen->wifiChange(3);  // already on: nothing asked
    EXPECT_TRUE(host_.requestsFor("wifi", "getAccessPoints").empty());

    screen->wifiChange(1);
    EXPECT_FALSE(screen->getControlSwitch()->isOn());
    // The step from off to on is what triggers the fetch, exactly one. The reply is handled within
    // the call, so the rows can be checked straight away.
    screen->wifiChange(2);
    EXPECT_TRUE(screen->getControlSwitch()->isOn());
    EXPECT_EQ(host_.requestsFor("wifi", "getAccessPoints").size(), 1u);
    ASSERT_EQ(screen->getMaxIndex(), 2);
    EXPECT_EQ(screen->getWifiItem(1)->getWifiLabel()->getString(), "b");

    // Off with a network focused: the list goes and the focus returns to the switch.
    screen->downArrowOper();
    screen->downArrowOper();
    settle();
    // Code 0 switches off just as 1 does above; this time a list and a focused network have to be
    // cleared as well.
    screen->wifiChange(0);
    settle();
    EXPECT_EQ(screen->getScrollView(), nullptr);
    EXPECT_EQ(screen->getCurIndex(), 0);
    EXPECT_FLOAT_EQ(screen->getFocusSprite()->getPositionY(), height() - 235);
}

TEST_F(WifiListTest, ControlSwitchFollowsTheHostStatus) {
    struct Case {
        int status;
        bool on;
        // How many getAccessPoints requests the call makes: one for the "on" codes 2 and 3, none
        // for the others.
        size_t scans;
    } cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 1}, {3, true, 1}, {4, false, 0}, {-1, false, 0}};
    host_.reply("wifi", "getAccessPoints", kTwoPoints);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The fake host is shared by all cases, so requests from the previous one would be counted
        // again.
        host_.requests.clear();
        WifiMainLayer* screen = makeScreen(0);
        // Starting from off makes codes 2 and 3 a real change, so both turn the switch on and
        // fetch the list.
        screen->getControlSwitch()->setOn(false);  // out-of-range codes leave it as it is
        screen->updateControlSwitch(c.status);
        EXPECT_EQ(screen->getControlSwitch()->isOn(), c.on);
        EXPECT_EQ(host_.requestsFor("wifi", "getAccessPoints").size(), c.scans);
        EXPECT_EQ(screen->getMaxIndex(), c.scans ? 2 : 0);
        screen->removeFromParent();
    }
}

}  // namespace

// The Wi-Fi list's focus: the highlight through the five visible slots,
// scrolling past them, and keeping the focus across a new scan.

#include "tests/classes_wifi/WifiFixture.h"

#include "Classes/settings/WifiItemLayer.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ScrollView.h"

#include <cmath>

#include "engine/core/Label.h"

namespace {

class WifiFocusTest : public WifiFixture {
protected:
    float highlightY(WifiMainLayer* screen) const { return screen->getFocusSprite()->getPositionY(); }
    float containerY(WifiMainLayer* screen) const { return screen->getScrollView()->getContainer()->getPositionY(); }
    void press(WifiMainLayer* screen, bool down, int times = 1) {
        for (int i = 0; i < times; ++i) {
            if (down)
                screen->downArrowOper();
            else
                screen->upArrowOper();
            settle();
        }
    }
    // Centre of visible slot s (0 = top).
    float slotCentre(int s) const { return height() - 440 - 115 * s + 45; }
    // The network under the highlight as the viewer sees it: the row whose
    // centre, where the container is drawn now, is the highlight's centre.
    std::string highlightedSsid(WifiMainLayer* screen) const {
        const float y = highlightY(screen);
        for (int i = 0; i < screen->getMaxIndex(); ++i) {
            WifiItemLayer* row = screen->getWifiItem(i);
            const float centre =
                screen->getScrollView()->getPositionY() + containerY(screen) + row->getPositionY() + 45;
            if (std::abs(centre - y) < 0.5f) return row->getWifiLabel()->getString();
        }
        return "<no row>";
    }
    // The network OK asks the host about.
    std::string okSsid(WifiMainLayer* screen) {
        host_.requests.clear();
        screen->enterArrowOper();
        const auto asked = host_.requestsFor("wifi", "getAccessPointBySSID");
        return asked.empty() ? "<none>" : member(asked.front(), "ssid");
    }
    static WifiInfoVec* namedList(const std::vector<std::string>& names) {
        std::vector<Network> networks;
        for (const std::string& n : names) networks.push_back({n, 2, true, "IDLE", -1});
        return list(networks);
    }
};

TEST_F(WifiFocusTest, DownWalksTheSlotsThenScrollsAndUpComesBack) {
    WifiMainLayer* screen = makeScreen(7);
    const float start = containerY(screen);
    EXPECT_FLOAT_EQ(highlightY(screen), height() - 235);

    for (int s = 0; s < 5; ++s) {
        press(screen, true);
        EXPECT_EQ(screen->getCurIndex(), s + 1);
        EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(s)) << s;
        EXPECT_FLOAT_EQ(containerY(screen), start);
    }
    press(screen, true);  // row 5: the list moves, the highlight stays
    EXPECT_EQ(screen->getCurIndex(), 6);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(4));
    EXPECT_FLOAT_EQ(containerY(screen), start + 115);
    press(screen, true);
    EXPECT_FLOAT_EQ(containerY(screen), start + 230);
    press(screen, true);  // past the last row: nothing
    EXPECT_EQ(screen->getCurIndex(), 7);
    EXPECT_FLOAT_EQ(containerY(screen), start + 230);

    press(screen, false, 4);  // up to the top slot, no scrolling
    EXPECT_EQ(screen->getCurIndex(), 3);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(0));
    EXPECT_FLOAT_EQ(containerY(screen), start + 230);
    press(screen, false);  // now the list moves back down
    EXPECT_EQ(screen->getCurIndex(), 2);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(0));
    EXPECT_FLOAT_EQ(containerY(screen), start + 115);
    EXPECT_FLOAT_EQ(screen->getScrollContentOffset().y, start + 115);

    press(screen, false, 2);  // onto the switch row
    EXPECT_EQ(screen->getCurIndex(), 0);
    EXPECT_FLOAT_EQ(highlightY(screen), height() - 235);
    press(screen, false);
    EXPECT_EQ(screen->getCurIndex(), 0);
}

TEST_F(WifiFocusTest, NewScanKeepsTheFocusedRow) {
    WifiMainLayer* screen = makeScreen(4);
    press(screen, true, 3);
    screen->updateScrollView(plainList(6));
    settle();
    EXPECT_EQ(screen->getCurIndex(), 3);
    EXPECT_EQ(screen->getMaxIndex(), 6);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(2));
}

TEST_F(WifiFocusTest, NewScanWithTheFocusBelowTheSlotsScrollsOneRow) {
    WifiMainLayer* screen = makeScreen(7);
    press(screen, true, 6);  // row 5, list scrolled by one
    screen->updateScrollView(plainList(7));
    settle();
    // A rebuild starts at the top and then scrolls by one row.
    EXPECT_EQ(screen->getCurIndex(), 6);
    EXPECT_FLOAT_EQ(containerY(screen), 575 - 7 * 115 + 115);
    EXPECT_FLOAT_EQ(screen->getScrollContentOffset().y, 575 - 7 * 115 + 115);
}

// The box rescans every few seconds while the list is open; the order of
// the networks may change (signal strength) and networks come and go.
struct RescanCase {
    const char* name;
    std::vector<std::string> scan;
    const char* focused;  // the network the highlight must be on afterwards
    int slot;             // and the visible slot it is in
};

TEST_F(WifiFocusTest, RescanKeepsTheHighlightAndOkOnTheFocusedNetwork) {
    std::vector<std::string> before;
    for (int i = 0; i < 12; ++i) before.push_back("net" + std::to_string(i));
    std::vector<std::string> reversed(before.rbegin(), before.rend());
    std::vector<std::string> gone = before;
    gone.erase(gone.begin() + 7);  // net7, the focused one, left
    const RescanCase cases[] = {
        {"same order", before, "net7", 4},
        {"reversed", reversed, "net7", 4},
        // Moved to the top: the list cannot scroll above its first row.
        {"to the top", {"net7", "net0", "net1", "net2", "net3", "net4", "net5", "net6"}, "net7", 0},
        // Moved near the end of a short list.
        {"short list", {"net0", "net1", "net7"}, "net7", 2},
        // The focused network left: the focus keeps its row number.
        {"focused one gone", gone, "net8", 4},
        {"shorter than the focus", {"a", "b"}, "b", 1},
    };
    for (const RescanCase& c : cases) {
        SCOPED_TRACE(c.name);
        WifiMainLayer* screen = makeScreen(0);
        screen->updateScrollView(namedList(before));
        press(screen, true, 8);  // eight rows down: net7, in the bottom slot
        ASSERT_EQ(highlightedSsid(screen), "net7");

        screen->updateScrollView(namedList(c.scan));
        settle();
        EXPECT_EQ(highlightedSsid(screen), c.focused);
        EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(c.slot));
        EXPECT_EQ(okSsid(screen), c.focused);
        // The keys go on from there: Up moves to the network above it.
        if (WifiLoginLayer* login = screen->getWifiLoginLayer()) {
            screen->removeChild(login, true);
            screen->setWifiLoginLayer(nullptr);
        }
        press(screen, false);
        const int row = screen->getCurIndex() - 1;
        EXPECT_EQ(highlightedSsid(screen), row >= 0 ? c.scan[static_cast<size_t>(row)] : "<no row>");
        scene_->removeChild(screen, true);
    }
}

TEST_F(WifiFocusTest, ShorterScanBringsTheFocusBackIntoRange) {
    WifiMainLayer* screen = makeScreen(5);
    press(screen, true, 5);
    screen->updateScrollView(plainList(2));
    settle();
    EXPECT_EQ(screen->getCurIndex(), 2);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(1));
    screen->updateScrollView(plainList(0));
    settle();
    EXPECT_EQ(screen->getCurIndex(), 0);
    EXPECT_FLOAT_EQ(highlightY(screen), height() - 235);
    press(screen, true);
    EXPECT_EQ(screen->getCurIndex(), 0);
}

}  // namespace

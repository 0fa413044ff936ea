// The Wi-Fi list's focus: the highlight through the five visible slots,
// scrolling past them, and keeping the focus across a new scan.

#include "WifiFixture.h"

#include "engine/core/NineSliceSprite.h"
#include "engine/core/ScrollView.h"
#include "settings/WifiItemLayer.h"

namespace {

class WifiFocusTest : public WifiFixture {
protected:
    float highlightY(WifiMainLayer* screen) const { return screen->getFocusSprite()->getPositionY(); }
    float containerY(WifiMainLayer* screen) const {
        return screen->getScrollView()->getContainer()->getPositionY();
    }
    void press(WifiMainLayer* screen, bool down, int times = 1) {
        for (int i = 0; i < times; ++i) {
            if (down) screen->downArrowOper();
            else screen->upArrowOper();
            settle();
        }
    }
    // Centre of visible slot s (0 = top).
    float slotCentre(int s) const { return height() - 440 - 115 * s + 45; }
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
    press(screen, true);   // row 5: the list moves, the highlight stays
    EXPECT_EQ(screen->getCurIndex(), 6);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(4));
    EXPECT_FLOAT_EQ(containerY(screen), start + 115);
    press(screen, true);
    EXPECT_FLOAT_EQ(containerY(screen), start + 230);
    press(screen, true);   // past the last row: nothing
    EXPECT_EQ(screen->getCurIndex(), 7);
    EXPECT_FLOAT_EQ(containerY(screen), start + 230);

    press(screen, false, 4);   // up to the top slot, no scrolling
    EXPECT_EQ(screen->getCurIndex(), 3);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(0));
    EXPECT_FLOAT_EQ(containerY(screen), start + 230);
    press(screen, false);   // now the list moves back down
    EXPECT_EQ(screen->getCurIndex(), 2);
    EXPECT_FLOAT_EQ(highlightY(screen), slotCentre(0));
    EXPECT_FLOAT_EQ(containerY(screen), start + 115);
    EXPECT_FLOAT_EQ(screen->getScrollContentOffset().y, start + 115);

    press(screen, false, 2);   // onto the switch row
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
    press(screen, true, 6);   // row 5, list scrolled by one
    screen->updateScrollView(plainList(7));
    settle();
    // A rebuild starts at the top and then scrolls by one row.
    EXPECT_EQ(screen->getCurIndex(), 6);
    EXPECT_FLOAT_EQ(containerY(screen), 575 - 7 * 115 + 115);
    EXPECT_FLOAT_EQ(screen->getScrollContentOffset().y, 575 - 7 * 115 + 115);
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

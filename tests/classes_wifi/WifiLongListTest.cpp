// A long Wi-Fi list builds only the rows near the view, and a rescan shows
// itself on the rows that are there.

#include "tests/classes_wifi/WifiFixture.h"

#include <set>

#include "Classes/settings/WifiItemLayer.h"
#include "engine/core/Label.h"
#include "engine/core/ScrollView.h"

namespace {

class WifiLongListTest : public WifiFixture {
protected:
    // The rows in the container, each checked to show the network of its row.
    static std::set<int> builtRows(WifiMainLayer* screen) {
        std::set<int> rows;
        for (engine::Node* child : screen->getScrollView()->getContainer()->getChildren()) {
            auto* row = dynamic_cast<WifiItemLayer*>(child);
            if (!row) continue;
            rows.insert(row->getTag());
            EXPECT_EQ(screen->getWifiItem(row->getTag()), row);
            EXPECT_EQ(row->getWifiLabel()->getString(), "net" + std::to_string(row->getTag()));
            EXPECT_FLOAT_EQ(row->getPositionY(), (screen->getMaxIndex() - row->getTag()) * 115.0f - 90);
        }
        return rows;
    }
};

TEST_F(WifiLongListTest, OnlyRowsWithinAPageOfTheViewAreBuiltWhereverTheFocusGoes) {
    WifiMainLayer* screen = makeScreen(500);
    EXPECT_EQ(builtRows(screen), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Down through the list and back: the focused row and its neighbours are
    // always built, and no more than three pages are.
    for (int step = 0; step < 60; ++step) {
        screen->downArrowOper();
        settle();
        const std::set<int> rows = builtRows(screen);
        EXPECT_LE(rows.size(), 15u);
        EXPECT_TRUE(rows.count(screen->getCurIndex() - 1)) << step;
        EXPECT_TRUE(rows.count(screen->getCurIndex())) << step;
    }
    EXPECT_EQ(screen->getCurIndex(), 60);
    for (int step = 0; step < 59; ++step) {
        screen->upArrowOper();
        settle();
        const std::set<int> rows = builtRows(screen);
        EXPECT_LE(rows.size(), 15u);
        if (screen->getCurIndex() >= 2) {
            EXPECT_TRUE(rows.count(screen->getCurIndex() - 2)) << step;
        }
    }
    EXPECT_EQ(screen->getCurIndex(), 1);
    EXPECT_EQ(builtRows(screen).count(0), 1u);
}

TEST_F(WifiLongListTest, ADragBuildsTheRowsItBringsIntoView) {
    WifiMainLayer* screen = makeScreen(200);
    engine::ScrollView* view = screen->getScrollView();
    // As a drag would move it: 40 rows on.
    view->setContentOffset({0, view->getContentOffset().y + 40 * 115.0f});
    const std::set<int> rows = builtRows(screen);
    for (int i = 40; i < 45; ++i) EXPECT_TRUE(rows.count(i)) << i;
    // ... and keeps those near where the keys go on from.
    EXPECT_TRUE(rows.count(0));
    EXPECT_LE(rows.size(), 25u);
}

TEST_F(WifiLongListTest, ARescanUpdatesTheRowsInPlace) {
    WifiMainLayer* screen = makeScreen(50);
    for (int i = 0; i < 7; ++i) screen->downArrowOper();
    settle();
    engine::ScrollView* view = screen->getScrollView();
    std::vector<WifiItemLayer*> before;
    std::vector<engine::Label*> labelsBefore;
    for (int i = 0; i < 50; ++i) {
        before.push_back(screen->getWifiItem(i));
        labelsBefore.push_back(before.back() ? before.back()->getWifiLabel() : nullptr);
    }
    const float offset = view->getContentOffset().y;

    // The same networks: the same view, rows and labels, the focus kept.
    screen->updateScrollView(plainList(50));
    settle();
    EXPECT_EQ(screen->getScrollView(), view);
    EXPECT_EQ(screen->getCurIndex(), 7);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, offset);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(screen->getWifiItem(i), before[static_cast<size_t>(i)]) << i;
        if (before[static_cast<size_t>(i)]) {
            EXPECT_EQ(screen->getWifiItem(i)->getWifiLabel(), labelsBefore[static_cast<size_t>(i)]) << i;
        }
    }

    // One network renamed, one row shorter: that row shows the new name,
    // the others stay, and the rows move down with the shorter container.
    WifiInfoVec* changed = plainList(49);
    changed->items[8]->setSsid("renamed");
    screen->updateScrollView(changed);
    settle();
    EXPECT_EQ(screen->getScrollView(), view);
    ASSERT_NE(screen->getWifiItem(8), nullptr);
    EXPECT_EQ(screen->getWifiItem(8)->getWifiLabel()->getString(), "renamed");
    EXPECT_EQ(screen->getWifiItem(9)->getWifiLabel(), labelsBefore[9]);
    EXPECT_FLOAT_EQ(screen->getWifiItem(9)->getPositionY(), (49 - 9) * 115.0f - 90);
}

}  // namespace

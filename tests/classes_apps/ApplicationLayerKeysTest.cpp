/*
 * Drives an application grid through its arrow and OK methods and checks where the focus, the page
 * and the animations end up. Tests build a grid with makeGrid, set the start with placeFocus and
 * press a key; settle() then shows the final state, while step() stops in the middle of an
 * animation. Indices run along the rows of a page of two rows by six: 0 to 5 on top, 6 to 11
 * below, and 12 opens page 1. What OK sends is read back from the requests recorded by host_.
 */
#include "tests/classes_apps/GridFixture.h"

#include <cmath>
#include <utility>

#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"

namespace {
class ApplicationLayerKeysTest : public GridFixture {};

enum class Key { Left, Right, Up, Down };

// Calls the grid's methods directly, so no key event or its dispatch takes part in these tests.
void press(ApplicationLayer* grid, Key key) {
    switch (key) {
    case Key::Left: grid->leftArrowOper(); break;
    case Key::Right: grid->rightArrowOper(); break;
    case Key::Up: grid->upArrowOper(); break;
    case Key::Down: grid->downArrowOper(); break;
    }
}

const char* nameOf(Key key) {
    switch (key) {
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    }
    // Reached only by a value outside the enumerators; without it the function could end without
    // returning anything.
    return "?";
}

// The grid's size, the starting focus and the key, then the focus and page expected once the
// animations are over.
struct MoveCase {
    int apps;
    int from;
    Key key;
    int focus;
    int page;
};
}  // namespace

TEST_F(ApplicationLayerKeysTest, ArrowsMoveTheFocusAndScrollPages) {
    // Worked through: from 11, the bottom right of page 0, Right aims at 18, the bottom left of
    // page 1. With 24 apps 18 exists; with 13 it does not, so the focus goes to 12. Down from 2
    // aims at 2 + 6 = 8, which a grid of 7 lacks, so it lands on the last app, 6.
    const MoveCase cases[] = {
        // Across pages, same row; or the next page's first app when that row is empty.
        {13, 5, Key::Right, 12, 1},
        {13, 11, Key::Right, 12, 1},
        {13, 12, Key::Left, 5, 0},
        {24, 18, Key::Left, 11, 0},
        {24, 11, Key::Right, 18, 1},
        // Inside a page.
        {13, 3, Key::Right, 4, 0},
        {13, 4, Key::Left, 3, 0},
        {13, 8, Key::Up, 2, 0},
        {13, 2, Key::Down, 8, 0},
        {7, 2, Key::Down, 6, 0},  // into a short bottom row: its last app
        // Edges.
        {13, 0, Key::Left, 0, 0},
        {13, 6, Key::Left, 6, 0},
        {13, 12, Key::Right, 12, 1},  // the last app, not in the last column
        {12, 11, Key::Right, 11, 0},  // the last app of the last page
        {24, 17, Key::Right, 17, 1},  // rightmost column of the last page
        {6, 0, Key::Down, 0, 0},      // no bottom row on this page
        {13, 12, Key::Down, 12, 1},
        {13, 7, Key::Down, 7, 0},  // already in the bottom row
        {13, 2, Key::Up, 2, 0},    // already in the top row
        {0, 0, Key::Right, 0, 0},  // empty grid
        {0, 0, Key::Left, 0, 0},
        {0, 0, Key::Down, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apps << " apps, " << nameOf(c.key) << " from " << c.from);
        ApplicationLayer* grid = makeGrid(c.apps);
        placeFocus(grid, c.from);
        press(grid, c.key);
        settle();
        EXPECT_EQ(grid->getCurrentFocusIndex(), c.focus);
        EXPECT_EQ(grid->getCurrentLayerIndex(), c.page);
        // The container moves left under a fixed view, so page 1 stands at minus one width. The
        // stored offset and the container's real position are both compared, as they differ while
        // a scroll runs.
        const engine::Vec2 pageOffset(-width() * c.page, 0);
        EXPECT_EQ(grid->getCurScrollViewOffset(), pageOffset);
        EXPECT_EQ(grid->getScrollView()->getContainer()->getPosition(), pageOffset);
        // An empty grid reports focus 0 although no tile stands behind it.
        if (c.apps > 0) {
            AppItemLayer* focused = grid->getAppItemByIndex(c.focus);
            ASSERT_NE(focused, nullptr);
            EXPECT_FLOAT_EQ(focused->getScale(), 1.4f);
            EXPECT_NEAR(focused->getNameLabel()->getScale(), 0.714286, 1e-5);
        }
        // Takes this case's grid out of the scene, so that the next case steps its own grid alone.
        grid->removeFromParent();
    }
}

TEST_F(ApplicationLayerKeysTest, TheTileLosingTheFocusShrinksAndHidesItsName) {
    ApplicationLayer* grid = makeGrid(13);
    AppItemLayer* first = grid->getAppItemByIndex(0);
    ASSERT_FLOAT_EQ(first->getScale(), 1.4f);
    grid->rightArrowOper();
    // The tile shrinks at once, before any time is stepped, whereas its name needs the hide
    // animation to finish and is checked after settle().
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
    settle();
    EXPECT_EQ(first->getNameLabel()->getScale(), 0);
    EXPECT_EQ(first->getPosition(), first->getPos());
    // Starts at 2 because tile 1 holds the focus now.
    for (int i = 2; i < 13; ++i) EXPECT_FLOAT_EQ(grid->getAppItemByIndex(i)->getScale(), 1.0f);
}

namespace {
struct NudgeCase {
    int apps;
    int from;
    Key key;
    // Tiles and the way they are pushed halfway through the nudge: +1 right,
    // -1 left, 0 not at all.
    std::vector<std::pair<int, int>> pushes;
};
}  // namespace

TEST_F(ApplicationLayerKeysTest, NeighboursArePushedAwayFromTheNewFocus) {
    // Example: Right from 1 focuses 2, so 1 moves left and 3 moves right, while 0 is no direct
    // neighbour and stays. Up from 6 focuses 0, which has a neighbour on its right only. Down from
    // 5 with 9 apps falls back to 8; there is no tile 9, and its displacement is expected to be 0.
    const NudgeCase cases[] = {
        {13, 1, Key::Right, {{1, -1}, {3, +1}, {0, 0}}},
        {13, 4, Key::Right, {{4, -1}, {6, 0}}},  // f + 2 is on the next row: left alone
        {13, 3, Key::Left, {{3, +1}, {1, -1}}},
        {13, 1, Key::Left, {{1, +1}, {2, 0}}},
        {13, 8, Key::Up, {{1, -1}, {3, +1}}},
        {13, 6, Key::Up, {{1, +1}, {5, 0}}},
        {13, 11, Key::Up, {{4, -1}, {6, 0}}},
        {13, 2, Key::Down, {{7, -1}, {9, +1}}},
        {13, 0, Key::Down, {{5, 0}, {7, +1}}},
        {9, 5, Key::Down, {{7, -1}, {9, 0}}},  // t = 8 is the last app
    };
    for (const NudgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.key) << " from " << c.from);
        ApplicationLayer* grid = makeGrid(c.apps);
        placeFocus(grid, c.from);
        press(grid, c.key);
        step(0.05);
        for (auto [index, sign] : c.pushes) {
            SCOPED_TRACE(testing::Message() << "tile " << index);
            // Halfway through, the push is 5 units; the tolerance leaves room for the frame steps
            // while still telling a push from none.
            EXPECT_NEAR(displacement(grid, index), 5.0f * sign, 0.5);
        }
        settle();
        // The nudge goes out and back: after it each listed tile is exactly on its place again, or
        // the pushes would add up from key to key.
        for (auto [index, sign] : c.pushes) EXPECT_EQ(displacement(grid, index), 0);
        grid->removeFromParent();
    }
}

TEST_F(ApplicationLayerKeysTest, APageScrollEndsWithTheFocusAndANudgeOnTheNewPage) {
    ApplicationLayer* grid = makeGrid(20);
    placeFocus(grid, 5);
    grid->rightArrowOper();
    // The scroll takes 0.2 s, so 0.1 s is its middle and the container has covered half a width.
    step(0.1);
    engine::Node* container = grid->getScrollView()->getContainer();
    EXPECT_NEAR(container->getPositionX(), -width() / 2, 1);         // halfway
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(12)->getScale(), 1.0f);  // not yet focused
    step(0.15);                                                      // the scroll has ended 0.05 s ago
    EXPECT_EQ(container->getPositionX(), -width());
    // The focus effect starts when the scroll ends, so after 0.05 s the tile is compared with 1.0
    // and not yet with the full 1.4.
    EXPECT_GT(grid->getAppItemByIndex(12)->getScale(), 1.0f);
    EXPECT_NEAR(displacement(grid, 13), 5, 0.5);

    settle();
    placeFocus(grid, 12);
    grid->leftArrowOper();
    // 0.2 s of scroll and 0.05 s of nudge: the focus is on 5 again and its left neighbour 4 is
    // halfway through its push.
    step(0.25);
    EXPECT_EQ(container->getPositionX(), 0);
    EXPECT_NEAR(displacement(grid, 4), -5, 0.5);
}

TEST_F(ApplicationLayerKeysTest, AKeyDuringAPageScrollStartsFromTheStoredOffset) {
    ApplicationLayer* grid = makeGrid(20);
    placeFocus(grid, 5);
    grid->rightArrowOper();  // towards page 1
    step(0.1);
    // The first key has already stored focus 12 and the offset of page 1, though the container is
    // only halfway there. The second key works from those stored values, not from what is on
    // screen.
    grid->leftArrowOper();  // from 12, back towards page 0
    engine::Node* container = grid->getScrollView()->getContainer();
    EXPECT_EQ(container->getPositionX(), -width());  // snapped to page 1 first
    settle();
    EXPECT_EQ(container->getPositionX(), 0);
    EXPECT_EQ(grid->getCurrentFocusIndex(), 5);
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(5)->getScale(), 1.4f);
    // The interrupted scroll must not deliver its focus effect later, or 12 would stay enlarged
    // beside 5.
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(12)->getScale(), 1.0f);
}

TEST_F(ApplicationLayerKeysTest, PageDotsShowThePagesAndTheCurrentOne) {
    ApplicationLayer* grid = makeGrid(13);
    const auto& dots = grid->getDrawNode()->getShapes();
    ASSERT_EQ(dots.size(), 2u);
    // (1920 - 18 * 2 - 9) / 2 + 9 = 946.5, then 27 apart.
    EXPECT_FLOAT_EQ(dots[0].rect.origin.x, 946.5f);
    EXPECT_FLOAT_EQ(dots[1].rect.origin.x, 973.5f);
    EXPECT_FLOAT_EQ(dots[0].rect.origin.y, 229);
    EXPECT_FLOAT_EQ(dots[0].radius, 9);
    // The current page's dot is opaque and the other half transparent; the scroll below swaps the
    // two.
    EXPECT_EQ(dots[0].color.a, 255);
    EXPECT_EQ(dots[1].color.a, 128);

    placeFocus(grid, 5);
    grid->rightArrowOper();
    settle();
    const auto& after = grid->getDrawNode()->getShapes();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].color.a, 128);
    EXPECT_EQ(after[1].color.a, 255);
}

TEST_F(ApplicationLayerKeysTest, OkOpensTheFocusedApplication) {
    ApplicationLayer* grid = makeGrid(13);
    placeFocus(grid, 12);
    grid->enterArrowOper();
    const auto opened = host_.requestsFor("app", "openApp");
    ASSERT_EQ(opened.size(), 1u);
    // Compared as text, so the order of the JSON keys counts as well as their values.
    EXPECT_EQ(opened[0], R"({"module":"app","method":"openApp","data":{"pkgName":"p12","className":"Main"}})");

    ApplicationLayer* empty = makeGrid(0);
    empty->enterArrowOper();
    // Still the one request from the first grid: OK on an empty grid sends nothing.
    EXPECT_EQ(host_.requestsFor("app", "openApp").size(), 1u);
}

TEST_F(ApplicationLayerKeysTest, OnlyTilesOfTheCurrentPageAndItsNeighboursAreDrawn) {
    ApplicationLayer* grid = makeGrid(48);  // 4 pages
    // Collects the page of each visible tile, adding a page when it differs from the last one
    // added. This gives each page once because the tile list is in index order.
    auto visiblePages = [grid] {
        std::vector<int> pages;
        for (AppItemLayer* tile : grid->getAppItemList()) {
            const int page = tile->getTag() / ApplicationLayer::kPerPage;
            if (tile->isVisible() && (pages.empty() || pages.back() != page)) pages.push_back(page);
        }
        return pages;
    };
    EXPECT_EQ(visiblePages(), (std::vector<int>{0, 1}));
    placeFocus(grid, 5);
    grid->rightArrowOper();
    settle();
    // Focus 12 is on page 1, so page 2 comes into reach; at the start page 0 had a neighbour on
    // one side only.
    EXPECT_EQ(visiblePages(), (std::vector<int>{0, 1, 2}));
    AppInfoData* report = app("p0");
    grid->deleAppItem(report);  // focus 11 on page 0 now
    delete report;
    EXPECT_EQ(visiblePages(), (std::vector<int>{0, 1}));
    // After the removal 47 apps are left, so the new one gets index 47, and 47 / 12 = 3. It is
    // accepted into the list although page 0 is showing and no tile is made for it.
    EXPECT_TRUE(grid->addAppItem(app("late")));  // lands on page 3
    EXPECT_EQ(grid->getAppItemByIndex(47), nullptr) << "no tile so far away";
    EXPECT_EQ(visiblePages(), (std::vector<int>{0, 1}));
}

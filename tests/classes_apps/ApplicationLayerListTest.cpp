/*
 * Checks that a grid keeps its list, tiles, focus and page in step while applications are shown,
 * removed, added or replaced by a new list. Tests change the grid, let it settle and then compare
 * it with expectLaidOut, which derives the expected tiles from the current page and the list.
 * Ownership runs through the tests: a list passed to showView and a record accepted by addAppItem
 * belong to the grid, while removal reports and refused records stay with the caller, who deletes
 * them. Records that count their own destruction show when the grid lets go of them.
 */
#include "tests/classes_apps/GridFixture.h"

#include <algorithm>

#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"

namespace {
class ApplicationLayerListTest : public GridFixture {
protected:
    // Every application of the current page and its neighbours has a tile,
    // and only those: it carries its index as tag and sits on that index's
    // place.
    static void expectLaidOut(ApplicationLayer* grid) {
        const auto& tiles = grid->getAppItemList();
        const int page = grid->getCurrentLayerIndex();
        // The window is one page to either side, cut at both ends of the list. With 13 apps on
        // page 0 it is 0 to min(13, 24) = 13; on page 2 of 48 apps it would be 12 to 48, so 36
        // tiles.
        const int first = std::max(0, (page - 1) * ApplicationLayer::kPerPage);
        const int end = std::min(grid->getAppTotalNum(), (page + 2) * ApplicationLayer::kPerPage);
        // Fatal because the loop below relies on the count. It leaves this helper only; the
        // calling test goes on.
        ASSERT_EQ(static_cast<int>(tiles.size()), std::max(0, end - first));
        EXPECT_EQ(grid->getFirstTileIndex(), first);
        // Counts the container's children too, so a tile dropped from the list but left in the
        // scene is noticed.
        EXPECT_EQ(grid->getScrollView()->getContainer()->getChildrenCount(), tiles.size());
        for (int k = 0; k < static_cast<int>(tiles.size()); ++k) {
            const int i = first + k;
            SCOPED_TRACE(testing::Message() << "tile " << i);
            EXPECT_EQ(tiles[k], grid->getAppItemByIndex(i));
            EXPECT_EQ(tiles[k]->getTag(), i);
            // getPos is the tile's resting place and getPosition where it is now. They agree only
            // when no nudge is running, so tests that moved the focus call settle() first.
            EXPECT_EQ(tiles[k]->getPos(), grid->tilePosition(i));
            EXPECT_EQ(tiles[k]->getPosition(), grid->tilePosition(i));
            // Compares pointers: the tile refers to the very record in the grid's list.
            EXPECT_EQ(tiles[k]->getAppInfoData(), grid->getAppInfoDataVec()->items[i]);
        }
    }
};
}  // namespace

TEST_F(ApplicationLayerListTest, ShowViewLaysOutPagesOfTwoRowsBySix) {
    // Set before the grid is made, since the positions below depend on the frame's height.
    engine::Director::getInstance()->setFrameSize({1920, 1200});  // Y0 = 60
    ApplicationLayer* grid = makeGrid(13);
    EXPECT_EQ(grid->getAppTotalNum(), 13);
    EXPECT_EQ(grid->getLayerTotalNum(), 2);
    expectLaidOut(grid);
    const float w = width();
    EXPECT_EQ(grid->tilePosition(0), engine::Vec2(290, 720));
    EXPECT_EQ(grid->tilePosition(5), engine::Vec2(290 + 5 * 240, 720));
    // Index 7 is row 1, column 1: x = 290 + 240 = 530 and y = 720 - 290 = 430, as y grows upwards.
    // Index 12 starts again at the top left, one page width further right.
    EXPECT_EQ(grid->tilePosition(7), engine::Vec2(530, 430));
    EXPECT_EQ(grid->tilePosition(12), engine::Vec2(w + 290, 720));
    EXPECT_EQ(grid->getScrollView()->getContainer()->getContentSize(),
              engine::Size(2 * w, grid->getContentSize().height));
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(0)->getScale(), 1.4f);
    EXPECT_EQ(grid->getAppItemByIndex(3)->getNameLabel()->getString(), "App p3");
}

TEST_F(ApplicationLayerListTest, ShowViewOrdersByCategoryAndSkipsEmptySlots) {
    auto* list = new AppInfoDataVec();
    // The last argument is the category. Higher ones come first, and "b" and "d", both 2, keep the
    // order they had in the list; the null slot is dropped and not counted.
    list->items = {app("a", "", 0), nullptr, app("b", "", 2), app("c", "", 1), app("d", "", 2)};
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(list);
    EXPECT_EQ(tilePackages(grid), (std::vector<std::string>{"b", "d", "c", "a"}));
    EXPECT_EQ(grid->getAppTotalNum(), 4);
    expectLaidOut(grid);
}

TEST_F(ApplicationLayerListTest, NullAndEmptyListsShowNothing) {
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(nullptr);
    // Without a list no scroll view exists at all, unlike the empty list below, which gives a grid
    // with no pages and no dots.
    EXPECT_EQ(grid->getScrollView(), nullptr);
    EXPECT_EQ(grid->getAppTotalNum(), 0);

    ApplicationLayer* empty = makeGrid(0);
    EXPECT_EQ(empty->getLayerTotalNum(), 0);
    EXPECT_TRUE(empty->getDrawNode()->getShapes().empty());
    // With no tile to go to, each arrow has to leave the focus at 0 instead of reaching into the
    // empty list.
    empty->upArrowOper();
    empty->downArrowOper();
    empty->leftArrowOper();
    empty->rightArrowOper();
    EXPECT_EQ(empty->getCurrentFocusIndex(), 0);
}

namespace {
// The grid's size, the focused and the removed index, then the focus and page expected after the
// removal.
struct RemoveCase {
    const char* what;
    int apps;
    int focus;
    int removed;
    int newFocus;
    int newPage;
};
}  // namespace

TEST_F(ApplicationLayerListTest, RemovingAnApplicationKeepsTheFocusSensible) {
    // With 14 apps, removing 3 moves the focused app from 12 to 11, and so from page 1 to page 0.
    // With 15 apps and focus 13, removing 0 moves it to 12, which is still on page 1.
    const RemoveCase cases[] = {
        {"the focused app: the next takes its place", 5, 2, 2, 2, 0},
        {"the focused app, the last one", 5, 4, 4, 3, 0},
        {"the focused app, last on its own page", 13, 12, 12, 11, 0},
        {"an app after the focus", 5, 1, 3, 1, 0},
        {"an app on an earlier page", 14, 12, 3, 11, 0},
        {"an app on an earlier page, focus stays on page 1", 15, 13, 0, 12, 1},
        {"the only app", 1, 0, 0, 0, 0},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationLayer* grid = makeGrid(c.apps);
        placeFocus(grid, c.focus);
        // Taken from the tiles, which here means the whole list: the cases have at most 15 apps,
        // so both pages are within reach of the current one.
        std::vector<std::string> expected = tilePackages(grid);
        expected.erase(expected.begin() + c.removed);
        const std::string focusedBefore = "p" + std::to_string(c.focus);

        AppInfoData* report = app("p" + std::to_string(c.removed));  // no class: any activity
        grid->deleAppItem(report);
        delete report;  // the report stays the caller's
        settle();

        EXPECT_EQ(tilePackages(grid), expected);
        EXPECT_EQ(grid->getAppTotalNum(), c.apps - 1);
        // Division rounded up: 12 remaining apps give 23 / 12 = 1 page, 14 give 25 / 12 = 2, and
        // none give 11 / 12 = 0.
        EXPECT_EQ(grid->getLayerTotalNum(), (c.apps - 1 + 11) / 12);
        EXPECT_EQ(grid->getCurrentFocusIndex(), c.newFocus);
        EXPECT_EQ(grid->getCurrentLayerIndex(), c.newPage);
        const engine::Vec2 offset(-width() * c.newPage, 0);
        EXPECT_EQ(grid->getCurScrollViewOffset(), offset);
        EXPECT_EQ(grid->getScrollView()->getContainer()->getPosition(), offset);
        expectLaidOut(grid);
        // One dot for each page, so the dots must be redrawn when a removal takes a page away.
        EXPECT_EQ(grid->getDrawNode()->getShapes().size(), static_cast<size_t>(grid->getLayerTotalNum()));
        int enlarged = 0;
        // Adds 1 for each enlarged tile. Exactly one may be left, or none once the only app is
        // gone: two would mean that the old focus was not reset.
        for (AppItemLayer* tile : grid->getAppItemList()) enlarged += tile->getScale() > 1.0f;
        EXPECT_EQ(enlarged, c.apps > 1 ? 1 : 0);
        // When another app goes, the focus follows the application and not the index. In the other
        // cases the focused app itself is gone and there is nothing to follow.
        if (c.removed != c.focus) {
            EXPECT_EQ(grid->getAppItemByIndex(c.newFocus)->getAppInfoData()->getPackageName(), focusedBefore);
        }
        grid->removeFromParent();
    }
}

TEST_F(ApplicationLayerListTest, RemovalMatchesTheClassOnlyWhenTheReportNamesOne) {
    ApplicationLayer* grid = makeGrid(3);
    AppInfoData* otherActivity = app("p1", "Other");
    // The package matches but the class does not, so nothing is removed. A report without a class
    // would have removed p1.
    grid->deleAppItem(otherActivity);
    EXPECT_EQ(grid->getAppTotalNum(), 3);
    AppInfoData* sameActivity = app("p1", "Main");
    grid->deleAppItem(sameActivity);
    EXPECT_EQ(tilePackages(grid), (std::vector<std::string>{"p0", "p2"}));
    AppInfoData* unknown = app("nothere");
    // A package that is not listed and a null report both leave the list as it is.
    grid->deleAppItem(unknown);
    grid->deleAppItem(nullptr);
    EXPECT_EQ(grid->getAppTotalNum(), 2);
    delete otherActivity;
    delete sameActivity;
    delete unknown;
}

TEST_F(ApplicationLayerListTest, RemovalDuringAPageScrollLeavesTheFocusShown) {
    ApplicationLayer* grid = makeGrid(20);
    placeFocus(grid, 5);
    grid->rightArrowOper();  // focus 12, scroll running
    // A quarter of the 0.2 s scroll, so the removal arrives while the container is still on its
    // way to page 1.
    step(0.05);
    AppInfoData* report = app("p0");
    grid->deleAppItem(report);
    delete report;
    settle();
    // Without p0 the focused p12 moves from index 12 to 11, the last place of page 0. The running
    // scroll must therefore not finish on page 1, and the enlarged tile has to be the one at the
    // new index.
    EXPECT_EQ(grid->getCurrentFocusIndex(), 11);
    EXPECT_EQ(grid->getAppItemByIndex(11)->getAppInfoData()->getPackageName(), "p12");
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(11)->getScale(), 1.4f);
    EXPECT_EQ(grid->getScrollView()->getContainer()->getPosition(), engine::Vec2(0, 0));
    expectLaidOut(grid);
}

TEST_F(ApplicationLayerListTest, AddingAppendsATileAndKeepsTheFocus) {
    // Twelve apps fill page 0 exactly, so one more needs a second page, a second dot and a
    // container twice as wide.
    ApplicationLayer* grid = makeGrid(12);
    placeFocus(grid, 3);
    AppInfoData* added = app("new", "Main");
    EXPECT_TRUE(grid->addAppItem(added));  // the grid owns it now
    settle();
    EXPECT_EQ(grid->getAppTotalNum(), 13);
    EXPECT_EQ(grid->getLayerTotalNum(), 2);
    // The same pointer, not a copy: the record handed over is the one the list keeps, so the test
    // must not delete it.
    EXPECT_EQ(grid->getAppInfoDataVec()->items.back(), added);
    AppItemLayer* tile = grid->getAppItemByIndex(12);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getAppInfoData(), added);
    // The new tile arrives unfocused, at normal size, while the focus stays on 3.
    EXPECT_FLOAT_EQ(tile->getScale(), 1.0f);
    EXPECT_EQ(grid->getCurrentFocusIndex(), 3);
    EXPECT_EQ(grid->getDrawNode()->getShapes().size(), 2u);
    EXPECT_EQ(grid->getScrollView()->getContainer()->getContentSize().width, 2 * width());
    expectLaidOut(grid);
}

TEST_F(ApplicationLayerListTest, AddingAnApplicationAlreadyListedOrUnnamedChangesNothing) {
    ApplicationLayer* grid = makeGrid(3);
    struct Report {
        const char* pkg;
        const char* cls;
    };
    // The last is what an install report without "data" gives: no package
    // name, so no application a tile could open.
    for (Report r : {Report{"p1", "Main"}, Report{"p1", ""}, Report{"", ""}}) {
        SCOPED_TRACE(std::string(r.pkg) + "/" + r.cls);
        AppInfoData* duplicate = app(r.pkg, r.cls);
        // A false result means that the grid did not take the record, so the caller still has to
        // delete it.
        EXPECT_FALSE(grid->addAppItem(duplicate));
        delete duplicate;  // still the caller's
        EXPECT_EQ(grid->getAppTotalNum(), 3);
        EXPECT_EQ(grid->getAppItemList().size(), 3u);
    }
    EXPECT_FALSE(grid->addAppItem(nullptr));
    // The same package with another activity is another entry.
    EXPECT_TRUE(grid->addAppItem(app("p1", "Settings")));
    EXPECT_EQ(grid->getAppTotalNum(), 4);
}

TEST_F(ApplicationLayerListTest, TheFirstAppOfAnEmptyGridTakesTheFocus) {
    // The two starts differ: after a null list there is no scroll view yet, so adding the first
    // app has to build what showView otherwise sets up.
    for (bool nullList : {false, true}) {
        SCOPED_TRACE(nullList ? "opened on no list" : "opened on an empty list");
        ApplicationLayer* grid = ApplicationLayer::create();
        grid->showView(nullList ? nullptr : new AppInfoDataVec());
        scene_->addChild(grid);
        EXPECT_TRUE(grid->addAppItem(app("first")));
        settle();
        // The added app gets the focus effect too, though adding to a filled grid leaves the focus
        // where it was.
        EXPECT_FLOAT_EQ(grid->getAppItemByIndex(0)->getScale(), 1.4f);
        EXPECT_EQ(grid->getDrawNode()->getShapes().size(), 1u);
        grid->enterArrowOper();
        // The recorded requests pile up over both rounds: the empty list runs first and makes one,
        // the null list runs second and makes two.
        EXPECT_EQ(host_.requestsFor("app", "openApp").size(), nullList ? 2u : 1u);
        grid->removeFromParent();
    }
}

TEST_F(ApplicationLayerListTest, TheGridReleasesItsListAndRecordsWhenItGoes) {
    // Declared before the grid's records and raised by each of them as it is destroyed, through
    // the pointer they are given.
    int deaths = 0;
    auto* list = new AppInfoDataVec();
    for (int i = 0; i < 5; ++i) {
        auto* record = new CountedApp(&deaths);
        record->setPackageName("c" + std::to_string(i));
        list->items.push_back(record);
    }
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(list);
    scene_->addChild(grid);
    auto* added = new CountedApp(&deaths);
    added->setPackageName("added");
    ASSERT_TRUE(grid->addAppItem(added));
    AppInfoData* report = app("c2");
    grid->deleAppItem(report);
    delete report;
    // Removing an app destroys its record at once, while the report that named it is a separate
    // object and not counted.
    EXPECT_EQ(deaths, 1);  // the removed app's record

    settle();
    EXPECT_EQ(deaths, 1);  // kept while the grid is open
    grid->removeFromParent();
    // Drained before counting, so that a reference still held by the pool cannot keep the grid and
    // its records alive.
    engine::AutoreleasePool::current().drain();
    // Five from the list and the added one make 6. The record of "c2" died earlier and is counted
    // once; a higher number would mean a double release.
    EXPECT_EQ(deaths, 6);
}

TEST_F(ApplicationLayerListTest, ANewListReplacesTheOldOneAndKeepsTheFocusedApp) {
    int deaths = 0;
    auto* first = new AppInfoDataVec();
    for (int i = 0; i < 15; ++i) {
        auto* record = new CountedApp(&deaths);
        record->setPackageName("p" + std::to_string(i));
        record->setClassName("Main");
        first->items.push_back(record);
    }
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(first);
    scene_->addChild(grid);
    settle();
    placeFocus(grid, 13);  // p13, page 1

    // The host's new list: p0 .. p4 gone, so p13 moves to index 8, page 0.
    auto* second = new AppInfoDataVec();
    // Plain records, not counting ones, so deaths measures the first list alone. They are p5 to
    // p15, 11 in all, which puts p13 at 13 - 5 = 8.
    for (int i = 5; i < 16; ++i) second->items.push_back(app("p" + std::to_string(i), "Main"));
    grid->showView(second);
    settle();

    EXPECT_EQ(deaths, 15);  // the old list went with all its records
    // The grid keeps the new list object itself, so from here on the test may look at it but not
    // free it.
    EXPECT_EQ(grid->getAppInfoDataVec(), second);
    EXPECT_EQ(grid->getAppTotalNum(), 11);
    EXPECT_EQ(grid->getLayerTotalNum(), 1);
    expectLaidOut(grid);
    // The focused app is looked up in the new list: keeping the old index 13 would point past its
    // 11 entries.
    EXPECT_EQ(grid->getCurrentFocusIndex(), 8);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 0);
    // The page changed from 1 to 0 with the list, so the container has to be back at the start.
    EXPECT_EQ(grid->getScrollView()->getContainer()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(8)->getScale(), 1.4f);
    EXPECT_EQ(grid->getAppItemByIndex(8)->getAppInfoData()->getPackageName(), "p13");
    EXPECT_EQ(grid->getDrawNode()->getShapes().size(), 1u);

    // Focused app gone: the same index, clamped to the new list.
    auto* third = new AppInfoDataVec();
    for (int i = 0; i < 4; ++i) third->items.push_back(app("q" + std::to_string(i)));
    grid->showView(third);
    settle();
    // None of the new packages was listed before, so the old index 8 is kept as far as possible:
    // with 4 apps it is cut to 3.
    EXPECT_EQ(grid->getCurrentFocusIndex(), 3);
    EXPECT_EQ(tilePackages(grid), (std::vector<std::string>{"q0", "q1", "q2", "q3"}));
    EXPECT_FLOAT_EQ(grid->getAppItemByIndex(3)->getScale(), 1.4f);
}

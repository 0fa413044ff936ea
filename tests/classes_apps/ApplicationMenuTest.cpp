/*
 * Drives the menu that opens over the application grid and checks its opening, its focus, what OK
 * does and how it closes. Keys are sent to the grid, which passes them on while the menu is open,
 * and the results are read from the menu, the grid, the recorded host requests and the captured
 * events. Time moves in small steps to catch an animation halfway, or is settled to see where it
 * ends. The opening has to finish before the menu takes arrow keys, so most tests start from a
 * settled menu.
 */
#include "tests/classes_apps/GridFixture.h"

#include "Classes/apps/ApplicaitonBottomMenuLayer.h"
#include "Classes/apps/ApplicationMenuItemLayer.h"
#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "tests/support/EventCapture.h"

namespace {
class ApplicationMenuTest : public GridFixture {
protected:
    // A grid of 13 apps, focus on p2, with its menu open and its opening
    // animation finished.
    ApplicaitonBottomMenuLayer* openMenu(ApplicationLayer*& grid) {
        // The caller gets the grid through the reference, to send keys to, and the menu as the
        // result, to look at. The menu pointer is good only until the grid closes the menu.
        grid = makeGrid(13);
        placeFocus(grid, 2);
        grid->showApplicationMenuLayer();
        settle();
        return grid->getApplicationMenuLayer();
    }
    static float displacement(ApplicaitonBottomMenuLayer* menu, int k) {
        ApplicationMenuItemLayer* entry = menu->getMenuItem(k);
        // The signed distance from the entry's resting place: positive is to the right, zero is at
        // rest.
        return entry->getPositionX() - entry->getItemPos().x;
    }
};
}  // namespace

TEST_F(ApplicationMenuTest, TheMenuSlidesInThenShowsItsEntries) {
    ApplicationLayer* grid = makeGrid(13);
    placeFocus(grid, 2);
    grid->showApplicationMenuLayer();
    ApplicaitonBottomMenuLayer* menu = grid->getApplicationMenuLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getAppInfoData(), grid->getAppItemByIndex(2)->getAppInfoData());
    // The menu is 270 high, so at -270 it is entirely below the screen.
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, -270));
    EXPECT_EQ(menu->getContentSize(), engine::Size(width(), 270));
    EXPECT_TRUE(menu->getStartFlag());
    EXPECT_TRUE(grid->getDrawNode()->getShapes().empty());  // dots hidden
    ASSERT_EQ(menu->getTotoalBtnCount(), 4);
    EXPECT_EQ(menu->getCurBtnCount(), 0);
    // The entries stand 180 apart and the row counts as 660 wide. On a screen 1920 wide x0 is 630,
    // and the entries are at 630, 810, 990 and 1170.
    const float x0 = (width() - 660) * 0.5f;
    for (int k = 0; k < 4; ++k) {
        ApplicationMenuItemLayer* entry = menu->getMenuItem(k);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getMenuItemType(), k);
        EXPECT_EQ(entry->getItemPos(), engine::Vec2(x0 + 180 * k, 88));
        EXPECT_FALSE(entry->isVisible());
    }

    // The slide takes no more than 0.15 seconds, and the entries appear when it is over.
    step(0.15);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
    EXPECT_TRUE(menu->getMenuItem(3)->isVisible());
    EXPECT_TRUE(menu->getStartFlag());  // until the first entry's pop ends
    grid->rightArrowOper();             // ignored meanwhile
    EXPECT_EQ(menu->getCurBtnCount(), 0);
    step(0.05);
    // The first entry gets the focus as part of the opening, and its pop pushes the entry to its
    // right about 5 aside for a moment.
    EXPECT_NEAR(displacement(menu, 1), 5, 0.5);
    settle();
    EXPECT_FALSE(menu->getStartFlag());
    EXPECT_FLOAT_EQ(menu->getMenuItem(0)->getScale(), 1.25f);
    EXPECT_FLOAT_EQ(menu->getMenuItem(0)->getCaption()->getScale(), 0.8f);
    EXPECT_EQ(menu->getMenuItem(0)->getCaption()->getPosition(), engine::Vec2(60, -24));

    grid->showApplicationMenuLayer();  // already open: the same menu
    EXPECT_EQ(grid->getApplicationMenuLayer(), menu);
    grid->removeMenuLayer();
    EXPECT_EQ(grid->getApplicationMenuLayer(), nullptr);
    // The dots return with the menu gone: 13 applications make two pages.
    EXPECT_EQ(grid->getDrawNode()->getShapes().size(), 2u);
}

TEST_F(ApplicationMenuTest, EntriesLookUpTheirColoursImagesAndCaptions) {
    using Colour = engine::Color3B;
    EXPECT_EQ(ApplicaitonBottomMenuLayer::getColorByIndex(MENU_ITEM_UNLOAD), Colour(51, 176, 255));
    EXPECT_EQ(ApplicaitonBottomMenuLayer::getColorByIndex(MENU_ITEM_SET_TV), Colour(250, 121, 43));
    EXPECT_EQ(ApplicaitonBottomMenuLayer::getColorByIndex(MENU_ITEM_SET_MOVE), Colour(244, 71, 37));
    EXPECT_EQ(ApplicaitonBottomMenuLayer::getColorByIndex(MENU_ITEM_PACK_UP), Colour(232, 194, 43));
    // A value outside the enumeration falls back to the colour of the move entry.
    EXPECT_EQ(ApplicaitonBottomMenuLayer::getColorByIndex(static_cast<APPLICATION_MENU_ITEM_TYPE>(9)),
              Colour(244, 71, 37));

    // Written before the menu opens, so that the entries find it when they look up their captions.
    // It holds only the key of the second entry, which is why the last entry shows the not-found
    // text.
    writeScratch("localLanguage/projectLocalString_zhcn.xml",
                 R"(<resources><string key="set_tv" value="TV"/></resources>)");
    ApplicationLayer* grid = nullptr;
    ApplicaitonBottomMenuLayer* menu = openMenu(grid);
    ApplicationMenuItemLayer* tv = menu->getMenuItem(1);
    EXPECT_EQ(tv->getCaption()->getString(), "TV");
    EXPECT_EQ(tv->getBackground()->getColor(), Colour(250, 121, 43));
    EXPECT_NE(tv->getIcon()->getFileName().find("main_icon_live.png"), std::string::npos);
    EXPECT_FLOAT_EQ(tv->getIcon()->getScale(), 1.0f);  // 120-wide test images
    EXPECT_EQ(menu->getMenuItem(3)->getCaption()->getString(), LanguageManager::kNotFoundText);
}

namespace {
// A push of -1 is to the left, +1 to the right, and 0 means that the entry must not move.
struct MenuMove {
    const char* what;
    std::vector<bool> keys;  // true: Right, false: Left; the last one is checked
    int focus;
    std::vector<std::pair<int, int>> pushes;  // entry, direction halfway through
};
}  // namespace

TEST_F(ApplicationMenuTest, FocusWrapsAroundAndPushesNeighboursAway) {
    // The newly focused entry pushes the ones directly beside it away: with the focus on 2, entry
    // 1 goes left and entry 3 goes right. The focus wraps around but the pushing does not, so with
    // the focus on 3 entry 2 goes left and entry 0 stays.
    const MenuMove cases[] = {
        {"Left on the first wraps to the last", {false}, 3, {{0, 0}, {2, -1}}},
        {"Right on the last wraps to the first", {true, true, true, true}, 0, {{3, 0}, {1, +1}}},
        {"Right from 2 to 3", {true, true, true}, 3, {{2, -1}, {0, 0}}},
        {"Right from 1 to 2", {true, true}, 2, {{1, -1}, {3, +1}}},
        {"Right from 0 to 1", {true}, 1, {{0, -1}, {2, +1}}},
        {"Left from 3 to 2", {true, true, true, false}, 2, {{3, +1}, {1, -1}}},
        {"Left from 2 to 1", {true, true, false}, 1, {{2, +1}, {0, -1}}},
        {"Left from 1 to 0", {true, false}, 0, {{1, +1}, {3, 0}}},
    };
    for (const MenuMove& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationLayer* grid = nullptr;
        ApplicaitonBottomMenuLayer* menu = openMenu(grid);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            if (c.keys[i])
                grid->rightArrowOper();
            else
                grid->leftArrowOper();
            // The last key is left unsettled, so that its animation can be caught halfway below.
            if (i + 1 < c.keys.size()) settle();
        }
        EXPECT_EQ(menu->getCurBtnCount(), c.focus);
        step(0.05);
        for (auto [k, sign] : c.pushes) {
            SCOPED_TRACE(testing::Message() << "entry " << k);
            EXPECT_NEAR(displacement(menu, k), 5.0f * sign, 0.5);
        }
        settle();
        // The pushes are temporary: every entry returns to its place, and only the focused one
        // stays enlarged with its caption shown.
        for (int k = 0; k < 4; ++k) {
            ApplicationMenuItemLayer* entry = menu->getMenuItem(k);
            EXPECT_EQ(entry->getPosition(), entry->getItemPos());
            EXPECT_FLOAT_EQ(entry->getScale(), k == c.focus ? 1.25f : 1.0f);
            EXPECT_FLOAT_EQ(entry->getCaption()->getScale(), k == c.focus ? 0.8f : 0.0f);
        }
        EXPECT_EQ(grid->getCurrentFocusIndex(), 2);  // the grid's focus stays
        grid->removeFromParent();
    }
}

TEST_F(ApplicationMenuTest, UpAndDownDoNothingWhileTheMenuIsOpen) {
    ApplicationLayer* grid = nullptr;
    ApplicaitonBottomMenuLayer* menu = openMenu(grid);
    // The entries form a single row, so these keys have nowhere to go in the menu, and the grid
    // behind it must not react to them.
    grid->downArrowOper();
    grid->upArrowOper();
    EXPECT_EQ(grid->getCurrentFocusIndex(), 2);
    EXPECT_EQ(menu->getCurBtnCount(), 0);
    EXPECT_EQ(grid->getApplicationMenuLayer(), menu);
}

namespace {
struct OkCase {
    int rights;  // entries to the right of the first
    int deleteRequests;
    const char* event;  // nullptr: none
};
}  // namespace

TEST_F(ApplicationMenuTest, OkPerformsTheEntryAndClosesTheMenu) {
    // Entry 0 asks the host to delete, entries 1 and 2 each send their own event, and entry 3 does
    // neither but still closes the menu.
    const OkCase cases[] = {
        {0, 1, nullptr},
        {1, 0, "main.btn.tv.action"},
        {2, 0, "main.btn.move.action"},
        {3, 0, nullptr},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.rights);
        // The host is shared by all cases, so requests of the previous one must not be counted
        // again.
        host_.requests.clear();
        EventCapture tv("main.btn.tv.action");
        EventCapture move("main.btn.move.action");
        ApplicationLayer* grid = nullptr;
        openMenu(grid);
        for (int i = 0; i < c.rights; ++i) {
            grid->rightArrowOper();
            settle();
        }
        // Fetched before OK is pressed, to compare with what the event carries: the grid's own
        // record, by pointer.
        AppInfoData* focused = grid->getAppItemByIndex(2)->getAppInfoData();
        grid->enterArrowOper();

        EXPECT_EQ(grid->getApplicationMenuLayer(), nullptr);
        EXPECT_EQ(grid->getDrawNode()->getShapes().size(), 2u);
        const auto deletes = host_.requestsFor("common", "deleteApp");
        ASSERT_EQ(static_cast<int>(deletes.size()), c.deleteRequests);
        if (c.deleteRequests) {
            EXPECT_EQ(deletes[0], R"({"module":"common","method":"deleteApp","data":{"pkgName":"p2"}})");
        }
        // OK belongs to the menu while it is open and must not also start the application under
        // the focus.
        EXPECT_TRUE(host_.requestsFor("app", "openApp").empty());
        const std::string event = c.event ? c.event : "";
        EXPECT_EQ(tv.count(), event == "main.btn.tv.action" ? 1 : 0);
        EXPECT_EQ(move.count(), event == "main.btn.move.action" ? 1 : 0);
        for (EventCapture* capture : {&tv, &move}) {
            if (capture->count()) {
                EXPECT_EQ(capture->userData[0], focused);
            }
        }
        // Uninstalling waits for the host's report: the tile is still there.
        EXPECT_EQ(grid->getAppTotalNum(), 13);
        grid->removeFromParent();
    }
}

TEST_F(ApplicationMenuTest, OkDoesNothingWithoutARecordOrDuringTheOpening) {
    EventCapture tv("main.btn.tv.action");
    // With no applications the menu still opens, only without a record.
    ApplicationLayer* empty = makeGrid(0);
    empty->showApplicationMenuLayer();
    settle();
    ApplicaitonBottomMenuLayer* menu = empty->getApplicationMenuLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getAppInfoData(), nullptr);
    // Moves to the second entry, whose event `tv` would catch if OK performed it without a record.
    empty->rightArrowOper();
    settle();
    empty->enterArrowOper();
    EXPECT_EQ(empty->getApplicationMenuLayer(), nullptr);
    EXPECT_EQ(tv.count(), 0);

    ApplicationLayer* grid = makeGrid(3);
    grid->showApplicationMenuLayer();
    // Less than the 0.15 seconds after which the menu is in place. OK closes it even so, but the
    // first entry's delete request must not go out.
    step(0.1);  // still sliding in
    grid->enterArrowOper();
    EXPECT_EQ(grid->getApplicationMenuLayer(), nullptr);
    EXPECT_TRUE(host_.requestsFor("common", "deleteApp").empty());
    settle();  // the removed menu's pending callbacks must not run
}

TEST_F(ApplicationMenuTest, RemovingTheMenusAppClosesTheMenu) {
    ApplicationLayer* grid = nullptr;
    openMenu(grid);
    // A separate record with the same package name: the grid matches by name, so neither removal
    // needs the grid's own pointer, and the test frees both records itself.
    AppInfoData* other = app("p7");
    grid->deleAppItem(other);
    EXPECT_NE(grid->getApplicationMenuLayer(), nullptr);  // another app: the menu stays
    // The dots stay hidden through the removal, because the menu is still open.
    EXPECT_TRUE(grid->getDrawNode()->getShapes().empty());
    AppInfoData* same = app("p2");
    grid->deleAppItem(same);
    EXPECT_EQ(grid->getApplicationMenuLayer(), nullptr);
    delete other;
    delete same;
}

// What a page costs: only the current page and its neighbours have tiles,
// which hold their icons' pixels; a page that comes near gets the tiles of the
// page that went away, whole; and the page dots stay on screen however many
// pages there are.
#include "tests/classes_apps/GridFixture.h"

#include <memory>
#include <set>

#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

namespace {

// The helpers look at a grid from two sides. getAppItemByIndex gives the tile of one application,
// or null when it has none, while the children of the scroll container are the tiles that exist at
// all. Tests compare the two, so a tile that stays behind in one of them but not in the other
// shows up.
class ApplicationLayerPagingTest : public GridFixture {
protected:
    // Right from the top row's last column: the next page, settled.
    static void nextPage(ApplicationLayer* grid) {
        // A page is two rows of six, so offset 5 is the end of the top row. From page 8 that is
        // index 101, and Right lands on 108, the first place of page 9. The page needs at least
        // six applications and another page after it.
        placeFocus(grid, grid->getCurrentLayerIndex() * ApplicationLayer::kPerPage + 5);
        grid->rightArrowOper();
        settle();
    }
    // Pages whose every application has a tile that passes `test` (shown,
    // holding its icon's pixels, ...).
    static std::vector<int> pagesWhere(ApplicationLayer* grid, bool (*test)(AppItemLayer*)) {
        std::vector<int> pages;
        const int n = grid->getAppTotalNum();
        // The last page may be short, so the inner loop stops at the number of applications: with
        // 40 of them page 3 covers 36 to 39 only. An empty grid gives no pages.
        for (int first = 0; first < n; first += ApplicationLayer::kPerPage) {
            bool all = true;
            for (int i = first; i < std::min(n, first + ApplicationLayer::kPerPage); ++i) {
                AppItemLayer* tile = grid->getAppItemByIndex(i);
                // A missing tile fails its page before `test` runs, so the tests passed in may use
                // the pointer without checking it.
                all = all && tile && test(tile);
            }
            if (all) pages.push_back(first / ApplicationLayer::kPerPage);
        }
        return pages;
    }
    // Pages that have any tile at all.
    static std::vector<int> pagesWithTiles(ApplicationLayer* grid) {
        std::vector<int> pages;
        for (engine::Node* child : grid->getScrollView()->getContainer()->getChildren()) {
            // A tile's tag is the index of its application, so dividing gives the page: tag 35 is
            // on page 2. This holds as long as the container has no children other than tiles. One
            // tile is enough to list its page, unlike in pagesWhere, which wants all of them.
            const int page = child->getTag() / ApplicationLayer::kPerPage;
            if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
        }
        std::sort(pages.begin(), pages.end());
        return pages;
    }
    // The tile of `index` is whole: its application's record, icon and name,
    // at rest on its place.
    static void expectWhole(ApplicationLayer* grid, int index) {
        SCOPED_TRACE(testing::Message() << "tile " << index);
        AppItemLayer* tile = grid->getAppItemByIndex(index);
        // A failed ASSERT leaves this helper only; the calling test goes on with the next index.
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getTag(), index);
        // Compares pointers: the tile must refer to the grid's own record at this index, not to an
        // equal one. After a removal the records move down a place, and a tile that was not
        // updated fails here.
        ASSERT_EQ(tile->getAppInfoData(), grid->getAppInfoDataVec()->items[static_cast<size_t>(index)]);
        EXPECT_EQ(tile->getPos(), grid->tilePosition(index));
        EXPECT_EQ(tile->getIconPath(), "icon.png");
        ASSERT_NE(tile->getIcon(), nullptr);
        EXPECT_EQ(tile->getIcon()->getFileName(), "icon.png");
        EXPECT_FLOAT_EQ(tile->getIcon()->getScale(), 1.25f);  // 150 / 120
        ASSERT_NE(tile->getNameLabel(), nullptr);
        EXPECT_EQ(tile->getNameLabel()->getString(), tile->getAppInfoData()->getLabel());
        EXPECT_TRUE(resident(tile));
        // The focused tile is enlarged and shows its name, so the values at rest apply to the
        // others. getPos is the place a tile belongs to and getPosition where it is now; they
        // agree once no animation moves it.
        if (index != grid->getCurrentFocusIndex()) {
            EXPECT_EQ(tile->getScale(), 1.0f);
            EXPECT_EQ(tile->getNameLabel()->getScale(), 0.0f);
            EXPECT_EQ(tile->getPosition(), tile->getPos());
        }
    }
    static bool shown(AppItemLayer* tile) { return tile->isVisible(); }
    // The flag alone is not enough: the icon must also have asked for its pixels. The tile must
    // not be null.
    static bool resident(AppItemLayer* tile) {
        return tile->isResident() && tile->getIcon() && tile->getIcon()->hasPixelRequest();
    }
};

using Pages = std::vector<int>;

TEST_F(ApplicationLayerPagingTest, PagesThatComeNearGetTheTilesOfThePagesThatWentAway) {
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(appList(120));  // ten pages
    scene_->addChild(grid);
    // Checked before settle: the tiles of both pages exist as soon as the grid is shown, and
    // settling is needed only before they are examined as whole.
    EXPECT_EQ(pagesWithTiles(grid), (Pages{0, 1})) << "the first page and the one a scroll shows";
    EXPECT_EQ(grid->getAppItemList().size(), 24u);
    EXPECT_EQ(grid->getAppItemByIndex(24), nullptr);
    EXPECT_EQ(grid->getAppItemByIndex(119), nullptr);
    settle();
    for (int i = 0; i < 24; ++i) expectWhole(grid, i);

    // Collects every different tile object seen during the walk. The first two pages give 24, page
    // 1 needs a third page and so 12 more, and from then on each step has to manage with those 36.
    std::set<AppItemLayer*> made(grid->getAppItemList().begin(), grid->getAppItemList().end());
    for (int page = 1; page <= 9; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        nextPage(grid);
        ASSERT_EQ(grid->getCurrentLayerIndex(), page);
        // The last page has no page after it, so two pages are near there, with 24 tiles, and
        // three anywhere else in this loop, with 36.
        const Pages near = page == 9 ? Pages{8, 9} : Pages{page - 1, page, page + 1};
        EXPECT_EQ(pagesWithTiles(grid), near);
        EXPECT_EQ(grid->getScrollView()->getContainer()->getChildrenCount(), 12 * near.size());
        for (int p : near) {
            for (int i = 12 * p; i < 12 * p + 12; ++i) expectWhole(grid, i);
        }
        // The container (and the tree dump) lists them in grid order.
        std::vector<int> tags;
        // Reuse upsets the order unless the tiles are sorted again: going from page 1 to page 2,
        // the tiles tagged 0 to 11 become 36 to 47 and have to move behind the others.
        for (engine::Node* child : grid->getScrollView()->getContainer()->getChildren()) {
            tags.push_back(child->getTag());
        }
        EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
        made.insert(grid->getAppItemList().begin(), grid->getAppItemList().end());
    }
    EXPECT_LE(made.size(), 36u) << "the tiles of the pages left behind show the pages ahead";
    // The focus sits on the last page's first column, enlarged with its name.
    AppItemLayer* focused = grid->getAppItemByIndex(grid->getCurrentFocusIndex());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(grid->getCurrentFocusIndex(), 108);
    EXPECT_FLOAT_EQ(focused->getScale(), AppItemLayer::kFocusScale);
    EXPECT_FLOAT_EQ(focused->getNameLabel()->getScale(), AppItemLayer::kShownLabelScale);
    int enlarged = 0;
    // Each comparison adds 0 or 1, so this counts the enlarged tiles over all that exist, not just
    // those on the current page.
    for (AppItemLayer* tile : grid->getAppItemList()) enlarged += tile->getScale() > 1.0f;
    EXPECT_EQ(enlarged, 1) << "a reused tile does not keep the focus it had";
}

TEST_F(ApplicationLayerPagingTest, OnlyTheCurrentPageAndItsNeighboursShowAndHoldPixels) {
    ApplicationLayer* grid = makeGrid(120);
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{0, 1}));
    EXPECT_EQ(pagesWhere(grid, resident), (Pages{0, 1}));

    nextPage(grid);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 1);
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{0, 1, 2}));
    EXPECT_EQ(pagesWhere(grid, resident), (Pages{0, 1, 2}));

    // From page 1 to page 3, pages 0 and 1 both drop out of the near range and page 4 enters it.
    nextPage(grid);
    nextPage(grid);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 3);
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{2, 3, 4}));
    EXPECT_EQ(pagesWhere(grid, resident), (Pages{2, 3, 4}));
    EXPECT_EQ(pagesWithTiles(grid), (Pages{2, 3, 4})) << "pages further away have no tiles";

    // A removal jumps the view without animation: the same rule holds.
    AppInfoData gone;
    // This record is not the grid's own; it carries only the names by which the grid finds the
    // application to remove.
    gone.setPackageName("p0");
    gone.setClassName("Main");
    grid->deleAppItem(&gone);
    // The last page turn left the focus on index 36, the first of page 3. Without p0 the same
    // application is at 35, and 35 / 12 is page 2. Nothing settles in between, so the tiles must
    // be right when deleAppItem returns.
    const int page = grid->getCurrentLayerIndex();
    EXPECT_EQ(page, 2) << "the focused application moved back a place, onto page 2";
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{1, 2, 3}));
    EXPECT_EQ(pagesWithTiles(grid), (Pages{1, 2, 3}));
    for (int i = 12; i < 48; ++i) expectWhole(grid, i);
}

TEST_F(ApplicationLayerPagingTest, GoingBackToAPageMakesItsTilesAgain) {
    ApplicationLayer* grid = makeGrid(40);
    // Forty applications make four pages, the last with indexes 36 to 39. On page 3 only pages 2
    // and 3 are near, so index 0 has lost its tile and must get one again on the way back.
    for (int i = 0; i < 3; ++i) nextPage(grid);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 3);
    EXPECT_EQ(grid->getAppItemByIndex(0), nullptr);
    EXPECT_TRUE(resident(grid->getAppItemByIndex(39)));
    for (int i = 0; i < 3; ++i) {
        grid->pageOper(false);
        settle();
    }
    EXPECT_EQ(grid->getCurrentLayerIndex(), 0);
    EXPECT_EQ(pagesWithTiles(grid), (Pages{0, 1}));
    EXPECT_EQ(grid->getCurrentFocusIndex(), 0);
    for (int i = 1; i < 24; ++i) expectWhole(grid, i);
}

// The focus is given as a package name because its index may change: once p2 is gone, p28 is at
// index 27.
struct ChangeCase {
    const char* what;
    const char* removed;  // nullptr: "late" is added instead
    const char* focusAfter;
    int pageAfter;
};

// Five pages, the focus on p28 (page 2); one application comes or goes.
TEST_F(ApplicationLayerPagingTest, TheNearPagesStayWholeWhenAnApplicationComesOrGoes) {
    // The page stays 2 in every case, as the focus ends at index 27 or 28 and page 2 covers 24 to
    // 35. Removing p28 itself leaves the index at 28, where p29 has moved in. The added
    // application gets index 60, alone on a sixth page.
    const ChangeCase cases[] = {
        {"removed far before", "p2", "p28", 2},
        {"removed on the page before", "p14", "p28", 2},
        {"removed before the focus on its page", "p26", "p28", 2},
        {"removed after the focus on its page", "p30", "p28", 2},
        {"the focused one removed", "p28", "p29", 2},
        {"removed far after", "p50", "p28", 2},
        {"the first of the page removed", "p24", "p28", 2},
        {"added, lands on the last page", nullptr, "p28", 2},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationLayer* grid = makeGrid(60);
        placeFocus(grid, 28);
        if (c.removed) {
            // Only the package name is set here, so the removal has to work without a class name.
            AppInfoData report;
            report.setPackageName(c.removed);
            grid->deleAppItem(&report);
        } else {
            ASSERT_TRUE(grid->addAppItem(app("late")));
        }
        settle();
        EXPECT_EQ(grid->getAppTotalNum(), c.removed ? 59 : 61);
        EXPECT_EQ(grid->getCurrentLayerIndex(), c.pageAfter);
        const int f = grid->getCurrentFocusIndex();
        EXPECT_EQ(grid->getAppInfoDataVec()->items[static_cast<size_t>(f)]->getPackageName(), c.focusAfter);
        EXPECT_EQ(pagesWithTiles(grid), (Pages{1, 2, 3}));
        for (int i = 12; i < 48; ++i) expectWhole(grid, i);
        AppItemLayer* focused = grid->getAppItemByIndex(f);
        ASSERT_NE(focused, nullptr);
        EXPECT_FLOAT_EQ(focused->getScale(), AppItemLayer::kFocusScale);
        EXPECT_FLOAT_EQ(focused->getNameLabel()->getScale(), AppItemLayer::kShownLabelScale);
        // The keys go on from there: Right focuses the next application.
        grid->rightArrowOper();
        settle();
        // The focus moves from 27 to 28 or from 28 to 29, within one row of page 2. No page turns,
        // so `focused` still shows the application that lost the focus and must be back at its
        // normal size.
        EXPECT_EQ(grid->getCurrentFocusIndex(), f + 1);
        EXPECT_FLOAT_EQ(grid->getAppItemByIndex(f + 1)->getScale(), AppItemLayer::kFocusScale);
        EXPECT_FLOAT_EQ(focused->getScale(), 1.0f);
        grid->removeFromParent();
    }
}

// The header reads as an image, the body does not decode.
class FailingBodyDecoder : public engine::ImageDecoder {
public:
    // Fails for paths containing "corrupt". For other files it fills in the size alone, which is
    // enough because these tests look at pixel requests and not at pixels. readSize is not
    // overridden, so the size of the corrupt file can still be read.
    bool decode(const std::string& path, engine::Image& out) override {
        if (path.find("corrupt") != std::string::npos) return false;
        return readSize(path, out.width, out.height);
    }
};

TEST_F(ApplicationLayerPagingTest, AnIconThatDoesNotDecodeBecomesTheLauncherIconWhenItIsNeeded) {
    // The decoder is set for the whole process, so the test has to take it away again at its end
    // or later tests would load their images through it.
    engine::TextureCache::setImageDecoder(std::make_shared<FailingBodyDecoder>());
    writeScratch("corrupt.png", fixtures::png(100, 100));
    AppItemLayer* tile = AppItemLayer::create();
    tile->updateIcon("corrupt.png");
    EXPECT_EQ(tile->getIconPath(), "corrupt.png") << "known only once decoded";
    tile->setResident(true);
    // The order matters: the loads must have finished before the UI tasks are drained, because the
    // tile learns of the failure in one of those tasks.
    engine::Director::getInstance()->getTextureCache()->waitForPendingLoads();
    engine::Director::getInstance()->drainUiTasks();
    EXPECT_EQ(tile->getIconPath(), "ic_launcher.png");
    ASSERT_NE(tile->getIcon(), nullptr);
    EXPECT_EQ(tile->getIcon()->getFileName(), "ic_launcher.png");
    EXPECT_EQ(tile->getIcon()->getParent(), tile);
    // The replacement takes over the resident state: it asks for its own pixels without another
    // setResident call.
    EXPECT_TRUE(tile->getIcon()->hasPixelRequest());
    engine::TextureCache::setImageDecoder(nullptr);
}

TEST_F(ApplicationLayerPagingTest, AnIconThatFailsAfterItsTileWasGivenAwayLeavesTheNewIcon) {
    engine::TextureCache::setImageDecoder(std::make_shared<FailingBodyDecoder>());
    writeScratch("corrupt.png", fixtures::png(100, 100));
    AppItemLayer* tile = AppItemLayer::create();
    // Resident from the start, so that showing the first application already asks for its icon's
    // pixels and the failure is under way when the second one takes the tile.
    tile->setResident(true);
    AppInfoData* broken = app("broken");
    broken->setIconPath("corrupt.png");
    AppInfoData* fine = app("fine");
    tile->showApp(broken);
    tile->showApp(fine);  // before the first icon's decode has answered
    engine::Director::getInstance()->getTextureCache()->waitForPendingLoads();
    engine::Director::getInstance()->drainUiTasks();
    // The late failure belongs to the icon of `broken`. Were it applied to whatever the tile shows
    // now, `fine` would end up with the launcher icon.
    EXPECT_EQ(tile->getIconPath(), "icon.png");
    ASSERT_NE(tile->getIcon(), nullptr);
    EXPECT_EQ(tile->getIcon()->getFileName(), "icon.png");
    EXPECT_EQ(tile->getAppInfoData(), fine);
    EXPECT_EQ(tile->getNameLabel()->getString(), "App fine");
    // The tile only points at the records, so the test frees them, after the last check that reads
    // them.
    delete broken;
    delete fine;
    engine::TextureCache::setImageDecoder(nullptr);
}

struct DotsCase {
    int apps;
    int page;
};

TEST_F(ApplicationLayerPagingTest, PageDotsStayOnScreenWithTheCurrentPageAmongThem) {
    // These make 2, 20, 49 and 84 pages. 49 is the largest number at which every page has a dot,
    // and the 84 pages are looked at from the first, a middle and the last page.
    const DotsCase cases[] = {{24, 1}, {240, 10}, {588, 48}, {1000, 0}, {1000, 42}, {1000, 83}};
    for (const DotsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apps << " apps, page " << c.page);
        ApplicationLayer* grid = ApplicationLayer::create();
        grid->showView(appList(c.apps));
        // Sets the page directly and redraws the dots, without any scrolling.
        grid->setCurrentLayerIndex(c.page);
        grid->resetDrawNode();
        const int pages = grid->getLayerTotalNum();
        const auto& dots = grid->getDrawNode()->getShapes();
        // Up to 49 pages (588 apps) every page has its dot; beyond, 49 show.
        ASSERT_EQ(static_cast<int>(dots.size()), std::min(pages, 49));
        int current = -1;
        for (size_t k = 0; k < dots.size(); ++k) {
            const auto& dot = dots[k];
            // A full dot has radius 9, so its centre may be at 290 at the least, with its edge at
            // 281; the right side mirrors this.
            EXPECT_GE(dot.rect.origin.x - dot.radius, 290 - 9.0f);
            EXPECT_LE(dot.rect.origin.x + dot.radius, width() - 290 + 9.0f);
            // Full opacity marks the current page. The check inside catches a second such dot, and
            // the assertion after the loop catches none at all.
            if (dot.color.a == 255) {
                EXPECT_EQ(current, -1) << "one current dot";
                current = static_cast<int>(k);
            }
        }
        ASSERT_GE(current, 0);
        EXPECT_EQ(dots[static_cast<size_t>(current)].radius, 9);
        if (pages <= 49) {
            EXPECT_EQ(current, c.page);
            for (const auto& dot : dots) EXPECT_EQ(dot.radius, 9);
        } else {
            // The ends are small where more pages lie beyond them.
            EXPECT_EQ(dots.front().radius, c.page > 24 ? 5 : 9);
            // The current page has 24 dots on either side where there is room. With 84 pages, page
            // 25 would show 1 to 49, so the front dot turns small, and page 59 would show 35 to
            // 83, so the back dot is full again. Page 0 gives 9 and 5, page 42 gives 5 and 5, page
            // 83 gives 5 and 9.
            EXPECT_EQ(dots.back().radius, c.page < pages - 25 ? 5 : 9);
        }
    }
}

}  // namespace

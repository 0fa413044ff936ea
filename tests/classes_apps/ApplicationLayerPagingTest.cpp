// What a page costs: only the tiles of the current page and its neighbours
// are shown and hold their icons' pixels, tiles far away are filled in over
// the frames after opening, and the page dots stay on screen however many
// pages there are.
#include "GridFixture.h"

#include <memory>

#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

namespace {

class ApplicationLayerPagingTest : public GridFixture {
protected:
    // Right from the top row's last column: the next page, settled.
    static void nextPage(ApplicationLayer* grid) {
        grid->setCurrentFocusIndex(grid->getCurrentLayerIndex() * ApplicationLayer::kPerPage + 5);
        grid->rightArrowOper();
        settle();
    }
    // Pages whose tiles are shown / hold their icons' pixels.
    static std::vector<int> pagesWhere(ApplicationLayer* grid, bool (*test)(AppItemLayer*)) {
        std::vector<int> pages;
        const auto& tiles = grid->getAppItemList();
        for (size_t i = 0; i < tiles.size(); i += ApplicationLayer::kPerPage) {
            bool all = true;
            for (size_t k = i; k < std::min(tiles.size(), i + ApplicationLayer::kPerPage); ++k) {
                all = all && test(tiles[k]);
            }
            if (all) pages.push_back(static_cast<int>(i) / ApplicationLayer::kPerPage);
        }
        return pages;
    }
    static bool shown(AppItemLayer* tile) { return tile->isVisible(); }
    static bool resident(AppItemLayer* tile) {
        return tile->isResident() && tile->getIcon() && tile->getIcon()->hasPixelRequest();
    }
    static bool prepared(AppItemLayer* tile) { return tile->isPrepared() && tile->getIcon(); }
};

using Pages = std::vector<int>;

TEST_F(ApplicationLayerPagingTest, FarTilesAreMadeWhole) {
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(appList(120));   // ten pages
    scene_->addChild(grid);
    EXPECT_EQ(grid->getAppItemList().size(), 120u) << "every tile exists at once";
    EXPECT_EQ(pagesWhere(grid, prepared), (Pages{0, 1}));

    settle();
    ASSERT_EQ(pagesWhere(grid, prepared).size(), 10u) << "filled in within a few frames";
    AppItemLayer* far = grid->getAppItemByIndex(119);
    EXPECT_EQ(far->getIconPath(), "icon.png");
    EXPECT_EQ(far->getIcon()->getFileName(), "icon.png");
    EXPECT_FLOAT_EQ(far->getIcon()->getScale(), 1.25f);   // 150 / 120
    EXPECT_EQ(far->getNameLabel()->getString(), "App p119");
    EXPECT_EQ(far->getNameLabel()->getScale(), 0.0f);
}

TEST_F(ApplicationLayerPagingTest, OnlyTheCurrentPageAndItsNeighboursShowAndHoldPixels) {
    ApplicationLayer* grid = makeGrid(120);
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{0, 1}));
    EXPECT_EQ(pagesWhere(grid, resident), (Pages{0, 1}));

    nextPage(grid);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 1);
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{0, 1, 2}));
    EXPECT_EQ(pagesWhere(grid, resident), (Pages{0, 1, 2}));

    nextPage(grid);
    nextPage(grid);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 3);
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{2, 3, 4}));
    // A page two away keeps its pixels (back and forth costs nothing);
    // three away gives them back.
    EXPECT_EQ(pagesWhere(grid, resident), (Pages{1, 2, 3, 4}));

    // A removal jumps the view without animation: the same rule holds.
    AppInfoData gone;
    gone.setPackageName("p0");
    gone.setClassName("Main");
    grid->deleAppItem(&gone);
    const int page = grid->getCurrentLayerIndex();
    EXPECT_EQ(page, 2) << "the focused application moved back a place, onto page 2";
    EXPECT_EQ(pagesWhere(grid, shown), (Pages{1, 2, 3}));
}

TEST_F(ApplicationLayerPagingTest, TilesThreePagesBehindGiveTheirPixelsBack) {
    ApplicationLayer* grid = makeGrid(40);
    for (int i = 0; i < 3; ++i) nextPage(grid);
    EXPECT_EQ(grid->getCurrentLayerIndex(), 3);
    AppItemLayer* first = grid->getAppItemByIndex(0);
    EXPECT_FALSE(first->isResident());
    EXPECT_FALSE(first->getIcon()->hasPixelRequest());
    EXPECT_TRUE(resident(grid->getAppItemByIndex(39)));
}

// The header reads as an image, the body does not decode.
class FailingBodyDecoder : public engine::ImageDecoder {
public:
    bool decode(const std::string& path, engine::Image& out) override {
        if (path.find("corrupt") != std::string::npos) return false;
        return readSize(path, out.width, out.height);
    }
};

TEST_F(ApplicationLayerPagingTest, AnIconThatDoesNotDecodeBecomesTheLauncherIconWhenItIsNeeded) {
    engine::TextureCache::setImageDecoder(std::make_shared<FailingBodyDecoder>());
    writeScratch("corrupt.png", fixtures::png(100, 100));
    AppItemLayer* tile = AppItemLayer::create();
    tile->updateIcon("corrupt.png");
    EXPECT_EQ(tile->getIconPath(), "corrupt.png") << "known only once decoded";
    tile->setResident(true);
    engine::Director::getInstance()->getTextureCache()->waitForPendingLoads();
    engine::Director::getInstance()->drainUiTasks();
    EXPECT_EQ(tile->getIconPath(), "ic_launcher.png");
    ASSERT_NE(tile->getIcon(), nullptr);
    EXPECT_EQ(tile->getIcon()->getFileName(), "ic_launcher.png");
    EXPECT_EQ(tile->getIcon()->getParent(), tile);
    EXPECT_TRUE(tile->getIcon()->hasPixelRequest());
    engine::TextureCache::setImageDecoder(nullptr);
}

struct DotsCase {
    int apps;
    int page;
};

TEST_F(ApplicationLayerPagingTest, PageDotsStayOnScreenWithTheCurrentPageAmongThem) {
    const DotsCase cases[] = {{24, 1}, {240, 10}, {588, 48}, {1000, 0}, {1000, 42}, {1000, 83}};
    for (const DotsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apps << " apps, page " << c.page);
        ApplicationLayer* grid = ApplicationLayer::create();
        grid->showView(appList(c.apps));
        grid->setCurrentLayerIndex(c.page);
        grid->resetDrawNode();
        const int pages = grid->getLayerTotalNum();
        const auto& dots = grid->getDrawNode()->getShapes();
        // Up to 49 pages (588 apps) every page has its dot; beyond, 49 show.
        ASSERT_EQ(static_cast<int>(dots.size()), std::min(pages, 49));
        int current = -1;
        for (size_t k = 0; k < dots.size(); ++k) {
            const auto& dot = dots[k];
            EXPECT_GE(dot.rect.origin.x - dot.radius, 290 - 9.0f);
            EXPECT_LE(dot.rect.origin.x + dot.radius, width() - 290 + 9.0f);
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
            EXPECT_EQ(dots.back().radius, c.page < pages - 25 ? 5 : 9);
        }
    }
}

}  // namespace

// The wallpaper grid against a real wallpaper service: layout, counts and
// thumbnails, the four moves with their row scrolls, preview requests, the
// failures (slow service, missing or broken thumbnails) and the releases.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/home/MainLayer.h"
#include "Classes/settings/SettingBackground.h"
#include "Classes/settings/SettingLayer.h"
#include "tests/classes_wallpaper/WallpaperFixture.h"
#include "tests/support/RealTime.h"

using engine::Vec2;

namespace {

// The width of the frame in which the positions below are worked out; its height, 1080, is written
// out in the sums.
constexpr float kW = 1920;

class WallpaperLayerTest : public WallpaperFixture {
protected:
    // Puts the focus on `index` as the keys would leave it.
    void focus(int index) {
        // Shrinks the old tile before the index changes; afterwards getCurItemIndex() would name
        // the new one and two tiles would stay enlarged. Both tiles must exist, as neither is
        // checked for null.
        tile(grid_->getCurItemIndex())->setScale(1.0f);
        grid_->setCurItemIndex(index);
        tile(index)->setScale(WallpaperLayer::kFocusScale);
        grid_->getFocusFrame()->setPosition(tileCentre(index));
    }
    // Checks the index, the frame and the scale of each tile the grid holds. The focused tile must
    // exist, because tileCentre() reads it.
    void expectFocusOn(int index) {
        EXPECT_EQ(grid_->getCurItemIndex(), index);
        // Both points are in the container's coordinates, so the comparison holds however far the
        // grid is scrolled.
        EXPECT_EQ(framePosition(), tileCentre(index));
        for (int i = 0; i < grid_->getWallItemCount(); ++i) {
            // In a long list tiles far from the screen do not exist, and tile() gives null for
            // them.
            if (tile(i)) {
                EXPECT_FLOAT_EQ(tile(i)->getScale(), i == index ? 1.1f : 1.0f) << "tile " << i;
            }
        }
    }
    // Where the container really is. During a scroll it trails getCurScrollViewOffset(), which
    // already holds the target.
    float containerY() const { return grid_->getScrollView()->getContainer()->getPositionY(); }
    // The addresses of the full-size images asked of the host, in order.
    std::vector<std::string> previewDownloads() const {
        std::vector<std::string> urls;
        for (const std::string& r : host_.requestsFor("download", "downloadImage")) {
            // Thumbnails are asked for through the same host action; the service name in the
            // message tells the two apart.
            if (r.find(ServiceNames::kWallpaperBigImage) == std::string::npos) continue;
            // 7 is the length of "url":" with its quotes. The search works on the raw message, so
            // it needs JSON without spaces after the colon and without escaped slashes.
            const size_t at = r.find(R"("url":")") + 7;
            urls.push_back(r.substr(at, r.find('"', at) - at));
        }
        return urls;
    }
};

// Five served wallpapers and the built-in one make six, in rows of 4 and 2.
TEST_F(WallpaperLayerTest, SixWallpapersMakeTwoRowsOfFourWithCountsAndThumbnails) {
    openStoreWith(5);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(grid_->getWallItemCount(), 6);
    EXPECT_EQ(grid_->getWallItemCol(), 4);
    EXPECT_EQ(grid_->getWallItemRow(), 2);
    engine::Node* container = grid_->getScrollView()->getContainer();
    // 90 above the first row and 276 for each row (a tile of 216 and a gap of 60): 90 + 2 * 276 =
    // 642.
    EXPECT_EQ(container->getContentSize(), engine::Size(kW, 642));
    // The content is lower than the window, so it is lifted by 1080 - 642 = 438 to hang from the
    // top edge instead of resting on the bottom.
    EXPECT_EQ(grid_->getCurScrollViewOffset(), Vec2(0, 1080 - 642));
    EXPECT_EQ(container->getPosition(), Vec2(0, 1080 - 642));

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        ASSERT_NE(tile(i), nullptr);
        // Rows count down from the top while y grows upwards. Tile 5 is in column 1 of row 1: x =
        // 102 + 444 = 546, y = 642 - 90 - 216 - 276 = 60.
        const Vec2 expected(102 + 444 * (i % 4), 642 - 90 - 216 - 276 * (i / 4));
        EXPECT_EQ(tile(i)->getPosition(), expected);
        EXPECT_EQ(tile(i)->getLastVec(), expected);
        EXPECT_EQ(tile(i)->getTag(), i);
        EXPECT_EQ(tile(i)->getContentSize(), engine::Size(384, 216));
        // The built-in wallpaper shifts the list by one: tile i shows "w<i-1>", whose hits are 100
        // + i - 1. Tile 1 reads 100.
        EXPECT_EQ(tile(i)->getLabel()->getString(), i == 0 ? "" : "下载量:" + std::to_string(99 + i));
        EXPECT_EQ(tile(i)->getBadge() != nullptr, i == 0);
        const std::string thumb =
            i == 0 ? "bg.jpg" : cacheName(server_.url("/w" + std::to_string(i - 1) + "_thumb.jpg"));
        EXPECT_EQ(tileImage(i), thumb);
        // The name alone could be set before the picture is there; the cache entry shows that it
        // was loaded.
        EXPECT_NE(cache()->getTextureForKey(thumb), nullptr);
        // Every picture fills its tile exactly, whatever its own size.
        engine::Sprite* bg = tile(i)->getBackground();
        EXPECT_FLOAT_EQ(bg->getContentSize().width * bg->getScaleX(), 384);
        EXPECT_FLOAT_EQ(bg->getContentSize().height * bg->getScaleY(), 216);
    }
    EXPECT_EQ(grid_->getWallItem(6), nullptr);
    // The built-in wallpaper is a package file: nothing is downloaded for it.
    EXPECT_EQ(host_.requestsFor("download", "downloadImage").size(), 5u);
    expectFocusOn(0);
    EXPECT_EQ(grid_->getFocusFrame()->getLocalZOrder(), 1);
}

// Fewer than four items make as many columns as items; from four on the columns stay at 4 and the
// rows round up, so 5 gives 2 rows and 9 gives 3.
TEST_F(WallpaperLayerTest, CountsFollowTheListLength) {
    const struct {
        int n, columns, rows;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 1}, {4, 4, 1}, {5, 4, 2}, {8, 4, 2}, {9, 4, 3}, {2000, 4, 500}};
    WallpaperLayer* grid = WallpaperLayer::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        WallpaperDataVec list;
        // The slots are null on purpose: the counts must come from the length, without reading a
        // record.
        list.items.resize(c.n, nullptr);
        grid->resetWallItemRowAndCol(&list);
        EXPECT_EQ(grid->getWallItemCount(), c.n);
        EXPECT_EQ(grid->getWallItemCol(), c.columns);
        EXPECT_EQ(grid->getWallItemRow(), c.rows);
    }
    // A null list leaves the counts as they were, here those of the last case.
    grid->resetWallItemRowAndCol(nullptr);
    EXPECT_EQ(grid->getWallItemCount(), 2000);
}

TEST_F(WallpaperLayerTest, MovesAmongSixWallpapers) {
    openStoreWith(5);
    // Tiles 0 to 3 form the top row, 4 and 5 the second. Down adds 4, so from 2 it would reach 6,
    // which does not exist, and the focus stays; Left and Right run on across the row ends.
    const struct {
        const char* name;
        int from;
        void (WallpaperLayer::*key)();
        int to;
    } cases[] = {
        {"Down to a missing tile of the shorter row", 2, &WallpaperLayer::downArrowOper, 2},
        {"Down", 1, &WallpaperLayer::downArrowOper, 5},
        {"Up", 5, &WallpaperLayer::upArrowOper, 1},
        {"Up in the top row", 3, &WallpaperLayer::upArrowOper, 3},
        {"Right at a row's end to the next row", 3, &WallpaperLayer::rigthArrowOper, 4},
        {"Left at a row's start to the row above", 4, &WallpaperLayer::leftArrowOper, 3},
        {"Right", 0, &WallpaperLayer::rigthArrowOper, 1},
        {"Left", 2, &WallpaperLayer::leftArrowOper, 1},
        {"Left on the first", 0, &WallpaperLayer::leftArrowOper, 0},
        {"Right on the last", 5, &WallpaperLayer::rigthArrowOper, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focus(c.from);
        (grid_->*c.key)();
        advance(0.1);  // half-way: the frame is moving, the tile not enlarged yet
        // In the cases that go nowhere the frame already stands on the target and its tile is
        // enlarged, so the half-way checks do not apply.
        if (c.to != c.from) {
            EXPECT_NE(framePosition(), tileCentre(c.to));
            EXPECT_FLOAT_EQ(tile(c.to)->getScale(), 1.0f);
        }
        advance(0.2);
        expectFocusOn(c.to);
        EXPECT_EQ(grid_->getCurScrollViewOffset(), Vec2(0, 1080 - 642)) << "two rows fit: no scrolling";
    }
}

// A valid reply without entries still leaves one tile, so there is a focus to keep, unlike with an
// invalid reply.
TEST_F(WallpaperLayerTest, WithOnlyTheBuiltInWallpaperNoKeyMovesAnything) {
    server_.serve("/hot", R"({"success":true,"data":{"list":[]}})", "application/json");
    openStore();
    settle();
    EXPECT_EQ(grid_->getWallItemCol(), 1);
    EXPECT_EQ(grid_->getWallItemRow(), 1);
    for (auto key : {&WallpaperLayer::upArrowOper, &WallpaperLayer::downArrowOper, &WallpaperLayer::leftArrowOper,
                     &WallpaperLayer::rigthArrowOper}) {
        (grid_->*key)();
        advance(0.3);
        expectFocusOn(0);
    }
}

TEST_F(WallpaperLayerTest, AnInvalidReplyGivesAnEmptyGridThatIgnoresEveryKey) {
    server_.serve("/hot", R"({"success":false})", "application/json");
    openStore();
    settle();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(grid_->getWallItemCount(), 0);
    // With no tiles there is no focus frame either, so the focus helpers of this class, which read
    // it, cannot be used here.
    EXPECT_EQ(grid_->getFocusFrame(), nullptr);
    grid_->upArrowOper();
    grid_->downArrowOper();
    grid_->leftArrowOper();
    grid_->rigthArrowOper();
    // -1 stands for the focused tile. The grid has none, and no record may be looked up for it.
    grid_->enterArrowOper(-1);
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(previewDownloads().empty());
}

TEST_F(WallpaperLayerTest, SixteenWallpapersScrollARowWithinTheContent) {
    openStoreWith(15);
    EXPECT_EQ(grid_->getWallItemRow(), 4);
    EXPECT_EQ(grid_->getScrollView()->getContainer()->getContentSize().height, 1194);
    // Four rows need 90 + 4 * 276 = 1194, which is 114 more than the window. The offset therefore
    // runs from -114, the top of the list, to 0, its end.
    EXPECT_EQ(grid_->getCurScrollViewOffset(), Vec2(0, -114));
    // A scroll shifts the offset by one row, 276, and then holds it within -114 and 0. Down to
    // tile 8 needs none: its centre is 444 - 114 = 330, above 192. Down to tile 12 gives -114 +
    // 276 = 162, held at 0.
    const struct {
        const char* name;
        int from;
        void (WallpaperLayer::*key)();
        int to;
        float offset;
    } steps[] = {
        {"Down to the second row", 0, &WallpaperLayer::downArrowOper, 4, -114},
        {"Down to the third row", 4, &WallpaperLayer::downArrowOper, 8, -114},
        // Centre 168 - 114 = 54 is below 192: up a row, but no higher than 0.
        {"Down to the last row scrolls to the end", 8, &WallpaperLayer::downArrowOper, 12, 0},
        {"Right along the last row", 12, &WallpaperLayer::rigthArrowOper, 13, 0},
        {"Left back", 13, &WallpaperLayer::leftArrowOper, 12, 0},
        // Centre 444 + 0 is not above 1080 - 192.
        {"Up to the third row does not scroll", 12, &WallpaperLayer::upArrowOper, 8, 0},
        {"Up to the second row", 8, &WallpaperLayer::upArrowOper, 4, 0},
        // Centre 996 is above 888: down a row, but no lower than -114.
        {"Up to the first row scrolls back to the start", 4, &WallpaperLayer::upArrowOper, 0, -114},
        {"Left from the row start to the row above", 4, &WallpaperLayer::leftArrowOper, 3, -114},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The steps run on from each other and keep the offset, apart from the last, which starts
        // at 4 while the focus is on 0.
        if (grid_->getCurItemIndex() != s.from) focus(s.from);
        (grid_->*s.key)();
        // Read before any frame has run: the target must be known at once, so that a key pressed
        // during the scroll reckons from it and not from a position on the way.
        EXPECT_EQ(grid_->getCurScrollViewOffset(), Vec2(0, s.offset)) << "stored at once";
        advance(0.3);
        EXPECT_FLOAT_EQ(containerY(), s.offset) << "and scrolled to in 0.15 s";
        expectFocusOn(s.to);
    }
}

TEST_F(WallpaperLayerTest, PreviewsTakeTheAddressForTheScreenHeight) {
    openStoreWith(3);
    grid_->enterArrowOper(2);
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(grid_->getCurPreIndex(), 2);
    // Item 2 is "w1", as the built-in wallpaper takes place 0.
    EXPECT_EQ(previewDownloads(), std::vector<std::string>{server_.url("/w1_1080.jpg")});
    closeStore();
    // The picture was asked for but never delivered, so the overlay is taken down here before the
    // store is opened again.
    PlatformInterface::getInstance()->removeLoadingLayer();

    // A window 1920 x 720 wide shows 720 lines of the 1920-wide frame.
    engine::Director::getInstance()->setFrameSize({1920, 720});
    // Makes sure the smaller frame really switches the choice of address; otherwise the rest would
    // test the full-size case again.
    ASSERT_FALSE(imgSubfixForPixes());
    openStore();
    settleWithDownloads();
    // The host's record still holds the request from the first store, so the checks compare with
    // this count rather than with 0.
    const size_t asked = previewDownloads().size();
    grid_->enterArrowOper(-1);  // the built-in wallpaper is a package file
    EXPECT_EQ(previewDownloads().size(), asked);
    grid_->enterArrowOper(1);
    EXPECT_EQ(previewDownloads().back(), server_.url("/w0_720.jpg"));
}

// With a preview open, Up and Down change the previewed item by one, not by a row of four, and
// each change goes through overlay, download and load like the first opening.
TEST_F(WallpaperLayerTest, UpAndDownSwitchTheOpenPreviewAlongTheList) {
    openStoreWith(2);  // three items, the built-in one first
    grid_->enterArrowOper(1);
    settleWithDownloads();
    WallpaperPreviewLayer* preview = grid_->getWallpaperPreviewLayer();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getParent(), grid_);
    EXPECT_EQ(preview->getLocalZOrder(), 10);
    EXPECT_FALSE(overlayShown());
    const std::string first = cacheName(server_.url("/w0_1080.jpg"));
    EXPECT_EQ(preview->getCurPath(), first);

    grid_->downArrowOper();
    EXPECT_TRUE(overlayShown());
    settleWithDownloads();
    const std::string second = cacheName(server_.url("/w1_1080.jpg"));
    EXPECT_EQ(grid_->getCurPreIndex(), 2);
    EXPECT_EQ(preview->getCurPath(), second);
    EXPECT_EQ(cache()->getTextureForKey(first), nullptr) << "the replaced image left the cache";

    grid_->downArrowOper();  // the last wallpaper: nothing
    grid_->upArrowOper();
    settleWithDownloads();
    // This picture left the cache when the second replaced it, so going back has to load it anew.
    EXPECT_EQ(preview->getCurPath(), first);
    grid_->upArrowOper();
    settleWithDownloads();
    EXPECT_EQ(grid_->getCurPreIndex(), 0);
    EXPECT_EQ(preview->getCurPath(), "bg.jpg");
    grid_->upArrowOper();  // the first: nothing
    EXPECT_EQ(grid_->getCurPreIndex(), 0);
    // An overlay put up for a key that asks for no picture would have nothing to take it down.
    EXPECT_FALSE(overlayShown());

    // Left and Right go to the preview's choices; the grid's focus stays.
    grid_->rigthArrowOper();
    EXPECT_EQ(preview->getCurIndex(), 1);
    grid_->leftArrowOper();
    EXPECT_EQ(preview->getCurIndex(), 0);
    EXPECT_EQ(grid_->getCurItemIndex(), 0);

    // OK applies and closes it; the grid keeps its focus.
    grid_->enterArrowOper(-1);
    EXPECT_EQ(grid_->getWallpaperPreviewLayer(), nullptr);
    // A null getter does not show that the layer left the tree; the children are searched for it
    // as well.
    for (engine::Node* child : grid_->getChildren())
        EXPECT_NE(child->getTypeName(), std::string("WallpaperPreviewLayer"));
    // The built-in wallpaper was showing, so its plain file name is what the preview stores.
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag", ""), "bg.jpg");
    expectFocusOn(0);
}

// A store opened from the settings screen of a home screen, as the viewer
// opens it (the home screen forwards the keys and handles Back).
struct OpenedStore {
    SettingLayer* setting = nullptr;
    WallpaperLayer* grid = nullptr;
};

TEST_F(WallpaperLayerTest, AListThatDoesNotComeTakesTheOverlayDownWithAToast) {
    // Keeps the case of the hung service short; the request is given up after 0.3 s.
    engine::HttpClient::getInstance()->setTotalTimeout(std::chrono::milliseconds(300));
    server_.fail("/busy", 500);
    server_.serve("/broken", "<html>not a list</html>", "text/html");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"no answer before the client's timeout", "/hung"},
        {"status 500", "/busy"},
        {"not a hot list", "/broken"},
    };
    // The answer is held back and not released in this test, so the timeout is what ends the
    // request.
    server_.hold("/hung", hotList(3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.reply("common", "getHotWallpaperUrl", server_.url(c.path));
        MainLayer* home = nullptr;
        // Opened through a home screen, because the Back key below is forwarded by it.
        SettingLayer* setting = openStoreFromSettings(home);
        ASSERT_NE(grid_, nullptr);
        settle();
        EXPECT_EQ(grid_->getWallItemCount(), 0);
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(toasts(), std::vector<std::string>{text(WallpaperLayer::kListFailedKey)});
        EXPECT_NE(text(WallpaperLayer::kListFailedKey),
                  LanguageManager::getInstance()->getLocalStringByKey("no-such-key"));
        press(engine::KeyCode::KEY_BACK);
        EXPECT_EQ(setting->getWallpaperLayer(), nullptr) << "Back leaves the store";
        // Back has removed the grid, so the fixture's pointer must not be used again.
        grid_ = nullptr;
        root()->removeChild(home, true);
        // A toast still showing would be counted in the next case, which expects exactly one.
        advance(2.5);  // the toast goes
    }
}

TEST_F(WallpaperLayerTest, AReopenedStoreShowsItsOwnAnswerNotTheOneOfAHungRequest) {
    // The first store asks, the service hangs; the viewer leaves and opens
    // the store again, and the service now answers at once.
    server_.hold("/hung", hotList(3));
    host_.reply("common", "getHotWallpaperUrl", server_.url("/hung"));
    openStore();
    // Gives the first request time to go out before the store closes; the hit count of /hung
    // confirms below that it did.
    advance(0.2);
    closeStore();
    serveHotList(6);
    host_.reply("common", "getHotWallpaperUrl", server_.url("/hot"));
    openStore();
    // The fresh answer, without waiting behind the hung one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(10 * realTimeScale());
    while (grid_->getWallItemCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        // The sleep gives the network real time; the frame after it lets a finished answer reach
        // the grid.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        advance(1 / 60.f);
    }
    // 6 served and the built-in one. The hung list would make 4, so the two answers cannot be
    // confused, here or after the late one arrives.
    EXPECT_EQ(grid_->getWallItemCount(), 7);
    EXPECT_EQ(server_.hits("/hung"), 1);
    server_.release();  // the old answer comes late: dropped
    settle();
    EXPECT_EQ(grid_->getWallItemCount(), 7);
    ASSERT_NE(tile(6), nullptr);
    // Tile 6 shows "w5", with hits 100 + 5.
    EXPECT_EQ(tile(6)->getLabel()->getString(), "下载量:105");
}

// The two failures come by different ways: for the 404 the host reports status 0, while the HTML
// page is saved and reported with status 1 and fails when it is decoded. Both must end in the same
// toast.
TEST_F(WallpaperLayerTest, APictureThatCannotBeHadTakesTheOverlayDownWithAToast) {
    serveHotList(4);
    // The thumbnails stay good, so the grid looks normal and the failure shows first on OK.
    server_.fail("/w0_1080.jpg", 404);
    server_.serve("/w1_1080.jpg", "<html>moved</html>", "text/html");
    openStore();
    settleWithDownloads();
    const struct {
        const char* name;
        int index;
    } cases[] = {{"404", 1}, {"not an image", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid_->rigthArrowOper();
        advance(0.3);
        ASSERT_EQ(grid_->getCurItemIndex(), c.index);
        grid_->enterArrowOper(-1);
        EXPECT_TRUE(overlayShown());
        settleWithDownloads();
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(grid_->getWallpaperPreviewLayer(), nullptr);
        EXPECT_EQ(toasts().back(), text(WallpaperLayer::kImageFailedKey));
        expectFocusOn(c.index);
        // Lets the toast go, so that the check after the loop finds just the one for the missing
        // address.
        advance(2.5);
    }
    // No address at all: said at once, nothing asked of the host.
    auto* list = grid_->getWallpaperDataVec();
    // Changes the grid's own record. Item 3 is "w2", and the full-size address is the one this
    // screen height uses.
    list->items[3]->setUrl("");
    const size_t asked = host_.requestsFor("download", "downloadImage").size();
    grid_->enterArrowOper(3);
    // Checked without settling: the refusal has to come within the call itself.
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(toasts(), std::vector<std::string>{text(WallpaperLayer::kImageFailedKey)});
    EXPECT_EQ(host_.requestsFor("download", "downloadImage").size(), asked);
}

TEST_F(WallpaperLayerTest, APictureTheViewerStoppedWaitingForOpensNoPreview) {
    openStoreWith(6);
    // OK on wallpaper 1, Back (it takes the overlay away), Right.
    grid_->enterArrowOper(1);
    ASSERT_TRUE(overlayShown());
    // What Back does while a picture is awaited. The download itself goes on, so its result still
    // arrives and has to be ignored.
    PlatformInterface::getInstance()->removeLoadingLayer();
    grid_->rigthArrowOper();
    advance(0.3);
    settleWithDownloads();  // the picture of wallpaper 1 arrives
    EXPECT_EQ(grid_->getWallpaperPreviewLayer(), nullptr);
    // Opening by index did not move the focus from 0, so Right has brought it to 1.
    expectFocusOn(1);
    // OK on wallpaper 2 then on 3 before either came: only 3 opens.
    grid_->enterArrowOper(2);
    grid_->enterArrowOper(3);
    settleWithDownloads();
    ASSERT_NE(grid_->getWallpaperPreviewLayer(), nullptr);
    EXPECT_EQ(grid_->getWallpaperPreviewLayer()->getCurPath(), cacheName(server_.url("/w2_1080.jpg")));
}

TEST_F(WallpaperLayerTest, ThumbnailsThatFailKeepTheDefaultImage) {
    serveHotList(3);
    server_.fail("/w0_thumb.jpg", 404);
    server_.serve("/w1_thumb.jpg", "<html>moved</html>", "text/html");
    openStore();
    settleWithDownloads();
    // This file was never saved, as the host reported status 0; the next one was saved and
    // reported as done, but does not decode.
    EXPECT_EQ(tileImage(1), WallItemLayer::kDefaultImage) << "404";
    EXPECT_EQ(tileImage(2), WallItemLayer::kDefaultImage) << "not an image";
    EXPECT_EQ(tileImage(3), cacheName(server_.url("/w2_thumb.jpg")));
    // The default picture must really be drawn and stretched to the tile, not just be named.
    EXPECT_NE(tile(2)->getBackground()->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(tile(2)->getBackground()->getContentSize().width * tile(2)->getBackground()->getScaleX(), 384);

    // A full-size image that is not a picture opens no preview.
    server_.serve("/w1_1080.jpg", "<html>moved</html>", "text/html");
    grid_->enterArrowOper(2);
    settleWithDownloads();
    EXPECT_EQ(grid_->getWallpaperPreviewLayer(), nullptr);
    EXPECT_FALSE(overlayShown());
}

TEST_F(WallpaperLayerTest, AHotListOfTwoThousandWallpapersHoldsTilesOnlyNearTheScreen) {
    // With false no image is served: this test counts the requests and never delivers a download.
    server_.serve("/hot", hotList(2000, false), "application/json");
    openStore();
    settle();
    // The built-in one comes on top of the 2000, and 2001 items in rows of four need 501 rows, the
    // last with a single tile.
    EXPECT_EQ(grid_->getWallItemCount(), 2001);
    EXPECT_EQ(grid_->getWallItemRow(), 501);
    // The four rows on screen (and the edge of a fifth) and a page below.
    EXPECT_LE(tileCount(), 4 * 9);
    EXPECT_EQ(tile(2000), nullptr);
    // Thumbnails are asked for as their rows come into view: the first four
    // rows (the built-in wallpaper needs no download), and only they are drawn.
    EXPECT_EQ(host_.requestsFor("download", "downloadImage").size(), 15u);
    // Four rows of four end at tile 15. Tile 16 is kept ready in the next row but not drawn, which
    // is why no thumbnail was asked for it.
    EXPECT_TRUE(tile(15)->isVisible());
    ASSERT_NE(tile(16), nullptr);
    EXPECT_FALSE(tile(16)->isVisible());
    // Down to the end: the last row sits on the window's bottom edge, every
    // row has been asked for once on the way, and the tiles went along.
    for (int i = 0; i < 501; ++i) {
        // The last row is 500 moves away and its one tile is in column 0, where the focus runs;
        // the 501st press finds nothing below.
        grid_->downArrowOper();
        advance(0.2);
        // Away from the top, rows are kept above the screen as well, hence 13 rows and not 9.
        EXPECT_LE(tileCount(), 4 * 13);
    }
    EXPECT_EQ(grid_->getCurItemIndex(), 2000);
    EXPECT_FLOAT_EQ(containerY(), 0);
    EXPECT_EQ(host_.requestsFor("download", "downloadImage").size(), 2000u);
    EXPECT_EQ(tile(0), nullptr);
    ASSERT_NE(tile(2000), nullptr);
    EXPECT_TRUE(tile(2000)->isVisible());
    // 90 + 276 * 501 = 138366, which puts the last tile at y = 60, just the gap above the bottom
    // edge.
    const float height = WallpaperLayer::contentHeight(501);
    EXPECT_EQ(tile(2000)->getPosition(), Vec2(102, height - 90 - 216 - 276 * 500));
    EXPECT_EQ(tile(1997)->getLabel()->getString(), "下载量:2096");
    expectFocusOn(2000);
    // And back up a few rows: reused tiles show their new wallpapers.
    for (int i = 0; i < 12; ++i) {
        grid_->upArrowOper();
        advance(0.2);
    }
    // Twelve rows of four up from 2000 is item 1952.
    expectFocusOn(2000 - 48);
    // Item 1936, four rows above the focus, in row 484 = 500 - 16. Its tile has served another row
    // before, so position and picture must both have been set anew.
    ASSERT_NE(tile(2000 - 48 - 4 * 4), nullptr);
    EXPECT_EQ(tile(2000 - 48 - 16)->getPosition(), Vec2(102, height - 90 - 216 - 276 * (500 - 16)));
    // No thumbnail was delivered in this test, so any other name would be left over from an
    // earlier use of the tile.
    EXPECT_EQ(tile(2000 - 48 - 16)->getImageName(), WallItemLayer::kDefaultImage);
}

TEST_F(WallpaperLayerTest, ALongerHotListIsCutAtTwoThousand) {
    server_.serve("/hot", hotList(2600, false), "application/json");
    openStore();
    settle();
    // The cut applies to the served entries: 2600 become 2000, and the built-in one is added to
    // them.
    EXPECT_EQ(grid_->getWallItemCount(), ServiceData::kMaxHotWallpapers + 1);
    EXPECT_EQ(ServiceData::kMaxHotWallpapers, 2000);
}

TEST_F(WallpaperLayerTest, ScrolledAwayAndBackATileShowsItsThumbnailAgain) {
    openStoreWith(60);
    const std::string first = cacheName(server_.url("/w0_thumb.jpg"));
    EXPECT_EQ(tileImage(1), first);
    for (int i = 0; i < 14; ++i) {
        grid_->downArrowOper();
        advance(0.2);
        // Delivers at every row, so that the rows passed on the way have their thumbnails and the
        // tiles are reused with real pictures in them.
        settleWithDownloads();
    }
    EXPECT_EQ(tile(1), nullptr) << "its tile went to a row further down";
    for (int i = 0; i < 14; ++i) {
        grid_->upArrowOper();
        advance(0.2);
        settleWithDownloads();
    }
    expectFocusOn(0);
    EXPECT_EQ(tileImage(1), first);
    // deliverDownloads() fetches whatever the launcher asks for, so a second request to the host
    // would show here as a second hit.
    EXPECT_EQ(server_.hits("/w0_thumb.jpg"), 1) << "from the host's cache, not downloaded again";
}

TEST_F(WallpaperLayerTest, WhatArrivesAfterTheStoreClosedIsReleased) {
    // The list: the store closes while the service is still answering.
    server_.hold("/hot", hotList(3));
    openStore();
    closeStore();
    // The answer sets out after the grid is gone, so the list arrives with nobody to take it.
    server_.release();
    settle();
    // Thumbnails: a host that reports after the store closed. The images
    // load, nobody hears them, and they leave the cache again.
    openStoreWith(3);
    closeStore();
    // Objects waiting in the pool can still hold textures; drained here, they cannot keep an image
    // in the cache and spoil the check below.
    engine::AutoreleasePool::current().drain();
    for (int i = 0; i < 3; ++i) {
        const std::string name = cacheName(server_.url("/w" + std::to_string(i) + "_thumb.jpg"));
        ASSERT_EQ(cache()->getTextureForKey(name), nullptr);
        // Reports the download a second time. The file is still in the folder from the first time,
        // so the image really loads; the tag is the item's place, one more than the number in its
        // name.
        lumoHostMessage(R"({"module":"download","action":"downloadImageCallback","data":{"status":1,"fileName":")" +
                        name + R"(","tag":)" + std::to_string(i + 1) + R"(,"service":")" +
                        ServiceNames::kWallpaperThumb + R"("}})");
        settle();
        EXPECT_EQ(cache()->getTextureForKey(name), nullptr);
    }
    // The leak checker of the sanitizer build covers the list and records.
}

TEST_F(WallpaperLayerTest, ClosingTheStoreDropsItsImagesButNotOnesShownElsewhere) {
    // The home screen shows the built-in wallpaper, which is also a tile.
    engine::Sprite* home = engine::Sprite::create("bg.jpg");
    ASSERT_NE(home, nullptr);
    root()->addChild(home);
    // Taken after the home sprite is made, so the growth checked below comes from the store's own
    // images.
    const size_t before = cache()->size();
    openStoreWith(5);
    EXPECT_GT(cache()->size(), before);
    closeStore();
    engine::AutoreleasePool::current().drain();
    // Comparing the pointers shows that the shared texture was kept, not dropped and loaded again.
    EXPECT_EQ(cache()->getTextureForKey("bg.jpg"), home->getTexture());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cache()->getTextureForKey(cacheName(server_.url("/w" + std::to_string(i) + "_thumb.jpg"))), nullptr);
    }
}

TEST_F(WallpaperLayerTest, BackgroundIsTheStoredBlurAndFollowsAChange) {
    writeImage("blur_new.jpg", 640, 360);
    openStoreWith(1);
    EXPECT_EQ(grid_->getBackground()->getFileName(), "blur_bg.jpg");
    settings()->setStringForKey("main_bg_image_tag", "blur_new.jpg");
    // Reads the changed setting; the sprite is fetched again afterwards because it may be a new
    // one.
    grid_->updateBg();
    engine::Sprite* bg = grid_->getBackground();
    EXPECT_EQ(bg->getFileName(), "blur_new.jpg");
    // 1920 / 640 and 1080 / 360 are both 3, so the picture fills the frame without distortion.
    EXPECT_FLOAT_EQ(bg->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(bg->getScaleY(), 3.0f);
    EXPECT_EQ(bg->getPosition(), Vec2(960, 540));
}

TEST_F(WallpaperLayerTest, ABlurredWallpaperThatIsGoneFallsBackToThePlainOneThenThePackagedBlur) {
    // Saved in the folder that the fixture adds to the search paths, so the plain name "mine.jpg"
    // is enough to find it.
    writeImage("wallpaper/mine.jpg", 960, 540);
    // The file exists but does not decode, so a check for existence alone would settle on it and
    // show nothing.
    files_.write("wallpaper/broken.jpg", "<html>not a picture</html>");
    const std::string folder = files_.path() + "/wallpaper/";
    const struct {
        const char* name;
        std::string blurred, plain, shown;
    } cases[] = {
        {"the blurred file is deleted", folder + "blur_mine.jpg", "mine.jpg", "mine.jpg"},
        {"the blurred file is no picture", folder + "broken.jpg", "mine.jpg", "mine.jpg"},
        {"both are gone", "/moved/away/blur_x.jpg", "x.jpg", "blur_bg.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings()->setStringForKey("main_bg_image_tag", c.blurred);
        settings()->setStringForKey("main_bg_image_normal_tag", c.plain);
        openStoreWith(1);
        engine::Sprite* store = grid_->getBackground();
        EXPECT_EQ(store->getFileName(), c.shown);
        EXPECT_FLOAT_EQ(store->getContentSize().width * store->getScaleX(), 1920) << "never an empty sprite";
        // The settings screen must choose the same picture from the same two settings as the store
        // does.
        engine::Sprite* setting = SettingBackground::create();
        EXPECT_EQ(setting->getFileName(), c.shown);
        EXPECT_FLOAT_EQ(setting->getContentSize().width * setting->getScaleX(), 1920);
        closeStore();
    }
}

}  // namespace

namespace {

class TapCounter : public WallItemTouchDelegate {
public:
    void wallItemTouchCallback(int tag) override { tags.push_back(tag); }
    // Keeps the tags in order, so a test sees which tile was tapped as well as how often.
    std::vector<int> tags;
};

// Began and Ended use the same finger at the same place, a tap without movement. Both go through
// the dispatcher, as real touches do, so a layer hears them just while it listens.
void tap(Vec2 where) {
    engine::Touch finger(where);
    engine::EventTouch began(engine::EventTouch::Phase::Began, &finger);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&began);
    engine::EventTouch ended(engine::EventTouch::Phase::Ended, &finger);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ended);
}

TEST_F(WallpaperLayerTest, ATapOnATileReachesItsDelegateWithItsTagWhileItIsOnScreen) {
    WallItemLayer* item = WallItemLayer::create();
    TapCounter delegate;
    item->setDelegate(&delegate);
    item->setTag(7);
    // The tile covers 384 x 216 from here, up to (484, 416): (483, 415) is just inside and (99,
    // 210) one unit to the left of it.
    item->setPosition(100, 200);
    root()->addChild(item);
    root()->removeChild(item, false);  // entering twice must not listen twice
    root()->addChild(item);
    tap({110, 210});
    tap({99, 210});   // just outside
    tap({483, 415});  // inside, the far corner
    // Two tags for three taps: the outer one gave none, and a listener registered twice would have
    // given four.
    EXPECT_EQ(delegate.tags, (std::vector<int>{7, 7}));
    EXPECT_FALSE(item->getTouchInside());
    // Keeps the item alive through its removal, so the next tap tests that it stopped listening,
    // not that it is gone.
    item->retain();
    root()->removeChild(item, true);
    tap({110, 210});
    EXPECT_EQ(delegate.tags.size(), 2u) << "no taps once off the screen";
    item->release();
}

}  // namespace

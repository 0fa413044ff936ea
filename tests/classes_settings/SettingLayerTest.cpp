#include "Classes/settings/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/common/LoadingLayer.h"
#include "Classes/home/MainLayer.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

constexpr float kW = 1920;
constexpr float kH = 1080;
// Long enough for the opening animation (0.36 s) or a focus move (0.2 s),
// with the caption's 0.1 s after it.
constexpr double kSettle = 0.5;

Vec2 rest(int index) { return {477.f + 204.f * index, kH / 2 - 75}; }

class SettingLayerTest : public HomeTestEnv {
protected:
    SettingLayer* open() {
        setting_ = SettingLayer::create();
        root()->addChild(setting_, 1);
        return setting_;
    }
    SettingLayer* openSettled() {
        open();
        advance(kSettle);
        return setting_;
    }
    SettingItemLayer* tile(int index) const { return setting_->getTile(index); }
    // Moves the focus to `index` with Right presses, letting each settle.
    void focus(int index) {
        while (setting_->getCurIndex() != index) {
            setting_->rightArrowOper();
            advance(kSettle);
        }
    }
    std::string settingReport(const char* captionKey) const {
        return R"({"module":"analysis","method":"sendEvent","data":{"id":"setting","categery":")" + text("setting") +
               R"(","action":")" + text(captionKey) + R"(","label":"","value":0}})";
    }
    // The methods of every request since the last call, in order.
    std::vector<std::string> methodsSince(size_t& seen) const {
        std::vector<std::string> methods;
        for (; seen < host_.requests.size(); ++seen) {
            const std::string& r = host_.requests[seen];
            const size_t at = r.find("\"method\":\"") + 10;
            methods.push_back(r.substr(at, r.find('"', at) - at));
        }
        return methods;
    }
    void expectFocused(int focused) const {
        for (int i = 0; i < SettingLayer::kTileCount; ++i) {
            SCOPED_TRACE("tile " + std::to_string(i));
            const bool isFocused = i == focused;
            EXPECT_FLOAT_EQ(tile(i)->getScale(), isFocused ? 1.2f : 1.0f);
            EXPECT_EQ(tile(i)->getPosition(), rest(i));
            Label* caption = tile(i)->getLabel();
            EXPECT_FLOAT_EQ(caption->getScale(), isFocused ? SettingItemLayer::kLabelShownScale : 0.f);
            EXPECT_EQ(caption->getPosition(),
                      isFocused ? SettingItemLayer::labelShownPosition() : SettingItemLayer::labelHiddenPosition());
        }
        EXPECT_EQ(setting_->getCurIndex(), focused);
    }

    SettingLayer* setting_ = nullptr;
};

TEST_F(SettingLayerTest, RowOfFiveTilesInTheirColoursIconsAndCaptions) {
    struct Tile {
        const char* icon;
        const char* captionKey;
        Color3B color;
    };
    const Tile expected[] = {
        {"main_icon_wifi.png", "wifi_setting", {244, 71, 37}},
        {"main_icon_bg.png", "wallpaper_setting", {250, 121, 43}},
        {"main_icon_running.png", "start_up", {51, 176, 255}},
        {"main_icon_update.png", "version_check", {101, 191, 97}},
        {"main_icon_aboutus.png", "about", {232, 194, 43}},
    };
    open();
    EXPECT_EQ(setting_->getContentSize(), Size(kW, kH));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        SettingItemLayer* t = tile(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getContentSize(), Size(150, 150));
        EXPECT_EQ(t->getPosition(), rest(i));
        EXPECT_EQ(t->getIcon()->getFileName(), expected[i].icon);
        EXPECT_FLOAT_EQ(t->getIcon()->getContentSize().width * t->getIcon()->getScale(), 150);
        EXPECT_EQ(t->getBg()->getColor(), expected[i].color);
        EXPECT_EQ(t->getBg()->getFileName(), "icon_bg_color.png");
        EXPECT_EQ(t->getShadow()->getFileName(), "main_icon_shadow.png");
        EXPECT_EQ(t->getLabel()->getString(), text(expected[i].captionKey));
        EXPECT_EQ(SettingLayer::getColorByIndex(i), expected[i].color);
    }
    // Indices off the table get the Wi-Fi colour.
    EXPECT_EQ(SettingLayer::getColorByIndex(-1), Color3B(244, 71, 37));
    EXPECT_EQ(SettingLayer::getColorByIndex(5), Color3B(244, 71, 37));
}

TEST_F(SettingLayerTest, KeysWaitForTheOpeningAnimationThenTileZeroHasTheFocus) {
    open();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(tile(i)->isVisible());
        EXPECT_FLOAT_EQ(tile(i)->getScale(), 0.5f);
    }
    EXPECT_TRUE(setting_->getStartFlag());

    advance(0.3);  // tile 4 has not finished popping in yet
    EXPECT_TRUE(tile(4)->isVisible());
    setting_->leftArrowOper();
    setting_->rightArrowOper();
    setting_->enterArrowOper(-1);
    EXPECT_EQ(setting_->getCurIndex(), 0);
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_EQ(setting_->getWifiMainLayer(), nullptr);

    advance(0.2);
    EXPECT_FALSE(setting_->getStartFlag());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tile(i)->isVisible());
    expectFocused(0);
}

// Left and Right from each interesting place: which tile takes the focus and
// which neighbours are nudged (and which way) halfway through the move.
TEST_F(SettingLayerTest, FocusMovesWrapAndNudgeOnlyTheNeighboursOnThisSideOfTheWrap) {
    struct Case {
        int from;
        bool left;
        int to;
        float oldDx;  // the old tile's nudge at its far point, 0 for none
        int far;
        float farDx;
    };
    const Case cases[] = {
        {0, true, 4, 0, 3, -10},                             // wraps: tile 0 is not pushed
        {1, true, 0, 10, 4, 0},                              // tile 4 across the wrap stays
        {2, true, 1, 10, 0, -10},  {4, false, 0, 0, 1, 10},  // wraps: tile 4 is not pushed
        {3, false, 4, -10, 0, 0},                            // tile 0 across the wrap stays
        {2, false, 3, -10, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.left ? " left" : " right"));
        openSettled();
        focus(c.from);
        c.left ? setting_->leftArrowOper() : setting_->rightArrowOper();
        EXPECT_EQ(setting_->getCurIndex(), c.to);
        // The old tile drops to rest size at once and hides its caption.
        EXPECT_FLOAT_EQ(tile(c.from)->getScale(), 1.0f);

        advance(0.1);  // the nudges' far point; the new tile at its pop
        EXPECT_NEAR(tile(c.from)->getPositionX(), rest(c.from).x + c.oldDx, 0.01);
        EXPECT_NEAR(tile(c.far)->getPositionX(), rest(c.far).x + c.farDx, 0.01);
        EXPECT_NEAR(tile(c.to)->getScale(), 1.32f, 0.01);
        EXPECT_EQ(tile(c.to)->getPosition(), rest(c.to));
        for (int i = 0; i < 5; ++i) {
            if (i != c.from && i != c.to && i != c.far) {
                EXPECT_EQ(tile(i)->getPosition(), rest(i));
            }
        }
        EXPECT_FLOAT_EQ(tile(c.from)->getLabel()->getScale(), 0);

        advance(kSettle);
        expectFocused(c.to);
        root()->removeChild(setting_);
    }
}

TEST_F(SettingLayerTest, QuickPressesInterruptTheMoveAndStillEndWithOneFocusedTile) {
    openSettled();
    setting_->rightArrowOper();
    advance(0.05);
    setting_->rightArrowOper();
    advance(0.05);
    setting_->leftArrowOper();
    advance(kSettle);
    expectFocused(1);
}

// OK on each tile: the report, the host requests, and the screen it opens.
TEST_F(SettingLayerTest, OkOpensTheTilesScreenAfterReportingTheChoice) {
    host_.reply("wifi", "getWifiStatus", "3");
    struct Case {
        int index;
        std::vector<std::string> methods;
    };
    const Case cases[] = {
        // Wi-Fi on: the list also asks for the networks in range.
        {0, {"sendEvent", "sendAccessPointChange", "getWifiAvailability", "getWifiStatus", "getAccessPoints"}},
        // The wallpaper store asks for its service address to fetch the list.
        {1, {"sendEvent", "getHotWallpaperUrl"}},
        {2, {"sendEvent", "getBootStart"}},
        {3, {"sendEvent", "checkUpdate"}},
        // The about page asks what the host tells of the box.
        {4, {"sendEvent", "getBoxInfo"}},
    };
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("tile " + std::to_string(c.index));
        openSettled();
        focus(c.index);
        methodsSince(seen);
        setting_->enterArrowOper(-1);
        EXPECT_EQ(methodsSince(seen), c.methods);
        EXPECT_EQ(host_.requestsFor("analysis", "sendEvent").back(),
                  settingReport(SettingLayer::captionKeyForIndex(c.index)));

        Node* opened[] = {setting_->getWifiMainLayer(), setting_->getWallpaperLayer(), setting_->getBootStartLayer(),
                          nullptr, setting_->getAboutLayer()};
        for (int i = 0; i < 5; ++i) {
            if (i == c.index && i != 3) {
                ASSERT_NE(opened[i], nullptr);
                EXPECT_EQ(opened[i]->getParent(), setting_);
                // Above the tiles: added last at the default z-order.
                EXPECT_EQ(setting_->getChildren().back(), opened[i]);
            } else {
                EXPECT_EQ(opened[i], nullptr);
            }
        }
        if (c.index == 0) {
            // The list shows the state the host answered at that moment.
            ASSERT_NE(setting_->getWifiMainLayer()->getControlSwitch(), nullptr);
            EXPECT_TRUE(setting_->getWifiMainLayer()->getControlSwitch()->isOn());
        }
        root()->removeChild(setting_);
        PlatformInterface::getInstance()->removeLoadingLayer();
    }
    EXPECT_EQ(host_.requestsFor("wifi", "sendAccessPointChange")[0],
              R"({"module":"wifi","method":"sendAccessPointChange","data":{"sendAccessPointChange":true}})");
    EXPECT_EQ(host_.requestsFor("update", "checkUpdate")[0],
              R"({"module":"update","method":"checkUpdate","data":{"tag":"update.layer.tag"}})");
}

TEST_F(SettingLayerTest, OkWithAnIndexOpensThatTileAndIgnoresIndicesOffTheRow) {
    openSettled();
    for (int index : {5, -2, 99}) setting_->enterArrowOper(index);
    EXPECT_TRUE(host_.requests.empty());
    setting_->enterArrowOper(4);
    EXPECT_NE(setting_->getAboutLayer(), nullptr);
    EXPECT_EQ(setting_->getCurIndex(), 0);
}

TEST_F(SettingLayerTest, UpdateCheckShowsTheOverlayAndOpensOnlyOnItsOwnAnswer) {
    openSettled();
    focus(3);
    setting_->enterArrowOper(-1);
    PlatformInterface* platform = PlatformInterface::getInstance();
    EXPECT_NE(platform->getLoadingLayer(), nullptr);
    EXPECT_FALSE(platform->getRemoteController());
    EXPECT_EQ(setting_->getCheckUpdateLayer(), nullptr);

    struct Case {
        const char* tag;  // nullptr: no payload
        int status;
        bool opens;
    };
    const Case cases[] = {
        {nullptr, 0, false},           {"update.dialog.tag", 0, false}, {"update.layer.tag", 1, true},
        {"update.layer.tag", 0, true}, {"update.layer.tag", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag ? c.tag : "no payload") + " " + std::to_string(c.status));
        platform->showLoadingLayer();
        VersionUpdateInfo info;
        if (c.tag) {
            info.setTag(c.tag);
            info.setStatus(c.status);
            info.setVersionCode(42);
        }
        EventCustom event("android.version.update");
        event.setUserData(c.tag ? &info : nullptr);
        CheckUpdateLayer* before = setting_->getCheckUpdateLayer();
        setting_->checkUpdateResult(&event);

        EXPECT_EQ(platform->getLoadingLayer(), nullptr);
        CheckUpdateLayer* check = setting_->getCheckUpdateLayer();
        if (!c.opens) {
            EXPECT_EQ(check, before);
            continue;
        }
        ASSERT_NE(check, nullptr);
        EXPECT_NE(check, before);
        EXPECT_EQ(check->getParent(), setting_);
        // The screen keeps its own copy; the event's payload stays the sender's.
        ASSERT_NE(check->getVersionUpdateInfo(), nullptr);
        EXPECT_NE(check->getVersionUpdateInfo(), &info);
        EXPECT_EQ(check->getVersionUpdateInfo()->getStatus(), c.status);
        EXPECT_EQ(check->getVersionUpdateInfo()->getVersionCode(), 42);
        // A later answer replaces the earlier screen rather than piling up.
        if (before) {
            EXPECT_EQ(before->getParent(), nullptr);
        }
    }
    int checkScreens = 0;
    for (Node* child : setting_->getChildren()) checkScreens += dynamic_cast<CheckUpdateLayer*>(child) != nullptr;
    EXPECT_EQ(checkScreens, 1);
}

TEST_F(SettingLayerTest, BackgroundIsTheStoredBlurAndFollowsAWallpaperChange) {
    // Absent setting: the package's blurred default, stretched to the window.
    openSettled();
    Sprite* bg = setting_->getBackground();
    EXPECT_EQ(bg->getFileName(), "blur_bg.jpg");
    EXPECT_FLOAT_EQ(bg->getContentSize().width * bg->getScaleX(), kW);
    EXPECT_FLOAT_EQ(bg->getContentSize().height * bg->getScaleY(), kH);
    EXPECT_EQ(bg->getPosition(), Vec2(kW / 2, kH / 2));

    writeImage("blur_a.png", 16, 4);
    settings()->setStringForKey("main_bg_image_tag", "blur_a.png");
    setting_->updateBg();
    EXPECT_EQ(bg->getFileName(), "blur_a.png");
    EXPECT_FLOAT_EQ(bg->getScaleX(), kW / 16);
    EXPECT_FLOAT_EQ(bg->getScaleY(), kH / 4);

    root()->removeChild(setting_);
    open();
    EXPECT_EQ(setting_->getBackground()->getFileName(), "blur_a.png");
}

TEST_F(SettingLayerTest, PreloadsTheWallpaperThumbnailWhileOpenAndDropsItAfter) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    openSettled();
    cache->waitForPendingLoads();
    Director::getInstance()->drainUiTasks();
    EXPECT_NE(cache->getTextureForKey(SettingLayer::kWallpaperPlaceholder), nullptr);
    root()->removeChild(setting_);
    frame();  // the autorelease pool lets the layer go
    EXPECT_EQ(cache->getTextureForKey(SettingLayer::kWallpaperPlaceholder), nullptr);
}

// The home screen hands its update answers over to an open settings screen.
TEST_F(SettingLayerTest, HomeScreenForwardsItsUpdateAnswersToTheMenu) {
    MainLayer* home = MainLayer::create();
    root()->addChild(home, 1);
    SettingLayer* setting = SettingLayer::create();
    home->setSettingLayer(setting);
    home->addChild(setting);
    advance(kSettle);

    auto* info = new VersionUpdateInfo();  // the dispatcher's; the home screen destroys it
    info->setTag("update.layer.tag");
    info->setStatus(1);
    dispatcher()->dispatchCustomEvent("android.version.update", info);
    ASSERT_NE(setting->getCheckUpdateLayer(), nullptr);
    EXPECT_EQ(setting->getCheckUpdateLayer()->getVersionUpdateInfo()->getStatus(), 1);
}

}  // namespace

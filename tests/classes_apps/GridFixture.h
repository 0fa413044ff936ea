#pragma once
// The fixture of the application browser tests: a fresh engine and
// PlatformInterface per case, a fake host, resources limited to a scratch
// directory holding the images the grid and the menu load, and a running
// scene to put the screens in.

#include <gtest/gtest.h>

#include "tests/support/ScratchResources.h"

#include <string>
#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/apps/AppItemLayer.h"
#include "Classes/apps/ApplicationLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "tests/engine_core/ImageFixtures.h"
#include "tests/support/CountedRecord.h"
#include "tests/support/FakeHostChannel.h"

// Records that count their destructions, to check who frees what.
using CountedApp = CountedRecord<AppInfoData>;

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* image :
             {"ic_launcher.png", "blur_bg.jpg", "list_bottombar_bg.png", "main_icon_shadow.png", "icon_bg_color.png",
              "main_icon_delete.png", "main_icon_live.png", "main_icon_vod.png", "main_icon_back.png", "icon.png"}) {
            writeScratch(image, fixtures::png(120, 120));
        }
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
    }

    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        PlatformInterface::destroyInstance();
        LanguageManager::destroyInstance();
        engine::Director::destroyInstance();
    }

    std::string scratch(const std::string& name) const { return resources_.path(name); }
    void writeScratch(const std::string& name, const std::string& contents) const { resources_.write(name, contents); }

    static AppInfoData* app(const std::string& pkg, const std::string& cls = "", int type = 0) {
        auto* record = new AppInfoData();
        record->setPackageName(pkg);
        record->setClassName(cls);
        record->setLabel("App " + pkg);
        record->setIconPath("icon.png");
        record->setType(type);
        return record;
    }
    // n records "p0" .. "p<n-1>" with class "Main", all of one category.
    static AppInfoDataVec* appList(int n) {
        auto* list = new AppInfoDataVec();
        for (int i = 0; i < n; ++i) list->items.push_back(app("p" + std::to_string(i), "Main"));
        return list;
    }

    // A grid showing n applications, in the running scene, animations settled.
    ApplicationLayer* makeGrid(int n) {
        ApplicationLayer* grid = ApplicationLayer::create();
        grid->showView(appList(n));
        scene_->addChild(grid);
        settle();
        return grid;
    }
    static void settle() { engine::Director::getInstance()->advance(0.5); }
    static void step(double seconds) { engine::Director::getInstance()->advance(seconds); }
    static float width() { return engine::Director::getInstance()->getWinSize().width; }

    // Puts the focus on `index` and the view on its page, and the tiles in
    // the picture the keys would leave (only the focused one enlarged).
    // The view gets there page by page, as the page keys take it, so the
    // pages near it have their tiles.
    static void placeFocus(ApplicationLayer* grid, int index) {
        const int page = index / ApplicationLayer::kPerPage;
        while (grid->getCurrentLayerIndex() != page) {
            const int before = grid->getCurrentLayerIndex();
            grid->pageOper(page > before);
            settle();
            if (grid->getCurrentLayerIndex() == before) break;  // no such page
        }
        grid->setCurrentFocusIndex(index);
        grid->setCurrentLayerIndex(page);
        grid->setCurScrollViewOffset({-width() * page, 0});
        grid->getScrollView()->getContainer()->setPosition(-width() * page, 0);
        for (AppItemLayer* tile : grid->getAppItemList()) {
            const bool focused = tile == grid->getAppItemByIndex(index);
            tile->stopAllActions();
            tile->setScale(focused ? AppItemLayer::kFocusScale : 1.0f);
            if (focused)
                tile->labelShowAnimation();
            else
                tile->labelHideAnimation();
        }
        settle();
    }

    // How far a tile is from its home, sideways.
    static float displacement(ApplicationLayer* grid, int index) {
        AppItemLayer* tile = grid->getAppItemByIndex(index);
        return tile ? tile->getPositionX() - tile->getPos().x : 0;
    }

    // The packages of the tiles, in tile-list order.
    static std::vector<std::string> tilePackages(ApplicationLayer* grid) {
        std::vector<std::string> packages;
        for (AppItemLayer* tile : grid->getAppItemList()) {
            packages.push_back(tile->getAppInfoData() ? tile->getAppInfoData()->getPackageName() : "<none>");
        }
        return packages;
    }

    engine::Scene* scene_ = nullptr;
    FakeHostChannel host_;

private:
    ScratchResources resources_{"lumo_apps_"};
};

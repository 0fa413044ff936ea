// grid_shots: the application grid drawn headless at the moments worth
// looking at, written as PNGs for a person to check.
//
//   grid_shots [output-directory]      (default: /tmp/grid_shots)
//
// A grid of 20 applications whose icons are package images: the first page
// with the focus moving (neighbours mid-nudge) and settled, the second page
// after a scroll, and the action menu open and moving. Then the page dots of
// grids of 24, 240 and 1 000 applications, on the first page, one in the
// middle and the last.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/apps/ApplicationLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/headless/OffscreenRenderer.h"

namespace {

AppInfoDataVec* numberedList(int n) {
    auto* list = new AppInfoDataVec();
    for (int i = 0; i < n; ++i) {
        auto* app = new AppInfoData();
        app->setPackageName("com.example.app" + std::to_string(i));
        app->setClassName("Main");
        app->setLabel("App " + std::to_string(i));
        app->setIconPath(i % 2 ? "main_icon_live.png" : "main_icon_vod.png");
        list->items.push_back(app);
    }
    return list;
}

// Moves the focus page by page, as Right on the top row's last column does.
void pageTo(ApplicationLayer* grid, int page) {
    while (grid->getCurrentLayerIndex() < page) {
        grid->setCurrentFocusIndex(grid->getCurrentLayerIndex() * ApplicationLayer::kPerPage + 5);
        grid->rightArrowOper();
        engine::Director::getInstance()->advance(0.3);
    }
}

AppInfoDataVec* sampleList() {
    const char* icons[] = {"main_icon_live.png",  "main_icon_vod.png",     "main_icon_store.png",
                           "main_icon_setting.png", "main_icon_all.png",   "main_icon_wifi.png",
                           "main_icon_update.png", "main_icon_aboutus.png", "ic_launcher.png",
                           "logo.png",             "missing_icon.png"};
    const char* labels[] = {"Live TV",  "Video on demand", "Market", "Settings", "All apps",
                            "Wi-Fi",    "Updates",         "About",  "Launcher", "Lumo",
                            "No icon",  "电视直播",        "A rather long application name",
                            "Music",    "Photos",          "Weather", "News",  "Games",
                            "Karaoke",  "Browser"};
    auto* list = new AppInfoDataVec();
    for (int i = 0; i < 20; ++i) {
        auto* app = new AppInfoData();
        app->setPackageName("com.example.app" + std::to_string(i));
        app->setClassName("Main");
        app->setLabel(labels[i]);
        app->setIconPath(icons[i % 11]);
        list->items.push_back(app);
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp/grid_shots";
    std::filesystem::create_directories(out);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto renderer = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
    if (!renderer) {
        std::fprintf(stderr, "grid_shots: %s\n", error.c_str());
        return 1;
    }
    engine::FileUtils::getInstance()->setSearchPaths(
        {(std::filesystem::path(LUMO_SOURCE_DIR) / "Resources").string()});

    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(sampleList());
    scene->addChild(grid);

    int failures = 0;
    auto shot = [&](const char* name) {
        renderer->drawFrame();
        const std::string path = (out / name).string();
        if (renderer->saveScreenshot(path, &error)) {
            std::printf("grid_shots: %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "grid_shots: %s: %s\n", path.c_str(), error.c_str());
            ++failures;
        }
    };

    director->advance(0.5);
    grid->rightArrowOper();
    grid->rightArrowOper();
    director->advance(0.05);
    shot("1_first_page_moving.png");
    director->advance(0.5);
    shot("2_first_page_focus.png");

    grid->downArrowOper();                               // index 8
    for (int i = 0; i < 3; ++i) grid->rightArrowOper();   // to 11, the page's last column
    director->advance(0.5);
    grid->rightArrowOper();                              // scrolls to page 2, index 18
    director->advance(0.1);
    shot("3_page_scroll_midway.png");
    director->advance(0.5);
    shot("4_second_page.png");

    grid->leftArrowOper();
    director->advance(0.5);
    grid->showApplicationMenuLayer();
    director->advance(0.1);
    shot("5_menu_sliding_in.png");
    director->advance(0.5);
    shot("6_menu_open.png");
    grid->rightArrowOper();
    director->advance(0.05);
    shot("7_menu_moving.png");

    grid->removeFromParent();
    for (int n : {24, 240, 1000}) {
        ApplicationLayer* big = ApplicationLayer::create();
        big->showView(numberedList(n));
        scene->addChild(big);
        director->advance(0.5);
        const int pages = big->getLayerTotalNum();
        for (int page : {0, pages / 2, pages - 1}) {
            pageTo(big, page);
            director->advance(0.5);
            const std::string name = "dots_" + std::to_string(n) + "_page" + std::to_string(page) + ".png";
            shot(name.c_str());
        }
        big->removeFromParent();
    }

    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    return failures == 0 ? 0 : 1;
}

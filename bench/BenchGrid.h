#pragma once
// What the app-grid benches share: a list of n sample applications whose
// icons are the bench's icon files (makeBenchIcons), and the grid opened on
// it as a viewer sees it (the frame that shows it, then the one with its
// decoded icons).
#include <filesystem>
#include <string>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/apps/ApplicationLayer.h"
#include "bench/BenchScene.h"
#include "engine/core/TextureCache.h"

// n applications of the three types in turn; app i shows icon<i % iconCount>.png.
inline AppInfoDataVec* benchApps(int n, const std::filesystem::path& icons, int iconCount) {
    auto* list = new AppInfoDataVec();
    for (int i = 0; i < n; ++i) {
        auto* app = new AppInfoData();
        app->setPackageName("com.example.app" + std::to_string(i));
        app->setClassName("Main");
        app->setLabel("Application number " + std::to_string(i));
        app->setIconPath((icons / ("icon" + std::to_string(i % iconCount) + ".png")).string());
        app->setType(i % 3);
        list->items.push_back(app);
    }
    return list;
}

inline ApplicationLayer* openBenchGrid(engine::Scene* scene, AppInfoDataVec* list,
                                       engine::OffscreenRenderer& renderer) {
    ApplicationLayer* grid = ApplicationLayer::create();
    grid->showView(list);
    scene->addChild(grid);
    benchFrame(renderer);
    engine::Director::getInstance()->getTextureCache()->waitForPendingLoads();
    benchFrame(renderer);
    return grid;
}

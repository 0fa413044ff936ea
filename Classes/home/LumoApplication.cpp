#include "Classes/home/LumoApplication.h"

#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ViewerLocale.h"
#include "Classes/home/LumoScene.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scene.h"

engine::ContextAttributes LumoApplication::contextAttributes() const {
    engine::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool LumoApplication::onLaunched() {
    if (!hasView()) {
        createView(kViewTitle);
    }
    PlatformInterface* platform = PlatformInterface::getInstance();
    platform->screenShowByExactFit();

    engine::Director* director = engine::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    // After the package's own resources, so a packaged file always wins over
    // one of the same name in the host's directories.
    std::string filesDir = platform->getFilesDir();
    if (!filesDir.empty()) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addSearchPath(filesDir);
        files->addSearchPath(filesDir + kWallpaperDirectory);
    }

    // The viewer's language and zone, before the first text is looked up.
    ViewerLocale& locale = ViewerLocale::instance();
    locale.refreshLanguage();
    locale.refreshUtcOffset();

    director->runWithScene(LumoScene::createScene());
    return true;
}

void LumoApplication::onEnteringForeground() { PlatformInterface::getInstance()->enterForeground(); }

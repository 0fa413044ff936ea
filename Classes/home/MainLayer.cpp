#include "home/MainLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"

bool MainLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    std::string file =
        engine::StoredSettings::getInstance()->getStringForKey(kBackgroundKey, kDefaultBackground);
    background_ = engine::Sprite::create(file);
    if (!background_) {
        // The stored wallpaper is gone: fall back to the packaged one.
        background_ = engine::Sprite::create(kDefaultBackground);
    }
    if (background_) {
        const engine::Size size = background_->getContentSize();
        if (size.width > 0 && size.height > 0) {
            background_->setScale(win.width / size.width, win.height / size.height);
        }
        background_->setPosition(win.width / 2, win.height / 2);
        addChild(background_);
    }
    return true;
}

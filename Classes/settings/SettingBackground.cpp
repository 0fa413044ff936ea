/*
 * Creates and refreshes the window-filling wallpaper sprite; both paths end in fillWindow, which
 * derives scale and position from the current window size.
 */
#include "Classes/settings/SettingBackground.h"

#include "Classes/common/BlurredWallpaper.h"
#include "Classes/common/ScreenSprite.h"
#include "engine/core/Director.h"

std::string SettingBackground::fileName() { return BlurredWallpaper::fileName(); }

engine::Sprite* SettingBackground::create() {
    engine::Sprite* sprite = ScreenSprite::create(fileName());
    fillWindow(sprite);
    return sprite;
}

void SettingBackground::reload(engine::Sprite* sprite) {
    if (!sprite) return;
    sprite->setTexture(fileName());
    // The scale was worked out for the previous picture, so it must be computed again after the
    // texture changes.
    fillWindow(sprite);
}

void SettingBackground::fillWindow(engine::Sprite* sprite) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ScreenSprite::scaleToFill(sprite, win.width, win.height);
    sprite->setPosition(win.width / 2, win.height / 2);
}

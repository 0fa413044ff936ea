/*
 * Builds the background, divider line and text that the Wi-Fi screens have in common. The
 * functions keep no state of their own and read the window size on each call. The background and a
 * new divider become children of the screen passed in, while a label is returned unattached for
 * the caller to place.
 */
#include "Classes/settings/WifiScreenParts.h"

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"

namespace wifiscreen {

namespace {
constexpr const char* kBlurredWallpaperKey = "main_bg_image_tag";
constexpr const char* kBlurredWallpaperDefault = "blur_bg.jpg";
constexpr float kColumnWidth = 1200;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

// Half of what the window has beyond the column: a 1920-wide window gives (1920 - 1200) / 2 = 360.
float contentLeft() { return (winSize().width - kColumnWidth) / 2; }

void addBackground(engine::Node* screen) {
    const engine::Size win = winSize();
    const std::string file =
        engine::StoredSettings::getInstance()->getStringForKey(kBlurredWallpaperKey, kBlurredWallpaperDefault);
    engine::Sprite* background = engine::Sprite::create(file);
    // A stored name whose file has gone falls back to the packaged picture.
    if (!background && file != kBlurredWallpaperDefault) {
        background = engine::Sprite::create(kBlurredWallpaperDefault);
    }
    if (!background) return;
    const engine::Size image = background->getContentSize();
    // Each axis scales on its own, so the picture fills the window without keeping its
    // proportions; a zero side would divide by zero.
    if (image.width > 0 && image.height > 0) {
        background->setScale(win.width / image.width, win.height / image.height);
    }
    background->setPosition(win.width / 2, win.height / 2);
    screen->addChild(background);
}

engine::ShapeNode* drawSeparator(engine::Node* screen, engine::ShapeNode* separator, float bottomY) {
    // Clearing the caller's node lets the line move without leaving the old one drawn or adding a
    // second child.
    if (separator) {
        separator->clear();
    } else {
        separator = engine::ShapeNode::create();
        screen->addChild(separator);
    }
    const float left = contentLeft();
    separator->drawSolidRect({left, bottomY}, {left + kColumnWidth, bottomY + 2}, engine::Color4F(1, 1, 1, 0.2f));
    return separator;
}

engine::Label* shadowedLabel(const std::string& text, float size, const std::string& font) {
    engine::Label* label = engine::Label::createWithSystemFont(text, font, size);
    label->setTextColor({255, 255, 255, 255});
    label->enableShadow({0, 0, 0, 128}, {0, -2}, 1);
    return label;
}

}  // namespace wifiscreen

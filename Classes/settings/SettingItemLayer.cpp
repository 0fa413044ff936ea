/*
 * Builds one menu tile from separate layers and animates its caption. The owner calls showBg,
 * showIcon and showLabel to fill it; each may be called again to change the tile. The caption
 * starts at scale 0 behind the tile, and the two animation methods move and scale it between its
 * hidden and shown poses.
 */
#include "Classes/settings/SettingItemLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/common/FittedText.h"
#include "Classes/common/ScreenSprite.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/IntervalActions.h"

using namespace engine;

namespace {
constexpr int kZLabel = 0;
constexpr int kZShadow = 1;
constexpr int kZBg = 2;
constexpr int kZIcon = 3;
const Vec2 kCentre(SettingItemLayer::kTileSize / 2, SettingItemLayer::kTileSize / 2);
}  // namespace

bool SettingItemLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kTileSize, kTileSize});
    shadow_ = ScreenSprite::create("main_icon_shadow.png");
    ScreenSprite::scaleToWidth(shadow_, kTileSize);
    // The shadow sits 1.3 right of and 2.6 below the tile's centre at (75, 75), so it shows at the
    // lower edge.
    shadow_->setPosition(76.3f, 72.4f);
    addChild(shadow_, kZShadow);
    return true;
}

void SettingItemLayer::showBg(const Color3B& color) {
    // The sprite is made once; later calls only tint it again.
    if (!bg_) {
        bg_ = ScreenSprite::create("icon_bg_color.png");
        ScreenSprite::scaleToWidth(bg_, kTileSize);
        bg_->setPosition(kCentre);
        addChild(bg_, kZBg);
    }
    bg_->setColor(color);
}

void SettingItemLayer::showIcon(const std::string& image) {
    if (icon_) icon_->removeFromParent();
    icon_ = ScreenSprite::create(image);
    ScreenSprite::scaleToWidth(icon_, kTileSize);
    icon_->setPosition(kCentre);
    addChild(icon_, kZIcon);
}

void SettingItemLayer::showLabel(const std::string& key) {
    const std::string text = LanguageManager::getInstance()->getLocalStringByKey(key.c_str());
    // A later call changes only the text, so a caption that is showing stays in place and in view.
    if (label_) {
        fittedtext::show(label_, text, kLabelFontSize, kLabelMaxWidth);
        return;
    }
    label_ = Label::createWithSystemFont("", "Arial", kLabelFontSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    fittedtext::show(label_, text, kLabelFontSize, kLabelMaxWidth);
    label_->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    label_->setPosition(labelHiddenPosition());
    label_->setScale(0);
    addChild(label_, kZLabel);
}

void SettingItemLayer::labelShowAnimation() { runLabelAnimation(labelShownPosition(), kLabelShownScale); }

void SettingItemLayer::labelHideAnimation() { runLabelAnimation(labelHiddenPosition(), 0); }

void SettingItemLayer::runLabelAnimation(Vec2 position, float scale) {
    if (!label_) return;
    // Stops a running show or hide so the two do not pull against each other; the new one starts
    // from wherever the caption is.
    label_->stopAllActions();
    label_->runAction(Spawn::create({
        MoveTo::create(kLabelSeconds, position),
        ScaleTo::create(kLabelSeconds, scale),
    }));
}

#include "Classes/settings/UpdateBtnLayer.h"

#include "Classes/common/FittedText.h"
#include "Classes/settings/WifiScreenParts.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace {
constexpr const char* kTintedImage = "icon_bg_color.png";
constexpr const char* kNeutralImage = "main_icon_logo_bg.png";
constexpr float kCentre = UpdateBtnLayer::kSide / 2;
constexpr float kCaptionSize = 40;
// The caption keeps inside the round face.
constexpr float kCaptionWidth = UpdateBtnLayer::kSide * fittedtext::kRoundShare;
// Shadow, then background, then caption, whichever is made first.
constexpr int kShadowZ = 0;
constexpr int kBackgroundZ = 1;
constexpr int kCaptionZ = 2;
}  // namespace

bool UpdateBtnLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kSide, kSide});
    shadow_ = engine::Sprite::create("main_icon_shadow.png");
    if (shadow_) {
        const float width = shadow_->getContentSize().width;
        if (width > 0) shadow_->setScale(kSide / width);
        // The shadow falls a little right and down of the face.
        shadow_->setPosition(70.3f, 66.4f);
        addChild(shadow_, kShadowZ);
    }
    return true;
}

void UpdateBtnLayer::showIconAndLabel(const engine::Color3B& colour, const std::string& caption, bool focused) {
    const int tag = getTag();
    if (tag == 0 || tag == 1) {
        if (focused)
            showBackground(kTintedImage, colour);
        else
            showBackground(kNeutralImage, engine::Color3B::WHITE);
    } else if (tag == 2) {
        showBackground(kTintedImage, colour);
    }

    if (!caption_) {
        caption_ = wifiscreen::shadowedLabel("", kCaptionSize, "Arail");
        fittedtext::show(caption_, caption, kCaptionSize, kCaptionWidth);
        caption_->setPosition(kCentre, kCentre);
        addChild(caption_, kCaptionZ);
    } else if (!caption.empty()) {
        fittedtext::show(caption_, caption, kCaptionSize, kCaptionWidth);
    }
}

// Made on first use, after the shadow; later only its image and tint change.
void UpdateBtnLayer::showBackground(const char* image, const engine::Color3B& tint) {
    if (!background_) {
        background_ = engine::Sprite::create(image);
        if (!background_) return;
        background_->setPosition(kCentre, kCentre);
        addChild(background_, kBackgroundZ);
    } else if (background_->getFileName() != image) {
        background_->setTexture(std::string(image));
    }
    // Sized against the shadow so both outlines match.
    const float reference = shadow_ ? shadow_->getContentSize().width : background_->getContentSize().width;
    if (reference > 0) background_->setScale(kSide / reference);
    background_->setColor(tint);
}

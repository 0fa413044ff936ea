/*
 * Builds a toast from its text outwards: the label is measured first, the box takes that size plus
 * margins, and the timer then removes the whole layer. The two seconds count from showToast, not
 * from create.
 */
#include "Classes/common/ToastLayer.h"

#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"

namespace {
constexpr float kMarginX = 54;
constexpr float kMarginY = 36;
constexpr float kLifetime = 2.0f;
}  // namespace

void ToastLayer::showToast(const std::string& text) {
    auto* label = engine::Label::createWithSystemFont(text, "Arial", 34, {}, engine::TextHAlignment::CENTER,
                                                      engine::TextVAlignment::TOP);
    label->setTextColor({255, 255, 255, 255});
    // Shadow opacity 0.3 of full black.
    label->enableShadow({0, 0, 0, static_cast<uint8_t>(255 * 0.3f)}, {0, -2}, 1);
    addChild(label, 2);

    // A label of 200 x 40 gives a box of 308 x 112.
    engine::Size box{label->getContentSize().width + 2 * kMarginX, label->getContentSize().height + 2 * kMarginY};
    setContentSize(box);
    label->setPosition(box.width / 2, box.height / 2);

    // The box image is a package asset; without it the text still shows.
    if (auto* background = engine::NineSliceSprite::create("lumo_launcher_toast_bg.png")) {
        background->setContentSize(box);
        background->setPosition(box.width / 2, box.height / 2);
        // Added after the label but at a lower z, so the text stays on top.
        addChild(background, 1);
    }
    scheduleOnce(&ToastLayer::removeSchedule, kLifetime);
}

// Removal from the parent also drops its hold on the toast, so nothing here may touch members
// afterwards.
void ToastLayer::removeSchedule(float) { removeFromParentAndCleanup(true); }

#include "common/ToastLayer.h"

#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"

using namespace engine;

void ToastLayer::showToast(const std::string& text) {
    Label* label = Label::createWithSystemFont(text, "Arial", 34, {}, TextHAlignment::CENTER,
                                               TextVAlignment::TOP);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableShadow(Color4B(0, 0, 0, 77), Size(0, -2), 1);
    addChild(label, 2);

    const Size box(label->getContentSize().width + 108, label->getContentSize().height + 72);
    setContentSize(box);
    label->setPosition(box.width / 2, box.height / 2);

    if (NineSliceSprite* bg = NineSliceSprite::create("lumo_launcher_toast_bg.png")) {
        bg->setContentSize(box);
        bg->setPosition(box.width / 2, box.height / 2);
        addChild(bg, 1);
    }
    scheduleOnce(&ToastLayer::removeSchedule, kLifetime);
}

void ToastLayer::removeSchedule(float) { removeFromParentAndCleanup(true); }

/*
 * Shows the host's start-at-boot setting as a single row and lets OK flip it. The title must be
 * added first, because the focus frame and the switch take their height on the page from it. The
 * setting is read from the host when the switch is built and again after each flip, so the switch
 * follows the host's answer.
 */
#include "Classes/settings/BootStartLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/settings/SettingBackground.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {
// The row's centre line, down from the top of the window.
constexpr float kRowTopGap = 190 + 45;

PlatformInterface* host() { return PlatformInterface::getInstance(); }
}  // namespace

BootStartLayer::~BootStartLayer() {
    if (PlatformInterface* platform = PlatformInterface::getInstanceIfExists()) platform->screenShowByFixed();
}

bool BootStartLayer::init() {
    if (!Layer::init()) return false;
    host()->screenShowByExactFit();
    setContentSize(Director::getInstance()->getWinSize());
    background_ = SettingBackground::create();
    addChild(background_);
    addTitle();
    addFocusFrame();
    addSwitch();
    return true;
}

void BootStartLayer::addTitle() {
    const Size win = getContentSize();
    // "Arail" is the package's own font name for this title.
    title_ = Label::createWithSystemFont(LanguageManager::getInstance()->getLocalStringByKey("start_up"), "Arail", 42,
                                         {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    title_->setAnchorPoint({0, 0.5f});
    title_->setColor(Color3B::WHITE);
    title_->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    // The anchor is the label's left edge, so x is the row's left end: 360 in a window 1920 wide.
    title_->setPosition((win.width - kRowWidth) / 2, win.height - kRowTopGap);
    addChild(title_);
}

void BootStartLayer::addFocusFrame() {
    frame_ = NineSliceSprite::create("lumo_setting_focus.png");
    // Without its image the page goes on with no frame, and getFocusFrame() returns null.
    if (!frame_) return;
    frame_->setContentSize({kFrameWidth, kFrameHeight});
    frame_->setPosition(getContentSize().width / 2, title_->getPositionY());
    addChild(frame_);
}

void BootStartLayer::addSwitch() {
    auto emptyLabel = [] { return Label::createWithSystemFont("", "Arial-BoldMT", 16); };
    switch_ = ToggleSwitch::create(Sprite::create("switch_bg.png"), Sprite::create("switch_on_bg.png"),
                                   Sprite::create("switch_off_bg.png"), Sprite::create("switch_on_icon.png"),
                                   emptyLabel(), emptyLabel());
    if (!switch_) return;
    const float rowLeft = (getContentSize().width - kRowWidth) / 2;
    // In a window 1920 wide the row ends at 1560, which puts the switch at 1514.
    switch_->setPosition(rowLeft + kRowWidth - kSwitchInset, title_->getPositionY());
    addChild(switch_);
    // No answer from the host counts as off.
    const bool on = host()->getBootStart();
    if (switch_->isOn() != on) switch_->setOn(on, false);
}

void BootStartLayer::enterArrowOper() {
    // Null when the switch could not be built; OK then does nothing.
    if (!switch_) return;
    const bool on = !switch_->isOn();
    switch_->setOn(on, true);
    host()->setBootStart(on);
    // The switch shows what the host made of it: a box that could not
    // write its start entry stays off.
    const bool now = host()->getBootStart();
    // If the host refused, the switch goes back, and the next OK asks for the same change again.
    if (now != on) switch_->setOn(now, true);
}

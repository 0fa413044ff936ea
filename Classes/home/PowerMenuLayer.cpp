/*
 * Shows a centred dialog with the power actions the host offers plus Cancel, and runs the chosen
 * one. init builds the fixed picture, subscribes to later changes and fills the list from the
 * host's present actions; both ways lead through showActions, which rebuilds the labels. entries_
 * and labels_ run in parallel, and focus_ is an index into both. Choosing an entry sets done_ and
 * leaves the removal to the owner, which checks it after passing on a key.
 */
#include "Classes/home/PowerMenuLayer.h"

#include <algorithm>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/common/ScreenSprite.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"

using engine::Label;

namespace {
constexpr const char* kFont = "Arial";
constexpr float kTitleSize = 40;
constexpr float kEntrySize = 36;
constexpr uint8_t kDimAlpha = 150;
constexpr const char* kPanelImage = "dialogue_bg.png";
constexpr const char* kFocusImage = "lumo_self_update_dialog_icon_bg.png";
constexpr float kFocusWidth = 440;
constexpr float kTitleY = 491;
constexpr uint8_t kUnfocusedAlpha = 170;

const char* textKey(PowerMenuLayer::Entry entry) {
    switch (entry) {
    case PowerMenuLayer::Entry::PowerOff: return "power_off";
    case PowerMenuLayer::Entry::Reboot: return "power_restart";
    case PowerMenuLayer::Entry::Suspend: return "power_sleep";
    case PowerMenuLayer::Entry::Cancel: return "cancel";
    }
    // A value the switch does not name reads as Cancel.
    return "cancel";
}
}  // namespace

// The dispatcher drops the layer's listener with the layer.
PowerMenuLayer::~PowerMenuLayer() = default;

bool PowerMenuLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize({kWidth, kHeight});
    setPosition((win.width - kWidth) / 2, (win.height - kHeight) / 2);

    // The dim layer covers the whole window behind the panel.
    auto* dim = engine::LayerColor::create({0, 0, 0, kDimAlpha}, win.width, win.height);
    // A child's position counts from this layer's corner, so the offset is taken back: with the
    // layer at (230, 100), the dim layer goes to (-230, -100), the window's corner.
    dim->setPosition(-getPosition().x, -getPosition().y);
    addChild(dim, 0);
    if (engine::Sprite* panel = ScreenSprite::create(kPanelImage)) {
        ScreenSprite::scaleToWidth(panel, kWidth);
        panel->setPosition(kWidth / 2, kHeight / 2);
        addChild(panel, 1);
    }
    Label* title = Label::createWithSystemFont(localText("power_menu_title"), kFont, kTitleSize);
    title->setTextColor({255, 255, 255, 255});
    title->enableShadow({0, 0, 0, 102}, {0, -2}, 1);
    title->setPosition(kWidth / 2, kTitleY);
    addChild(title, 2);
    auto* separator = engine::ShapeNode::create();
    separator->drawSolidRect({110, 440}, {710, 442}, engine::Color4F(1, 1, 1, 0.2f));
    addChild(separator, 2);

    focusBar_ = engine::NineSliceSprite::create(kFocusImage, engine::Rect(34, 0, 172, 68));
    // Made before the first showActions, because moveFocus puts it on the focused label. Without
    // the image the focus still shows in the labels' opacity.
    if (focusBar_) {
        focusBar_->setContentSize({kFocusWidth, 68});
        addChild(focusBar_, 2);
    }
    auto* actionsListener =
        engine::EventListenerCustom::create("android.power.actions", [this](engine::EventCustom* e) {
            if (auto* actions = static_cast<const PowerActions*>(e->getUserData())) showActions(*actions);
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(actionsListener,
                                                                                                  this);
    // The event reports only what changes from now on, so the first list is fetched directly.
    showActions(PlatformInterface::getInstance()->getPowerActions());
    return true;
}

std::vector<PowerMenuLayer::Entry> PowerMenuLayer::entriesFor(const PowerActions& actions) {
    std::vector<Entry> entries;
    if (actions.powerOff) entries.push_back(Entry::PowerOff);
    if (actions.reboot) entries.push_back(Entry::Reboot);
    if (actions.suspend) entries.push_back(Entry::Suspend);
    // Cancel is added whatever the host offers, so the list is not empty even with no action
    // available, and moveFocus relies on that.
    entries.push_back(Entry::Cancel);
    return entries;
}

void PowerMenuLayer::showActions(const PowerActions& actions) {
    const bool had = !entries_.empty();
    // The focused entry is remembered by its meaning, before entries_ is replaced, because its
    // index may differ in the new list.
    const Entry focused = had ? focusedEntry() : Entry::Cancel;
    for (Label* label : labels_) label->removeFromParentAndCleanup(true);
    labels_.clear();
    entries_ = entriesFor(actions);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Label* label = Label::createWithSystemFont(localText(textKey(entries_[i])), kFont, kEntrySize);
        label->setTextColor({255, 255, 255, 255});
        label->setPosition(kWidth / 2, kFirstRowY - kRowSpacing * static_cast<float>(i));
        addChild(label, 3);
        labels_.push_back(label);
    }
    // The same entry keeps the focus; the first one has it at the start.
    const auto kept = std::find(entries_.begin(), entries_.end(), focused);
    // With the focus on Suspend at index 2 and Reboot no longer offered, Suspend is found at index
    // 1 and keeps the focus. If Suspend itself is gone, the focus returns to index 0.
    moveFocus(had && kept != entries_.end() ? static_cast<int>(kept - entries_.begin()) : 0);
}

void PowerMenuLayer::moveFocus(int index) {
    // The focus stops at both ends and does not wrap: up from 0 asks for -1 and stays at 0. The
    // list must hold an entry, since std::clamp needs an upper bound not below the lower one.
    focus_ = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setOpacity(static_cast<int>(i) == focus_ ? 255 : kUnfocusedAlpha);
    }
    if (focusBar_ && !labels_.empty()) focusBar_->setPosition(labels_[focus_]->getPosition());
}

void PowerMenuLayer::upArrowOper() { moveFocus(focus_ - 1); }

void PowerMenuLayer::downArrowOper() { moveFocus(focus_ + 1); }

void PowerMenuLayer::enterArrowOper() {
    PlatformInterface* host = PlatformInterface::getInstance();
    switch (focusedEntry()) {
    case Entry::PowerOff: host->powerOff(); break;
    case Entry::Reboot: host->reboot(); break;
    case Entry::Suspend: host->suspend(); break;
    case Entry::Cancel: break;
    }
    // Set for every choice, Cancel included. The dialog does not remove itself here, so it still
    // exists when MainLayer::shellKeyUp asks done() after this call and then closes it.
    done_ = true;
}

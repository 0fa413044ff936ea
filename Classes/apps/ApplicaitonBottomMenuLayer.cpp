/*
 * Builds a row of two or four menu entries, moves a focus along it and carries out the focused
 * entry. showMenuView creates the entries hidden and tags each with its index, which is how
 * getMenuItem finds them later. Left and Right go through stepFocus, which works out the wrapped
 * indices, and moveFocus, which swaps the focus; focusEntry shows the caption once its pop has
 * ended. The start flag is raised only through setStartFlag and cleared when the opening pop ends,
 * so a caller that wants the keys blocked sets it before showStartAnimation.
 */
#include "Classes/apps/ApplicaitonBottomMenuLayer.h"

#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/apps/ApplicationMenuItemLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Sprite.h"

namespace {
constexpr float kStepSeconds = 0.1f;
constexpr float kPopScale = 1.375f;
constexpr float kNudge = 10;
constexpr const char* kBackgroundImage = "list_bottombar_bg.png";

struct EntryLook {
    const char* icon;
    const char* captionKey;
};

EntryLook lookOf(APPLICATION_MENU_ITEM_TYPE type) {
    switch (type) {
    case MENU_ITEM_UNLOAD: return {"main_icon_delete.png", "unload"};
    case MENU_ITEM_SET_TV: return {"main_icon_live.png", "set_tv"};
    case MENU_ITEM_SET_MOVE: return {"main_icon_vod.png", "set_move"};
    case MENU_ITEM_PACK_UP: return {"main_icon_back.png", "pack_up"};
    }
    // Reached only by a value outside the enum, which gets the look of the close entry.
    return {"main_icon_back.png", "pack_up"};
}

// Back on its home position at normal size, nothing running.
void resetEntry(ApplicationMenuItemLayer* entry) {
    entry->setPosition(entry->getItemPos());
    // A stopped action leaves the entry at whatever scale it had reached, so the scale is put back
    // as well.
    entry->stopAllActions();
    entry->setScale(1.0f);
}

// Pushed d units sideways and back.
void nudgeEntry(ApplicationMenuItemLayer* entry, float d) {
    resetEntry(entry);
    // The stored home, not the current position, is the base, so repeated nudges cannot add up to
    // a drift.
    const engine::Vec2 home = entry->getItemPos();
    entry->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kStepSeconds, home + engine::Vec2(d, 0)), engine::MoveTo::create(kStepSeconds, home)}));
}
}  // namespace

ApplicaitonBottomMenuLayer::ApplicaitonBottomMenuLayer() = default;
ApplicaitonBottomMenuLayer::~ApplicaitonBottomMenuLayer() = default;

ApplicaitonBottomMenuLayer* ApplicaitonBottomMenuLayer::create() {
    return engine::create<ApplicaitonBottomMenuLayer>();
}

bool ApplicaitonBottomMenuLayer::init() {
    if (!Layer::init()) return false;
    const float width = engine::Director::getInstance()->getWinSize().width;
    setContentSize({width, kHeight});
    // A background that cannot be loaded does not fail init; the bar then works without one.
    if (engine::Sprite* background = engine::Sprite::create(kBackgroundImage)) {
        background->setPosition(width / 2, kHeight / 2);
        addChild(background, 0);
    }
    return true;
}

int ApplicaitonBottomMenuLayer::getTotoalBtnCount() const { return totoalBtnCount_; }
void ApplicaitonBottomMenuLayer::setTotoalBtnCount(int count) { totoalBtnCount_ = count; }
int ApplicaitonBottomMenuLayer::getCurBtnCount() const { return curBtnCount_; }
// Neither checked nor animated: only the index changes, and stepFocus recovers from one out of
// range.
void ApplicaitonBottomMenuLayer::setCurBtnCount(int index) { curBtnCount_ = index; }
bool ApplicaitonBottomMenuLayer::getStartFlag() const { return startFlag_; }
void ApplicaitonBottomMenuLayer::setStartFlag(bool on) { startFlag_ = on; }
AppInfoData* ApplicaitonBottomMenuLayer::getAppInfoData() const { return appInfoData_; }
void ApplicaitonBottomMenuLayer::setAppInfoData(AppInfoData* app) { appInfoData_ = app; }

void ApplicaitonBottomMenuLayer::showMenuView(bool full, AppInfoData* app) {
    appInfoData_ = app;
    // Uses the count of the previous build, so it must run before totoalBtnCount_ is replaced
    // below; at the initial -1 the loop does nothing.
    for (int k = 0; k < totoalBtnCount_; ++k) removeChildByTag(k);

    const std::vector<APPLICATION_MENU_ITEM_TYPE> types =
        full ? std::vector{MENU_ITEM_UNLOAD, MENU_ITEM_SET_TV, MENU_ITEM_SET_MOVE, MENU_ITEM_PACK_UP}
             : std::vector{MENU_ITEM_UNLOAD, MENU_ITEM_PACK_UP};
    // Four entries span 3 * 180 = 540 units plus one entry's size, two span 180 plus one size; x0
    // centres that row in the bar.
    const float rowWidth = kEntryPitch * (types.size() - 1) + ApplicationMenuItemLayer::kSize;
    const float x0 = (getContentSize().width - rowWidth) * 0.5f;
    curBtnCount_ = 0;
    totoalBtnCount_ = static_cast<int>(types.size());

    for (int k = 0; k < totoalBtnCount_; ++k) {
        ApplicationMenuItemLayer* entry = ApplicationMenuItemLayer::create();
        // The index stays unused in this case, which is why users of getMenuItem check for null.
        if (!entry) continue;
        const EntryLook look = lookOf(types[k]);
        entry->setMenuItemType(types[k]);
        entry->showItemView(look.icon, look.captionKey, getColorByIndex(types[k]));
        const engine::Vec2 home(x0 + kEntryPitch * k, kEntryY);
        entry->setPosition(home);
        // Every later push or reset takes this as the resting place, so it must match the position
        // set above.
        entry->setItemPos(home);
        entry->setVisible(false);
        addChild(entry, 1, k);
    }
}

void ApplicaitonBottomMenuLayer::showStartAnimation() {
    focusEntry(curBtnCount_, true);
    // No wrapping here: when the current entry is the last one there is no neighbour to nudge.
    if (ApplicationMenuItemLayer* next = getMenuItem(curBtnCount_ + 1)) {
        const engine::Vec2 home = next->getItemPos();
        next->runAction(engine::Sequence::create({engine::MoveTo::create(kStepSeconds, home + engine::Vec2(kNudge, 0)),
                                                  engine::MoveTo::create(kStepSeconds, home)}));
    }
}

void ApplicaitonBottomMenuLayer::setMenuItemVisible(bool visible) {
    for (int k = 0; k < totoalBtnCount_; ++k) {
        ApplicationMenuItemLayer* entry = getMenuItem(k);
        if (entry && entry->isVisible() != visible) entry->setVisible(visible);
    }
}

void ApplicaitonBottomMenuLayer::focusEntry(int index, bool opening) {
    ApplicationMenuItemLayer* entry = getMenuItem(index);
    if (!entry) return;
    // Drops a nudge or pop still under way together with its pending caption callback; the entry
    // may be off its home by then, hence the new position.
    entry->stopAllActions();
    entry->setPosition(entry->getItemPos());
    auto done = engine::CallFunc::create([this, opening](engine::Node* node) {
        if (opening) {
            startEndCallback(node, 0);
        } else {
            operEndCallback(node, 0);
        }
    });
    // Scales to 1.375 in 0.1 s, then to the focus scale in another 0.1 s; the callback comes last,
    // so the caption starts after about 0.2 s.
    entry->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kStepSeconds, kPopScale),
                                  engine::ScaleTo::create(kStepSeconds, ApplicationMenuItemLayer::kFocusScale), done}));
}

void ApplicaitonBottomMenuLayer::leftArrowOper() { stepFocus(-1); }

void ApplicaitonBottomMenuLayer::rightArrowOper() { stepFocus(+1); }

void ApplicaitonBottomMenuLayer::stepFocus(int direction) {
    const int n = totoalBtnCount_;
    const int c = curBtnCount_;
    if (startFlag_ || n <= 0) return;
    // With no valid current entry, either direction focuses entry 0, and -1 means that no entry is
    // left behind.
    if (c < 0 || c >= n) {
        moveFocus(-1, 0, 0);
        return;
    }
    // The remainder of a negative number is negative in C++, so n is added before the second one:
    // for n = 4, index -1 gives -1, then 3.
    const auto wrap = [n](int index) { return ((index % n) + n) % n; };
    const int m = wrap(c + direction);
    // The entry beyond the new focus, in the direction of the step.
    const int far = wrap(c + 2 * direction);
    const float push = kNudge * static_cast<float>(direction);
    // In the full menu the entry left behind is not pushed where the focus
    // wraps from one end to the other.
    const bool wraps = n == 4 && m != c + direction;
    // With four entries, Right from 1 focuses 2 and pushes entry 1 by -10; Right from 3 gives m =
    // 0 instead of 4, so entry 3 is only reset.
    moveFocus(c, m, wraps ? 0 : (c == far ? push : -push));
    // With two entries the far one is the entry just left, which moveFocus has already animated.
    if (far == c) return;
    if (ApplicationMenuItemLayer* farEntry = getMenuItem(far)) {
        const int lastInDirection = direction < 0 ? 0 : n - 1;
        // When the new focus is the last entry in the direction of the step, the far one lies at
        // the other end of the row and is not pushed: Right from 2 to 3 of four makes far 0, which
        // is reset.
        if (m != lastInDirection)
            nudgeEntry(farEntry, push);
        else
            resetEntry(farEntry);
    }
}

void ApplicaitonBottomMenuLayer::moveFocus(int from, int to, float fromNudge) {
    ApplicationMenuItemLayer* leaving = getMenuItem(from);
    if (leaving) leaving->labelHideAnimation();
    focusEntry(to, false);
    // Both branches bring the entry back to scale 1 at once; a nudge of 0 means no sideways
    // movement.
    if (leaving) {
        if (fromNudge != 0)
            nudgeEntry(leaving, fromNudge);
        else
            resetEntry(leaving);
    }
    // Updated at once, not at the end of the animation, so a quick second key press steps on from
    // the new entry.
    curBtnCount_ = to;
}

void ApplicaitonBottomMenuLayer::enterArrowOper() {
    if (startFlag_ || !appInfoData_) return;
    ApplicationMenuItemLayer* entry = getMenuItem(curBtnCount_);
    if (!entry) return;
    switch (entry->getMenuItemType()) {
    case MENU_ITEM_UNLOAD: PlatformInterface::getInstance()->deleteApp(appInfoData_->getPackageName()); break;
    case MENU_ITEM_SET_TV:
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("main.btn.tv.action", appInfoData_);
        break;
    case MENU_ITEM_SET_MOVE:
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("main.btn.move.action",
                                                                                   appInfoData_);
        break;
    default:  // close: the grid removes the menu
        break;
    }
}

engine::Color3B ApplicaitonBottomMenuLayer::getColorByIndex(APPLICATION_MENU_ITEM_TYPE type) {
    switch (type) {
    case MENU_ITEM_UNLOAD: return {51, 176, 255};
    case MENU_ITEM_SET_TV: return {250, 121, 43};
    case MENU_ITEM_SET_MOVE: return {244, 71, 37};
    case MENU_ITEM_PACK_UP: return {232, 194, 43};
    }
    return {244, 71, 37};
}

void ApplicaitonBottomMenuLayer::startEndCallback(engine::Node* node, int) {
    // Keys count again from here on, while the caption is still to be shown.
    startFlag_ = false;
    operEndCallback(node, 0);
}

void ApplicaitonBottomMenuLayer::operEndCallback(engine::Node* node, int) {
    if (auto* entry = dynamic_cast<ApplicationMenuItemLayer*>(node)) entry->labelShowAnimation();
}

ApplicationMenuItemLayer* ApplicaitonBottomMenuLayer::getMenuItem(int index) const {
    // -1 stands for no entry in this class, so it is turned away before the lookup by tag.
    if (index < 0) return nullptr;
    return getChildByTag<ApplicationMenuItemLayer>(index);
}

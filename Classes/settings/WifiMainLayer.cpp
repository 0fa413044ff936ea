#include "Classes/settings/WifiMainLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/settings/WifiItemLayer.h"
#include "Classes/settings/WifiScreenParts.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ScrollView.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/ToggleSwitch.h"

namespace {
// Distances from the window's top edge.
constexpr float kTitleFromTop = 235;
constexpr float kSeparatorFromTop = 316;
constexpr float kViewportFromTop = 925;
// The five visible slots: the top one's lower edge, the bottom one's.
constexpr float kTopSlotFromTop = 440;
constexpr float kBottomSlotFromTop = 900;
constexpr float kSwitchX = 1154;
constexpr float kNoteRight = 1180;  // the right edge of the text shown instead of the switch
constexpr float kRowHeight = 90;

PlatformInterface* host() { return PlatformInterface::getInstance(); }
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
bool isOffState(int state) { return state == 0 || state == 1; }
}  // namespace

WifiMainLayer::~WifiMainLayer() {
    host()->screenShowByFixed();
    // The rows copied what they show, so the records can go first.
    host()->deleWifiInfoVec(wifiInfoVec_);
    wifiInfoVec_ = nullptr;
}

bool WifiMainLayer::init() {
    if (!Layer::init()) return false;
    host()->screenShowByExactFit();
    setContentSize(winSize());
    addBackground();
    addTitle();
    addSeparator();
    addSwitch();
    addUnavailableNote();
    if (!focusSprite_) addFocusSprite();
    curIndex_ = 0;
    maxIndex_ = 0;
    return true;
}

float WifiMainLayer::titleY() const { return winSize().height - kTitleFromTop; }

void WifiMainLayer::addBackground() { wifiscreen::addBackground(this); }

void WifiMainLayer::addTitle() {
    titleLabel_ = wifiscreen::shadowedLabel(LanguageManager::getInstance()->getLocalStringByKey("wifi"), 42, "Arail");
    titleLabel_->setAnchorPoint({0, 0.5f});
    titleLabel_->setPosition(wifiscreen::contentLeft(), titleY());
    addChild(titleLabel_);
}

void WifiMainLayer::addSeparator() {
    separator_ = wifiscreen::drawSeparator(this, separator_, winSize().height - kSeparatorFromTop);
}

void WifiMainLayer::addSwitch() {
    auto emptyLabel = [] { return engine::Label::createWithSystemFont("", "Arial-BoldMT", 16); };
    controlSwitch_ = engine::ToggleSwitch::create(
        engine::Sprite::create("switch_bg.png"), engine::Sprite::create("switch_on_bg.png"),
        engine::Sprite::create("switch_off_bg.png"), engine::Sprite::create("switch_on_icon.png"), emptyLabel(),
        emptyLabel());
    // Without its images the screen still works; OK on the switch row then does nothing.
    if (!controlSwitch_) return;
    controlSwitch_->setOn(true, false);
    controlSwitch_->setPosition(wifiscreen::contentLeft() + kSwitchX, titleY());
    addChild(controlSwitch_);
}

// A host with no Wi-Fi to drive (no Wi-Fi device, no network service) says
// so where the switch would be, instead of a switch that would do nothing.
void WifiMainLayer::addUnavailableNote() {
    const std::string why = host()->getWifiAvailability();
    const char* key = why == "noDevice" ? "wifi_no_device" : why == "noService" ? "wifi_no_service" : nullptr;
    if (!key) return;
    unavailableNote_ = wifiscreen::shadowedLabel(LanguageManager::getInstance()->getLocalStringByKey(key), 32);
    unavailableNote_->setAnchorPoint({1, 0.5f});
    unavailableNote_->setPosition(wifiscreen::contentLeft() + kNoteRight, titleY());
    addChild(unavailableNote_);
    if (controlSwitch_) controlSwitch_->setVisible(false);
}

void WifiMainLayer::addFocusSprite() {
    focusSprite_ = engine::NineSliceSprite::create("lumo_setting_focus.png");
    if (!focusSprite_) return;
    focusSprite_->setContentSize({1260, 96});
    focusSprite_->setPosition(winSize().width / 2, titleY());
    addChild(focusSprite_, 0);
}

WifiItemLayer* WifiMainLayer::getWifiItem(int index) const {
    if (!scrollView_ || index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<size_t>(index)];
}

void WifiMainLayer::createScrollView() {
    scrollView_ = engine::ScrollView::create({kContentWidth, kViewHeight});
    scrollView_->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView_->setPosition(wifiscreen::contentLeft(), winSize().height - kViewportFromTop);
    // A drag shows rows further away: they are made as they come near.
    scrollView_->setOnScroll([this] { bindRows(); });
    addChild(scrollView_, kViewportZ);
}

// ---------------------------------------------------------------- rows

// The first row at the top of the view for a container offset.
int WifiMainLayer::firstRowAt(float offsetY) const {
    const float topAtRest = kViewHeight - maxIndex_ * kRowPitch;
    // (A hair over a whole row, from float steps, still counts as that row.)
    return static_cast<int>(std::floor((offsetY - topAtRest) / kRowPitch + 1e-3f));
}

// The rows a page either side of the view at the recorded offset (where
// the keys go on from) and at the container's position (what a drag or a
// moving list shows): [first, end) twice, in that order.
std::array<std::pair<int, int>, 2> WifiMainLayer::builtRanges() const {
    std::array<std::pair<int, int>, 2> ranges;
    const int firsts[2] = {firstRowAt(scrollContentOffset_.y), firstRowAt(scrollView_->getContainer()->getPositionY())};
    for (size_t k = 0; k < 2; ++k) {
        const int first = std::clamp(firsts[k] - kVisibleRows, 0, maxIndex_);
        ranges[k] = {first, std::clamp(firsts[k] + 2 * kVisibleRows, first, maxIndex_)};
    }
    return ranges;
}

void WifiMainLayer::bindRows() {
    if (!scrollView_ || !wifiInfoVec_) return;
    const auto ranges = builtRanges();
    auto inRange = [](int i, const std::pair<int, int>& r) { return i >= r.first && i < r.second; };
    // Rows that left the ranges (or the list) are reused for ones that came in.
    std::vector<WifiItemLayer*> spare;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int index = static_cast<int>(i);
        if (rows_[i] && !inRange(index, ranges[0]) && !inRange(index, ranges[1])) {
            spare.push_back(rows_[i]);
            rows_[i] = nullptr;
        }
    }
    rows_.resize(static_cast<size_t>(maxIndex_), nullptr);
    for (int i = ranges[0].first; i < ranges[0].second; ++i) bindRow(i, spare);
    for (int i = ranges[1].first; i < ranges[1].second; ++i) {
        if (!inRange(i, ranges[0])) bindRow(i, spare);
    }
    for (WifiItemLayer* row : spare) row->removeFromParentAndCleanup(true);
}

// Shows network `i` on its row: the one it has, a spare one, or a new one.
void WifiMainLayer::bindRow(int i, std::vector<WifiItemLayer*>& spare) {
    const WifiInfo* record = wifiInfoVec_->items[static_cast<size_t>(i)];
    WifiItemLayer*& row = rows_[static_cast<size_t>(i)];
    // A slot without a record is an empty row, never another's.
    if (row && !record && row->getChildrenCount() > 0) {
        spare.push_back(row);
        row = nullptr;
    }
    if (!row && record && !spare.empty()) {
        row = spare.back();
        spare.pop_back();
    }
    if (!row) {
        row = WifiItemLayer::create();
        if (!row) return;
        scrollView_->addChild(row);
    }
    row->setTag(i);
    row->setLocalZOrder(i);  // the tree lists the rows top down
    if (record) row->showView(record->getLevel(), record->getSsid(), record->getLock(), record->getState());
    row->setPosition(0, (maxIndex_ - i) * kRowPitch - kRowHeight);
}

// ---------------------------------------------------------------- host state

void WifiMainLayer::updateControlSwitch(WIFI_STATUS status) {
    if (!controlSwitch_ || status < 0 || status > 3) return;
    if (isOffState(status)) {
        controlSwitch_->setOn(false, false);
        return;
    }
    controlSwitch_->setOn(true, false);
    if (WifiInfoVec* list = host()->getAccessPoints()) updateScrollView(list);
}

void WifiMainLayer::wifiChange(int state) {
    if (!controlSwitch_) return;
    if (isOffState(state)) {
        if (!controlSwitch_->isOn()) return;
        controlSwitch_->setOn(false, true);
        removeList();
        return;
    }
    if (controlSwitch_->isOn()) return;
    controlSwitch_->setOn(true, true);
    if (WifiInfoVec* list = host()->getAccessPoints()) updateScrollView(list);
}

// Drops the rows (the records stay held until the next scan or the end)
// and gives the focus back to the switch row.
void WifiMainLayer::removeList() {
    if (scrollView_) {
        scrollView_->removeFromParentAndCleanup(true);
        scrollView_ = nullptr;
    }
    rows_.clear();
    maxIndex_ = 0;
    curIndex_ = 0;
    moveFocusTo({winSize().width / 2, titleY()});
}

void WifiMainLayer::updateScrollView(WifiInfoVec* list) {
    if (!list) return;
    if (controlSwitch_ && !controlSwitch_->isOn()) {
        host()->deleWifiInfoVec(list);
        return;
    }
    // What the highlight is on, to find it again in the new scan.
    const std::string focusedSsid = ssidOfRow(curIndex_ - 1);
    const int focusedSlot = visibleSlotOfRow(curIndex_ - 1);

    if (list != wifiInfoVec_) host()->deleWifiInfoVec(wifiInfoVec_);
    wifiInfoVec_ = list;
    const int count = static_cast<int>(list->items.size());

    // A rescan keeps the scroll view and its rows: bindRows shows the new
    // scan's networks on them, and a row whose network did not change stays
    // as it is.
    const bool shownBefore = scrollView_ != nullptr;
    if (!scrollView_) createScrollView();
    scrollView_->getContainer()->stopAllActions();
    scrollView_->getContainer()->setContentSize({kContentWidth, count * kRowPitch});
    maxIndex_ = count;

    // The focus stays on its network when the scan still has it (a rescan
    // may reorder the list); otherwise on the same row number, or the last
    // row of a shorter list. The list then scrolls so that the focused row
    // keeps its visible slot where it can, and is always in view: the
    // highlight and OK are on the same network.
    const int found = rowOfSsid(focusedSsid);
    if (found >= 0) curIndex_ = found + 1;
    if (curIndex_ > count) curIndex_ = count;
    int firstShown = 0;
    if (curIndex_ > 0) {
        firstShown = std::clamp(curIndex_ - 1 - focusedSlot, 0, std::max(0, count - kVisibleRows));
    }
    scrollContentOffset_ = {0, kViewHeight - count * kRowPitch + firstShown * kRowPitch};
    scrollView_->setContentOffset(scrollContentOffset_, false);
    bindRows();
    scrollView_->setTouchEnabled(count > kVisibleRows);

    if (!shownBefore) return;
    if (curIndex_ == 0) {
        moveFocusTo({winSize().width / 2, titleY()});
    } else if (WifiItemLayer* row = getWifiItem(curIndex_ - 1)) {
        moveFocusToRow(row);
    }
}

std::string WifiMainLayer::ssidOfRow(int row) const {
    if (!wifiInfoVec_ || row < 0 || row >= static_cast<int>(wifiInfoVec_->items.size())) return "";
    const WifiInfo* record = wifiInfoVec_->items[static_cast<size_t>(row)];
    return record ? record->getSsid() : "";
}

int WifiMainLayer::rowOfSsid(const std::string& ssid) const {
    if (!wifiInfoVec_ || ssid.empty()) return -1;
    for (size_t i = 0; i < wifiInfoVec_->items.size(); ++i) {
        const WifiInfo* record = wifiInfoVec_->items[i];
        if (record && record->getSsid() == ssid) return static_cast<int>(i);
    }
    return -1;
}

// Which of the visible slots (0 = top) the row sits in, through the recorded
// offset; kept within the slots.
int WifiMainLayer::visibleSlotOfRow(int row) const {
    if (!scrollView_ || row < 0) return 0;
    const float topAtRest = kViewHeight - maxIndex_ * kRowPitch;
    const int firstShown = static_cast<int>(std::lround((scrollContentOffset_.y - topAtRest) / kRowPitch));
    return std::clamp(row - firstShown, 0, kVisibleRows - 1);
}

// ---------------------------------------------------------------- geometry

engine::Vec2 WifiMainLayer::rowScreenPosition(const WifiItemLayer* row) const {
    const engine::Vec2 view = scrollView_->getPosition();
    const engine::Vec2 at = row->getPosition();
    return {view.x + scrollContentOffset_.x + at.x, view.y + scrollContentOffset_.y + at.y};
}

void WifiMainLayer::moveFocusTo(engine::Vec2 point) {
    if (!focusSprite_) return;
    focusSprite_->stopAllActions();
    focusSprite_->runAction(engine::MoveTo::create(kMoveSeconds, point));
}

void WifiMainLayer::moveFocusToRow(const WifiItemLayer* row) {
    const engine::Vec2 p = rowScreenPosition(row);
    const engine::Size size = row->getContentSize();
    moveFocusTo({p.x + size.width / 2, p.y + size.height / 2});
}

// Moves the list by `dy` (positive: up, showing rows further down).
void WifiMainLayer::scrollBy(float dy, bool animated) {
    scrollContentOffset_.y += dy;
    engine::Node* container = scrollView_->getContainer();
    container->stopAllActions();
    if (animated) {
        // The rows left behind go when it arrives.
        container->runAction(
            engine::Sequence::create({engine::MoveTo::create(kMoveSeconds, scrollContentOffset_),
                                      engine::CallFunc::create([this](engine::Node*) { bindRows(); })}));
    } else {
        container->setPosition(scrollContentOffset_);
    }
    bindRows();
}

// ---------------------------------------------------------------- keys

void WifiMainLayer::upArrowOper() {
    if (wifiInfoLayer_) return;
    if (wifiLoginLayer_) {
        wifiLoginLayer_->upArrowOper();
        return;
    }
    if (maxIndex_ == 0 || curIndex_ == 0) return;
    if (curIndex_ == 1) {
        curIndex_ = 0;
        moveFocusTo({winSize().width / 2, titleY()});
        return;
    }
    WifiItemLayer* row = getWifiItem(curIndex_ - 2);
    if (!row) return;
    curIndex_ -= 1;
    if (rowScreenPosition(row).y > winSize().height - kTopSlotFromTop) {
        scrollBy(-kRowPitch, true);
    } else {
        moveFocusToRow(row);
    }
}

void WifiMainLayer::downArrowOper() {
    if (wifiInfoLayer_) return;
    if (wifiLoginLayer_) {
        wifiLoginLayer_->downArrowOper();
        return;
    }
    if (maxIndex_ == 0 || curIndex_ >= maxIndex_) return;
    WifiItemLayer* row = getWifiItem(curIndex_);
    if (!row) return;
    curIndex_ += 1;
    if (rowScreenPosition(row).y < winSize().height - kBottomSlotFromTop) {
        scrollBy(kRowPitch, true);
    } else {
        moveFocusToRow(row);
    }
}

void WifiMainLayer::leftArrowOper() {
    if (wifiInfoLayer_) wifiInfoLayer_->leftArrowOper();
}

void WifiMainLayer::rightArrowOper() {
    if (wifiInfoLayer_) wifiInfoLayer_->rightArrowOper();
}

void WifiMainLayer::enterArrowOper() {
    if (wifiInfoLayer_) {
        wifiInfoLayer_->enterArrowOper();
        removeChild(wifiInfoLayer_, true);
        wifiInfoLayer_ = nullptr;
        return;
    }
    if (wifiLoginLayer_) {
        if (wifiLoginLayer_->enterArrowOper() == 1) {
            removeChild(wifiLoginLayer_, true);
            wifiLoginLayer_ = nullptr;
        }
        return;
    }
    if (curIndex_ == 0) {
        toggleSwitch();
    } else {
        openNetwork(curIndex_ - 1);
    }
}

// The list comes later, through the host's state change and scan events.
void WifiMainLayer::toggleSwitch() {
    if (!controlSwitch_ || unavailableNote_) return;
    controlSwitch_->setOn(!controlSwitch_->isOn(), true);
    if (controlSwitch_->isOn()) {
        host()->openWifi();
    } else {
        host()->closeWifi();
        if (scrollView_) removeList();
    }
}

// A saved network (a network id other than -1) opens its details; any
// other opens the password screen with the boxes its security asks for.
void WifiMainLayer::openNetwork(int row) {
    if (!wifiInfoVec_ || row < 0 || row >= static_cast<int>(wifiInfoVec_->items.size())) return;
    const WifiInfo* record = wifiInfoVec_->items[static_cast<size_t>(row)];
    if (!record) return;
    const std::string ssid = record->getSsid();
    WifiDetailData* detail = host()->getAccessPointBySSID(ssid.c_str());
    if (record->getNetworkId() == -1) {
        const int security = detail ? detail->getSubSecurity() : 0;
        const bool withPassword = security != 0;
        const bool withUser = security != 0 && security != 1 && security != 2;
        if (WifiLoginLayer* login = WifiLoginLayer::create()) {
            wifiLoginLayer_ = login;
            login->showTwoEdit(withUser, withPassword, ssid.c_str());
            addChild(login, kNestedScreenZ);
        }
    } else if (WifiInfoLayer* info = WifiInfoLayer::create()) {
        wifiInfoLayer_ = info;
        info->showView(detail);
        addChild(info, kNestedScreenZ);
    }
    delete detail;
}

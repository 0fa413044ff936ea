/*
 * Builds one row of the network list from a level, a name, a lock flag and a state text. showView
 * compares these and the translated caption with what it built last, and rebuilds all the children
 * if something differs. The row is laid out from both ends: check mark, signal icon and name from
 * the left, then arrow, caption and lock from the right. Each step reads the position or width of
 * the one before it, so the order of the calls in showView matters.
 */
#include "Classes/settings/WifiItemLayer.h"

#include <cstring>

#include "Classes/Data/LanguageManager.h"
#include "Classes/settings/WifiScreenParts.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace {
constexpr float kMiddleY = WifiItemLayer::kHeight / 2;
constexpr float kLeftIconX = 55;
constexpr float kGap = 25;
// 1200 - 30 - 15 = 1155, the point from which the right-hand parts are laid out.
constexpr float kArrowX = WifiItemLayer::kWidth - 30 - 15;
constexpr float kFontSize = 42;
constexpr const char* kConnected = "CONNECTED";

struct StateCaption {
    const char* state;
    const char* captionKey;
};
// "IDLE" and any text not listed read as not connected.
constexpr StateCaption kStateCaptionKeys[] = {
    {"CONNECTED", "connected"},         {"DISCONNECTED", "disconnect"}, {"FAILED", "connect_failed"},
    {"SCANNING", "connect_scanning"},   {"CONNECTING", "connecting"},   {"OBTAINING_IPADDR", "get_ip_addr"},
    {"AUTHENTICATING", "connect_auth"}, {"IDLE", "disconnect"},
};
constexpr const char* kOtherStateKey = "disconnect";

// Half the width of a sprite that may be missing.
float halfWidth(const engine::Node* node) { return node ? node->getContentSize().width / 2 : 0; }

}  // namespace

bool WifiItemLayer::init() {
    if (!Layer::init()) return false;
    // The list centres its focus frame on a row from this size, at 600, 45 within the row.
    setContentSize({kWidth, kHeight});
    return true;
}

const char* WifiItemLayer::signalImageForLevel(int level) {
    switch (level) {
    case 0: return "lumo_launcher_wifi_rssi_1.png";
    case 1: return "lumo_launcher_wifi_rssi_2.png";
    case 2: return "lumo_launcher_wifi_rssi_3.png";
    default: return "";
    }
}

const char* WifiItemLayer::captionKeyForState(const std::string& state) {
    // Compares the whole text, case included, and takes the first match.
    for (const StateCaption& entry : kStateCaptionKeys) {
        if (state == entry.state) return entry.captionKey;
    }
    return kOtherStateKey;
}

void WifiItemLayer::showView(int level, const std::string& ssid, bool lock, const std::string& state) {
    // The caption as the current language says it, so that a switch of
    // language shows on the next scan too.
    const std::string caption = LanguageManager::getInstance()->getLocalStringByKey(captionKeyForState(state));
    // built_ keeps the first call from being compared with the members' default values.
    if (built_ && level == level_ && ssid == ssid_ && lock == lock_ && state == state_ && caption == caption_) {
        return;
    }
    if (built_) {
        // Removal drops the children, so the pointers are cleared with it; otherwise the getters
        // could hand out nodes that are gone.
        removeAllChildrenWithCleanup(true);
        wifiSprite_ = selectSprite_ = lockSprite_ = arrowSprite_ = nullptr;
        wifiLabel_ = connectLabel_ = nullptr;
    }
    built_ = true;
    level_ = level;
    ssid_ = ssid;
    lock_ = lock;
    state_ = state;
    caption_ = caption;
    // The check mark must come before the signal icon, which moves right when the mark is visible,
    // and the icon before the name.
    updateWifiSelectSprite(state);
    updateWifiSprite(level);
    updateWifiLabel(ssid);
    // The arrow comes before the caption and the caption before the lock, since each is placed
    // from its right-hand neighbour.
    addArrow();
    updateWifiConnectLabel(state);
    updateWifiLockSprite(lock);
}

void WifiItemLayer::updateWifiSelectSprite(const std::string& state) {
    selectSprite_ = engine::Sprite::create("lumo_launcher_selected_gou.png");
    if (!selectSprite_) return;
    selectSprite_->setPosition(kLeftIconX, kMiddleY);
    // The mark exists on unconnected rows too, but hidden; updateWifiSprite tests its visibility
    // to decide whether to leave room for it.
    selectSprite_->setVisible(state == kConnected);
    addChild(selectSprite_);
}

// Beside the check mark when the network is the connected one.
void WifiItemLayer::updateWifiSprite(int level) {
    float x = kLeftIconX;
    if (selectSprite_ && selectSprite_->isVisible()) {
        // With a check mark 40 wide the icon moves from 55 to 55 + 20 + 25 = 100.
        x = selectSprite_->getPositionX() + halfWidth(selectSprite_) + kGap;
    }
    const char* image = signalImageForLevel(level);
    // A level the host should not send gets no icon; an empty sprite keeps
    // the name where the icon would have ended.
    wifiSprite_ = std::strlen(image) ? engine::Sprite::create(image) : nullptr;
    // Also covers an image that could not be loaded. updateWifiLabel uses this sprite without a
    // null test.
    if (!wifiSprite_) wifiSprite_ = engine::Sprite::create();
    wifiSprite_->setPosition(x, kMiddleY);
    addChild(wifiSprite_);
}

void WifiItemLayer::updateWifiLabel(const std::string& ssid) {
    wifiLabel_ = wifiscreen::shadowedLabel(ssid, kFontSize);
    wifiLabel_->setAnchorPoint({0, 0.5f});
    // For an unconnected row with an icon 50 wide, the name starts at 55 + 25 + 25 = 105.
    wifiLabel_->setPosition(wifiSprite_->getPositionX() + halfWidth(wifiSprite_) + kGap, kMiddleY);
    addChild(wifiLabel_);
}

void WifiItemLayer::addArrow() {
    arrowSprite_ = engine::Sprite::create("lumo_launcher_arrow_right.png");
    if (!arrowSprite_) return;
    arrowSprite_->setPosition(kArrowX, kMiddleY);
    addChild(arrowSprite_);
}

void WifiItemLayer::updateWifiConnectLabel(const std::string& state) {
    const char* key = captionKeyForState(state);
    connectLabel_ = wifiscreen::shadowedLabel(LanguageManager::getInstance()->getLocalStringByKey(key), kFontSize);
    connectLabel_->setAnchorPoint({1, 0.5f});
    // The caption's right edge: with an arrow 30 wide, 1155 - 15 - 25 = 1115. Without an arrow the
    // half width is 0 and the caption ends at 1130.
    connectLabel_->setPosition(kArrowX - halfWidth(arrowSprite_) - kGap, kMiddleY);
    addChild(connectLabel_);
}

// 55 units left of the caption's left edge.
void WifiItemLayer::updateWifiLockSprite(bool lock) {
    lockSprite_ = engine::Sprite::create("lumo_launcher_wifi_lock.png");
    if (!lockSprite_) return;
    // The caption is anchored on its right edge, so its full width is subtracted. One that ends at
    // 1115 and is 200 wide starts at 915, which puts the lock at 860; a longer translation pushes
    // the lock further left.
    const float captionLeft = connectLabel_->getPositionX() - connectLabel_->getContentSize().width;
    lockSprite_->setPosition(captionLeft - kGap - 30, kMiddleY);
    lockSprite_->setVisible(lock);
    addChild(lockSprite_);
}

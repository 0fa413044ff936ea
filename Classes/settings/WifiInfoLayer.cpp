/*
 * Shows one network's details and turns the remote's keys into a forget or connect request to the
 * host. init prepares the window and the fixed parts, then showView fills in the rows and buttons
 * and sets totalBtnCount_ and curBtnIndex_. The key methods work from those two numbers, and ssid_
 * names the network in the request. init switches the host to the fixed screen mode and the
 * destructor switches it back, so the layer's lifetime decides the mode.
 */
#include "Classes/settings/WifiInfoLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/settings/UpdateBtnLayer.h"
#include "Classes/settings/WifiScreenParts.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/ShapeNode.h"

namespace {
constexpr float kTitleFromTop = 235;
constexpr float kSeparatorFromTop = 316;
constexpr float kRowMargin = 390;
constexpr float kTextSize = 38;
constexpr float kButtonBottom = 120;
constexpr float kPairLeftX = 732;
constexpr float kPairRightX = 1050;
constexpr int kConnectColour = 0;
constexpr int kIgnoreColour = 1;

// One line of the table: a caption key, the WifiDetailData getter that supplies the value, and the
// distance from the window's top. Captions and values are both laid out from this table, so a new
// entry adds both at the same height.
struct DetailRow {
    const char* captionKey;
    std::string (WifiDetailData::*value)() const;
    float fromTop;
};
const DetailRow kDetailRows[] = {
    {"ip_addr", &WifiDetailData::getSubIp, 395},
    {"child_code", &WifiDetailData::getSubMask, 510},
    {"default_net", &WifiDetailData::getSubGateway, 625},
    {"dns_server", &WifiDetailData::getSubDnsServer, 740},
};

PlatformInterface* host() { return PlatformInterface::getInstance(); }
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
// The host's texts for a network that is not the current one.
bool isConnected(const WifiDetailData& detail) {
    // Both texts must agree: the status may not be one of the two listed here, and the detail
    // state must be exactly "CONNECTED". Anything else gets the two-button layout.
    const std::string status = detail.getSubWifiStatus();
    return status != "Status_NoConnect" && status != "Status_OFF" && detail.getSubDetailState() == "CONNECTED";
}
}  // namespace

WifiInfoLayer::~WifiInfoLayer() {
    // The Wi-Fi list underneath shows in this mode.
    host()->screenShowByExactFit();
}

bool WifiInfoLayer::init() {
    if (!Layer::init()) return false;
    host()->screenShowByFixed();
    setContentSize(winSize());
    wifiscreen::addBackground(this);
    separator_ = wifiscreen::drawSeparator(this, separator_, winSize().height - kSeparatorFromTop);
    return true;
}

engine::Color3B WifiInfoLayer::getColorByIndex(int index) {
    switch (index) {
    case 0: return {101, 191, 97};
    case 1: return {244, 71, 37};
    case 2: return {250, 121, 43};
    default: return engine::Color3B::WHITE;
    }
}

// Fills a fresh layer once: nothing here removes earlier children, so a second call would stack
// new labels on the old ones. With a null detail the button count stays 0, and then neither the
// arrows nor OK do anything.
void WifiInfoLayer::showView(WifiDetailData* detail) {
    addRowCaptions();
    if (!detail) return;
    // Kept as a copy because the caller deletes the detail record after this call, while OK needs
    // the name later.
    ssid_ = detail->getSubTitle();
    addTitle(ssid_);
    addRowValues(*detail);

    // Index 0 has to match the button created with focused set to true below.
    curBtnIndex_ = 0;
    if (isConnected(*detail)) {
        totalBtnCount_ = 1;
        // A button is placed by its left edge, so half its side is taken off to centre it.
        ignoreBtn_ = addButton(0, kIgnoreColour, "ignore_net", true, winSize().width / 2 - UpdateBtnLayer::kSide / 2);
    } else {
        totalBtnCount_ = 2;
        connectBtn_ = addButton(0, kConnectColour, "connect_label", true, kPairLeftX);
        ignoreBtn_ = addButton(1, kIgnoreColour, "ignore_net", false, kPairRightX);
    }
}

void WifiInfoLayer::addRowCaptions() {
    const float top = winSize().height;
    for (const DetailRow& row : kDetailRows) {
        engine::Label* caption = wifiscreen::shadowedLabel(localText(row.captionKey), kTextSize);
        caption->setAnchorPoint({0, 0.5f});
        // In a window 1080 high the rows sit at 685, 570, 455 and 340.
        caption->setPosition(kRowMargin, top - row.fromTop);
        addChild(caption);
    }
}

void WifiInfoLayer::addRowValues(const WifiDetailData& detail) {
    const engine::Size win = winSize();
    for (const DetailRow& row : kDetailRows) {
        engine::Label* value = wifiscreen::shadowedLabel((detail.*row.value)(), kTextSize);
        // Anchored on the right edge, so values of different lengths end on one line, 390 from the
        // window's right side.
        value->setAnchorPoint({1, 0.5f});
        value->setPosition(win.width - kRowMargin, win.height - row.fromTop);
        addChild(value);
    }
}

void WifiInfoLayer::addTitle(const std::string& ssid) {
    engine::Label* title = wifiscreen::shadowedLabel(ssid, kTextSize);
    title->setPosition(winSize().width / 2, winSize().height - kTitleFromTop);
    addChild(title);
}

UpdateBtnLayer* WifiInfoLayer::addButton(int tag, int colour, const char* captionKey, bool focused, float left) {
    UpdateBtnLayer* button = UpdateBtnLayer::create();
    if (!button) return nullptr;
    button->setTag(tag);
    button->showIconAndLabel(getColorByIndex(colour), localText(captionKey), focused);
    button->setPosition(left, kButtonBottom);
    addChild(button);
    button->setScale(focused ? kFocusedScale : 1.0f);
    return button;
}

// Only the pair moves its focus: the connect button is 0, the ignore one 1.
void WifiInfoLayer::focusButton(int index) {
    // Scale and highlight change together on both buttons, so one of the pair is enlarged at a
    // time. Either pointer may be null if its creation failed.
    const bool connectFocused = index == 0;
    if (connectBtn_) {
        connectBtn_->setScale(connectFocused ? kFocusedScale : 1.0f);
        connectBtn_->showIconAndLabel(getColorByIndex(kConnectColour), "", connectFocused);
    }
    if (ignoreBtn_) {
        ignoreBtn_->setScale(connectFocused ? 1.0f : kFocusedScale);
        ignoreBtn_->showIconAndLabel(getColorByIndex(kIgnoreColour), "", !connectFocused);
    }
    curBtnIndex_ = index;
}

void WifiInfoLayer::leftArrowOper() {
    if (totalBtnCount_ > 1 && curBtnIndex_ != 0) focusButton(curBtnIndex_ - 1);
}

void WifiInfoLayer::rightArrowOper() {
    // The focus does not wrap: with two buttons, index 0 moves to 1, and at 1 the sum equals the
    // count and nothing happens.
    if (totalBtnCount_ >= 2 && curBtnIndex_ + 1 != totalBtnCount_) focusButton(curBtnIndex_ + 1);
}

void WifiInfoLayer::enterArrowOper() {
    // Index 0 means ignore when there is a single button but connect when there are two, so the
    // count has to be tested along with the index.
    if (totalBtnCount_ == 1 || (totalBtnCount_ == 2 && curBtnIndex_ == 1)) {
        host()->forget(ssid_.c_str());
    } else if (totalBtnCount_ == 2 && curBtnIndex_ == 0) {
        host()->connectDidozi(ssid_.c_str());
    }
}

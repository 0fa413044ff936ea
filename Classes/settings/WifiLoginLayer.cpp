/*
 * Collects what is needed to join a network and sends it to the host. After init, showTwoEdit
 * stacks the requested boxes with the connect label as the last row, and btnCount_ counts all
 * these rows. Up and Down change curBtnIndex_ and move the frame through rowCentre, the same
 * function that placed the rows. OK either opens a box's keyboard or reads the texts and sends the
 * request, and its return value tells the Wi-Fi list whether to close the screen.
 */
#include "Classes/settings/WifiLoginLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/settings/WifiScreenParts.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/TextInputBox.h"

namespace {
constexpr float kTitleTopFromTop = 216;
constexpr float kFirstRowFromTop = 395;
constexpr float kBoxTextSize = 32;
constexpr float kConnectTextSize = 38;
constexpr const char* kBoxImage = "lumo_launcher_pop_window_general_edit_normal.png";
const engine::Color3B kPlaceholderGrey{150, 150, 150};

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

bool WifiLoginLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = winSize();
    setContentSize(win);
    wifiscreen::addBackground(this);

    engine::Label* title = wifiscreen::shadowedLabel(localText("network_connect"), 42);
    const float titleHeight = title->getContentSize().height;
    // Its top edge on the line where the other screens' titles sit.
    title->setPosition(win.width / 2, win.height - kTitleTopFromTop - titleHeight / 2);
    addChild(title);
    // The title's lower edge is 216 + titleHeight from the top, so the line stays 60 below it
    // whatever the font's height. With a title 50 high in a window 1080 high, the title is centred
    // at 839 and the line is at 754.
    separator_ = wifiscreen::drawSeparator(this, separator_, win.height - (titleHeight + 276));
    return true;
}

engine::Vec2 WifiLoginLayer::rowCentre(int row) const {
    const engine::Size win = winSize();
    // Rows count from 0 and y grows upwards, so each row is 115 lower: 685, 570 and 455 in a
    // window 1080 high.
    return {win.width / 2, win.height - kFirstRowFromTop - kRowPitch * row};
}

void WifiLoginLayer::showTwoEdit(bool withUserBox, bool withPasswordBox, const char* ssid) {
    // A std::string must not be built from a null pointer, so null becomes an empty name.
    ssid_ = ssid ? ssid : "";
    // Starts at 1 for the connect label, and each box takes index rows - 1 before the count grows.
    // With both boxes the user name is row 0, the password row 1, the label row 2 and btnCount_ 3;
    // with neither, the label is row 0.
    int rows = 1;
    if (withUserBox) {
        userNameBox_ = addBox("user_name", rows - 1);
        ++rows;
    }
    if (withPasswordBox) {
        passwordBox_ = addBox("user_password", rows - 1);
        if (passwordBox_) passwordBox_->setInputFlag(engine::TextInputBox::InputFlag::PASSWORD);
        ++rows;
    }
    btnCount_ = rows;
    curBtnIndex_ = 0;

    connectLabel_ = engine::Label::createWithSystemFont(localText("connect_label"), "Arial", kConnectTextSize);
    connectLabel_->setTextColor({255, 255, 255, 255});
    connectLabel_->setPosition(rowCentre(rows - 1));
    addChild(connectLabel_);

    focusSprite_ = engine::NineSliceSprite::create("lumo_setting_focus.png");
    if (focusSprite_) {
        // The frame has the size of a box, so it fits a box row exactly and is centred on the
        // label in the last row.
        focusSprite_->setContentSize({kBoxWidth, kBoxHeight});
        focusSprite_->setPosition(rowCentre(0));
        addChild(focusSprite_);
    }
}

engine::TextInputBox* WifiLoginLayer::addBox(const char* placeholderKey, int row) {
    engine::TextInputBox* box = engine::TextInputBox::create({kBoxWidth, kBoxHeight}, kBoxImage);
    if (!box) return nullptr;
    box->setPlaceHolder(localText(placeholderKey));
    box->setFont("Arial", kBoxTextSize);
    box->setPlaceholderFont("Arial", kBoxTextSize);
    box->setFontColor(engine::Color3B::WHITE);
    box->setPlaceholderFontColor(kPlaceholderGrey);
    // The delegate is this layer, which is also the box's parent; its callbacks are empty, and the
    // text is read from the box when the request is sent.
    box->setDelegate(this);
    box->setPosition(rowCentre(row));
    addChild(box);
    return box;
}

void WifiLoginLayer::upArrowOper() {
    if (btnCount_ == 1 || curBtnIndex_ <= 0) return;
    --curBtnIndex_;
    // The index moves even without a frame image, so the keys still work when the sprite could not
    // be created.
    if (focusSprite_) focusSprite_->setPosition(rowCentre(curBtnIndex_));
}

void WifiLoginLayer::downArrowOper() {
    // Stops at the label row without wrapping to the top.
    if (btnCount_ == 1 || curBtnIndex_ >= btnCount_ - 1) return;
    ++curBtnIndex_;
    if (focusSprite_) focusSprite_->setPosition(rowCentre(curBtnIndex_));
}

// The request goes out before 1 is returned, because the caller removes this layer, and its boxes
// with it, on that answer.
int WifiLoginLayer::enterArrowOper() {
    const int labelRow = btnCount_ - 1;
    if (curBtnIndex_ == labelRow) {
        sendConnect();
        return 1;
    }
    // A box row: the user-name box is on top when there is one.
    engine::TextInputBox* box = (curBtnIndex_ == 0 && userNameBox_) ? userNameBox_ : passwordBox_;
    openKeyboard(box);
    return -1;
}

void WifiLoginLayer::openKeyboard(engine::TextInputBox* box) {
    if (!box) return;
    box->openKeyboard();
    keyShowFlag_ = true;
}

// An absent box sends no member; an empty one sends an empty text.
void WifiLoginLayer::sendConnect() {
    PlatformInterface* host = PlatformInterface::getInstance();
    // With no boxes there are no credentials to pass, so the request carries the name alone.
    if (!userNameBox_ && !passwordBox_) {
        host->connectDidozi(ssid_.c_str());
        return;
    }
    // Local copies keep the c_str() pointers valid until the host call returns. Null and an empty
    // text are different answers here, so the box pointer decides, not the text's length.
    const std::string user = userNameBox_ ? userNameBox_->getText() : std::string();
    const std::string password = passwordBox_ ? passwordBox_->getText() : std::string();
    host->connectSecurity(ssid_.c_str(), userNameBox_ ? user.c_str() : nullptr,
                          passwordBox_ ? password.c_str() : nullptr);
}

// Whichever box holds the keyboard lets it go, whatever row has the focus
// now: the focus may have moved on since the keyboard opened.
void WifiLoginLayer::backArrowOper() {
    // A single row means there is no box, so no keyboard was opened from this screen.
    if (btnCount_ == 1) return;
    if (userNameBox_) userNameBox_->closeKeyboard();
    if (passwordBox_) passwordBox_->closeKeyboard();
    keyShowFlag_ = false;
}

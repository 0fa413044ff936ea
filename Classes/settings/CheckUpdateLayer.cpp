/*
 * Drives the update screen as a state machine whose state is the button count: text only, offer,
 * downloading or downloaded. The owner passes the host's answer to setVersionUpdateInfo first,
 * because showUpdateText and showUnUpdateText both read it. Key presses then act according to the
 * state, and enterArrowOper starts the next step and returns a code for the caller. Download
 * reports reach the screen through the listener registered in init; when one reports the end,
 * downloadFinished turns the hide button into the install button. ReleaseNotes lays out the note
 * lines, and UpdateDownload handles the bar and the request.
 */
#include "Classes/settings/CheckUpdateLayer.h"

#include <algorithm>
#include <vector>

#include "Classes/Data/BoxInfo.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/settings/SettingBackground.h"
#include "Classes/settings/UpdateBtnLayer.h"
#include "Classes/settings/UpdateDownload.h"
#include "Classes/settings/WifiScreenParts.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/ShapeNode.h"

using namespace engine;

namespace {
constexpr float kTitleSize = 42;
constexpr float kTitleFromTop = 216;
constexpr float kNoteSize = 38;
// The rows run from 390 below the top in steps of 68, so the sixth is centred 390 + 5 * 68 = 730
// below it.
constexpr float kFirstNoteFromTop = 390;
constexpr float kNoteSpacing = 68;
constexpr float kNoteColumnWidth = 1200;
// Rows below the sixth would run into the buttons.
constexpr int kNoteRows = 6;

constexpr float kButtonBottom = 120;
constexpr float kUpdateLeft = 732;
constexpr float kCancelLeft = 1050;
constexpr float kBarWidth = 750;

// These values are the indices that getColorByIndex switches on, so the two must change together.
enum Colour { kGreen = 0, kRed = 1, kOrange = 2 };
// Return codes of enterArrowOper; callers compare the plain numbers, so the values must stay
// fixed.
enum Answer { kNothing = -1, kDownloadStarted = 0, kCancelled = 1, kHidden = 2, kInstall = 3 };

Size winSize() { return Director::getInstance()->getWinSize(); }
}  // namespace

CheckUpdateLayer::~CheckUpdateLayer() {
    // The listener's callback holds a raw pointer to this screen, so it must go before the screen
    // does. Asking only for an existing director avoids creating a new one during shutdown.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    delete info_;
}

bool CheckUpdateLayer::init() {
    if (!Layer::init()) return false;
    downloadListener_ =
        EventListenerCustom::create("android.download.action", [this](EventCustom* e) { downloadProgressListener(e); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(downloadListener_, this);

    if (Sprite* background = SettingBackground::create()) addChild(background);
    const Size win = winSize();
    title_ = wifiscreen::shadowedLabel(localText("update_tip"), kTitleSize);
    const float titleHeight = title_->getContentSize().height;
    title_->setPosition(win.width / 2, win.height - kTitleFromTop - titleHeight / 2);
    addChild(title_);
    separator_ = wifiscreen::drawSeparator(this, separator_, win.height - (titleHeight + 276));
    return true;
}

// Takes ownership and frees the answer held before. Passing the pointer already held changes
// nothing; without the check it would be deleted and then kept.
void CheckUpdateLayer::setVersionUpdateInfo(VersionUpdateInfo* info) {
    if (info_ != info) delete info_;
    info_ = info;
}

Color3B CheckUpdateLayer::getColorByIndex(int index) {
    switch (index) {
    case kGreen: return {101, 191, 97};
    case kRed: return {244, 71, 37};
    case kOrange: return {250, 121, 43};
    default: return Color3B::WHITE;
    }
}

// ---------------------------------------------------------------- texts

void CheckUpdateLayer::showUnUpdateText() {
    showTitle();
    if (info_ && !info_->getUpdateInfo().empty()) {
        addNoteLines();
    } else {
        // Nothing newer and nothing to read: say so, with the version the
        // viewer has.
        addNoteLines(
            {localText("update_latest"), BoxInfo::textWithValue("update_current_version", BoxInfo::launcherVersion())});
    }
}

void CheckUpdateLayer::showUpdateText() {
    showTitle();
    addNoteLines();
    // The count and index go in with the buttons: the arrow and OK methods read only these two
    // numbers, and index 0 matches the update button being created focused.
    setTotalBtnCount(UpdateDownload::kOffer);
    setCurBtnIndex(0);
    updateBtn_ = addButton(kUpdateTag, kGreen, "update", true, kUpdateLeft);
    cancelBtn_ = addButton(kCancelTag, kRed, "cancel", false, kCancelLeft);
}

// "update_tip(2.1)" when the answer names its version.
void CheckUpdateLayer::showTitle() {
    if (!info_ || info_->getVersionName().empty()) return;
    title_->setString(std::string(localText("update_tip")) + "(" + info_->getVersionName() + ")");
}

// Six rows of the content column, above the buttons; longer notes scroll.
void CheckUpdateLayer::addNoteLines() {
    std::vector<std::string> lines;
    if (info_ && !info_->getUpdateInfo().empty()) {
        lines = PlatformInterface::stringSplit(info_->getUpdateInfo(), "\r\n");
    }
    addNoteLines(lines);
}

void CheckUpdateLayer::addNoteLines(const std::vector<std::string>& lines) {
    setLableCount(static_cast<int>(lines.size()));
    const Size win = winSize();
    ReleaseNotes::Layout layout;
    layout.left = wifiscreen::contentLeft();
    layout.width = kNoteColumnWidth;
    layout.firstY = win.height - kFirstNoteFromTop;
    layout.spacing = kNoteSpacing;
    layout.rows = kNoteRows;
    // Note tags start at 1000 to stay clear of the button tags 0 to 2, since both kinds are
    // children of this screen.
    layout.firstTag = kFirstNoteTag;
    notes_.show(this, lines, layout,
                [](const std::string& text) { return wifiscreen::shadowedLabel(text, kNoteSize); });
}

// Returns null when the button cannot be created; the callers store that as it is, and focusButton
// and removeOfferButtons check for it.
UpdateBtnLayer* CheckUpdateLayer::addButton(int tag, int colour, const char* captionKey, bool focused, float left) {
    UpdateBtnLayer* button = UpdateBtnLayer::create();
    if (!button) return nullptr;
    button->setTag(tag);
    button->showIconAndLabel(getColorByIndex(colour), localText(captionKey), focused);
    button->setPosition(left, kButtonBottom);
    button->setScale(focused ? UpdateBtnLayer::kFocusedScale : 1.0f);
    addChild(button);
    return button;
}

// ---------------------------------------------------------------- keys

void CheckUpdateLayer::focusButton(int index) {
    const bool updateFocused = index == 0;
    if (updateBtn_) {
        updateBtn_->setScale(updateFocused ? UpdateBtnLayer::kFocusedScale : 1.0f);
        updateBtn_->showIconAndLabel(getColorByIndex(kGreen), "", updateFocused);
    }
    if (cancelBtn_) {
        cancelBtn_->setScale(updateFocused ? 1.0f : UpdateBtnLayer::kFocusedScale);
        cancelBtn_->showIconAndLabel(getColorByIndex(kRed), "", !updateFocused);
    }
    setCurBtnIndex(index);
}

void CheckUpdateLayer::upArrowOper() { notes_.scrollBy(-1); }

void CheckUpdateLayer::downArrowOper() { notes_.scrollBy(1); }

void CheckUpdateLayer::leftArrowOper() {
    // Outside the offer the index does not stand for one of two buttons, so the move is ignored.
    // Within it the focus stops at the ends and does not wrap.
    if (getTotalBtnCount() != UpdateDownload::kOffer || getCurBtnIndex() == 0) return;
    focusButton(getCurBtnIndex() - 1);
}

void CheckUpdateLayer::rightArrowOper() {
    if (getTotalBtnCount() != UpdateDownload::kOffer || getCurBtnIndex() + 1 == getTotalBtnCount()) return;
    focusButton(getCurBtnIndex() + 1);
}

int CheckUpdateLayer::enterArrowOper() {
    switch (getTotalBtnCount()) {
    case UpdateDownload::kOffer:
        if (getCurBtnIndex() != 0) return kCancelled;
        showDownLoadProgress();
        return kDownloadStarted;
    case UpdateDownload::kDownloading: return kHidden;
    // The path was stored by downloadFinished, the only place that enters this state. The state
    // does not change here, so a further OK asks for the install again.
    case UpdateDownload::kDownloaded: PlatformInterface::getInstance()->installApk(filePath_.c_str()); return kInstall;
    default: return kNothing;
    }
}

// ---------------------------------------------------------------- download

void CheckUpdateLayer::showDownLoadProgress() {
    removeNoteLines();
    setTotalBtnCount(UpdateDownload::kDownloading);
    setCurBtnIndex(UpdateDownload::kProgressIndex);
    removeOfferButtons();
    addHideButton();
    // The hide button is tinted orange whether focused or not.
    if (hideBtn_) hideBtn_->showIconAndLabel(getColorByIndex(kOrange), localText("hide"), false);
    const Size win = winSize();
    UpdateDownload::showBar(this, kBarWidth, {win.width / 2, win.height / 2}, progressFrame_, progressBar_);
    UpdateDownload::start(info_);
}

void CheckUpdateLayer::removeNoteLines() { notes_.remove(); }

void CheckUpdateLayer::removeOfferButtons() {
    // Iterates over the addresses of the members so that each can be reset to null; a second call
    // then finds nothing to remove.
    for (UpdateBtnLayer** button : {&updateBtn_, &cancelBtn_}) {
        if (*button) removeChild(*button, true);
        *button = nullptr;
    }
}

// The one button of the download, centred under the bar and shown focused.
void CheckUpdateLayer::addHideButton() {
    // Both the start and the end of a download call this, so a button that already exists is kept
    // and only its look changes.
    if (hideBtn_) return;
    hideBtn_ = UpdateBtnLayer::create();
    if (!hideBtn_) return;
    hideBtn_->setTag(kHideTag);
    hideBtn_->setPosition(winSize().width / 2 - UpdateBtnLayer::kSide / 2, kButtonBottom);
    hideBtn_->setScale(UpdateBtnLayer::kFocusedScale);
    addChild(hideBtn_);
}

void CheckUpdateLayer::downloadProgressListener(EventCustom* event) {
    UpdateDownload::onReport(event, progressBar_, [this](const std::string& path) { downloadFinished(path); });
}

// Also works when no download was started from this screen: offer buttons still up are removed, a
// missing bar is skipped and the button is made if needed.
void CheckUpdateLayer::downloadFinished(const std::string& filePath) {
    setTotalBtnCount(UpdateDownload::kDownloaded);
    setCurBtnIndex(UpdateDownload::kProgressIndex);
    removeOfferButtons();
    if (progressBar_) progressBar_->setPercentage(100);
    addHideButton();
    if (hideBtn_) hideBtn_->showIconAndLabel(getColorByIndex(kGreen), localText("install"), true);
    setFilePath(filePath);
}

/*
 * Builds the update panel from child nodes and runs it as a small state machine held in the button
 * count and focus index. The key methods read that pair to decide what to do, while
 * showDownLoadProgress and downloadFinished change it and swap the labels to match. Option
 * pointers are null whenever their nodes are absent, so moveFocusTo and removeOptions test them
 * first. Two of the answers to OK end the dialog's own life, so those paths must finish without
 * touching a member.
 */
#include "Classes/settings/UpdateVersionDialog.h"

#include <algorithm>
#include <vector>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/common/ScreenSprite.h"
#include "Classes/settings/UpdateDownload.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"

using namespace engine;

namespace {
constexpr const char* kFont = "Arial";
constexpr float kTitleSize = 38;
constexpr float kTextSize = 32;
constexpr uint8_t kDimAlpha = 102;
constexpr const char* kPanelImage = "dialogue_bg.png";
constexpr const char* kFocusImage = "lumo_self_update_dialog_icon_bg.png";

constexpr Vec2 kCentre{UpdateVersionDialog::kWidth / 2, UpdateVersionDialog::kHeight / 2};
constexpr Vec2 kTitlePos{410, 491};
constexpr Vec2 kUpdateNowPos{255, 89};
constexpr Vec2 kNotRemindPos{565, 89};
constexpr Vec2 kHidePos{410, 89};
// Rows sit at y 394, 332, 270, 208 and 146; a sixth at 84 would land on the options at 89.
constexpr float kFirstNoteY = 394;
constexpr float kNoteSpacing = 62;
// The column under the separator; rows below the fifth would run into the
// options.
constexpr float kNoteLeft = 110;
constexpr float kNoteColumnWidth = 600;
constexpr int kNoteRows = 5;

constexpr float kBarWidth = 600;

// The marker is added after the option labels, so it needs the lower z to be drawn behind their
// text.
constexpr int kOptionZ = 1;
constexpr int kFocusZ = 0;

enum Answer { kNothing = -1, kDownloadStarted = 0, kNotReminded = 1, kHidden = 2, kInstall = 3 };

// White text with a soft dark shadow below; `shadowAlpha` 0 means none.
Label* makeText(const std::string& text, float size, uint8_t shadowAlpha) {
    Label* label = Label::createWithSystemFont(text, kFont, size);
    label->setTextColor({255, 255, 255, 255});
    if (shadowAlpha > 0) label->enableShadow({0, 0, 0, shadowAlpha}, {0, -2}, 1);
    return label;
}

Label* makeOption(const char* key) { return makeText(localText(key), kTextSize, 0); }

uint8_t alpha(float opacity) { return static_cast<uint8_t>(255 * opacity + 0.5f); }
}  // namespace

// Runs however the dialog is removed, so the platform object, if there is one, hears of it even
// when it did not ask for the removal.
UpdateVersionDialog::~UpdateVersionDialog() {
    delete info_;
    if (PlatformInterface* platform = PlatformInterface::getInstanceIfExists()) {
        platform->updateDialogDestroyed(this);
    }
}

bool UpdateVersionDialog::init() {
    if (!Layer::init()) return false;
    downloadListener_ =
        EventListenerCustom::create("android.download.action", [this](EventCustom* e) { downloadProgressListener(e); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(downloadListener_, this);

    // Children of equal z are drawn in the order of adding, so the dim layer comes first and the
    // panel before the title and separator.
    addDimLayer();
    setContentSize({kWidth, kHeight});
    addBackground();
    addTitle();
    addSeparator();
    return true;
}

// Takes over `info`: the previous offer is deleted, so pointers to it from getVersionUpdateInfo go
// stale. Setting the same pointer again must not delete it, hence the comparison; null just drops
// the offer.
void UpdateVersionDialog::setVersionUpdateInfo(VersionUpdateInfo* info) {
    if (info_ != info) delete info_;
    info_ = info;
}

// ---------------------------------------------------------------- panel

// The dialog sits at ((W - 820) / 2, 330); the dim layer is moved back by
// that much so that it covers the whole window.
void UpdateVersionDialog::addDimLayer() {
    const Size win = Director::getInstance()->getWinSize();
    LayerColor* dim = LayerColor::create({0, 0, 0, kDimAlpha}, win.width, win.height);
    // On a window 1920 wide the dialog stands at x 550, so the layer goes to -550 and starts at
    // the window's left edge.
    dim->setPosition(-(win.width - kWidth) / 2, -330);
    addChild(dim);
}

void UpdateVersionDialog::addBackground() {
    background_ = ScreenSprite::create(kPanelImage);
    ScreenSprite::scaleToWidth(background_, kWidth);
    background_->setPosition(kCentre);
    addChild(background_);
}

void UpdateVersionDialog::addTitle() {
    title_ = makeText(localText("update_dialog_title"), kTitleSize, alpha(0.4f));
    title_->setPosition(kTitlePos);
    addChild(title_);
}

void UpdateVersionDialog::addSeparator() {
    if (separator_) {
        separator_->clear();
    } else {
        separator_ = ShapeNode::create();
        addChild(separator_);
    }
    separator_->drawSolidRect({110, 440}, {710, 442}, Color4F(1, 1, 1, 0.2f));
}

void UpdateVersionDialog::showUpdateView() {
    // Leaving here keeps the button count at its initial -1, for which Left, Right and OK do
    // nothing.
    if (!info_ || info_->getUpdateInfo().empty()) return;
    addNoteLines();
    setTotalBtnCount(UpdateDownload::kOffer);
    setCurBtnIndex(0);
    addOptions();
}

// Five rows between the separator and the options; longer notes scroll.
void UpdateVersionDialog::addNoteLines() {
    std::vector<std::string> lines = PlatformInterface::stringSplit(info_->getUpdateInfo(), "\r\n");
    setLableCount(static_cast<int>(lines.size()));
    ReleaseNotes::Layout layout;
    layout.left = kNoteLeft;
    layout.width = kNoteColumnWidth;
    layout.firstY = kFirstNoteY;
    layout.spacing = kNoteSpacing;
    layout.rows = kNoteRows;
    layout.firstTag = kFirstNoteTag;
    notes_.show(this, lines, layout, [](const std::string& text) { return makeText(text, kTextSize, alpha(0.5f)); });
}

void UpdateVersionDialog::addOptions() {
    updateNowLabel_ = makeOption("update_now");
    updateNowLabel_->setPosition(kUpdateNowPos);
    addChild(updateNowLabel_, kOptionZ, kUpdateNowTag);

    notRemindLabel_ = makeOption("not_remind");
    notRemindLabel_->setPosition(kNotRemindPos);
    addChild(notRemindLabel_, kOptionZ, kNotRemindTag);

    focusSprite_ = ScreenSprite::create(kFocusImage);
    addChild(focusSprite_, kFocusZ);
    moveFocusTo(updateNowLabel_);
}

void UpdateVersionDialog::moveFocusTo(const Node* option) {
    if (focusSprite_ && option) focusSprite_->setPosition(option->getPosition());
}

// ---------------------------------------------------------------- keys

void UpdateVersionDialog::upArrowOper() { notes_.scrollBy(-1); }

void UpdateVersionDialog::downArrowOper() { notes_.scrollBy(1); }

void UpdateVersionDialog::leftArrowOper() {
    // With two choices the index is 0 or 1, so a step left from 1 can only land on the first
    // label. In the other states there are no option labels and the key is ignored.
    if (getTotalBtnCount() != UpdateDownload::kOffer || getCurBtnIndex() == 0) return;
    setCurBtnIndex(getCurBtnIndex() - 1);
    moveFocusTo(updateNowLabel_);
}

void UpdateVersionDialog::rightArrowOper() {
    if (getTotalBtnCount() != UpdateDownload::kOffer || getCurBtnIndex() + 1 == getTotalBtnCount()) return;
    setCurBtnIndex(getCurBtnIndex() + 1);
    moveFocusTo(notRemindLabel_);
}

int UpdateVersionDialog::enterArrowOper() {
    switch (getTotalBtnCount()) {
    case UpdateDownload::kOffer:
        if (getCurBtnIndex() == 0) {
            showDownLoadProgress();
            return kDownloadStarted;
        }
        // The code is stored before the removal below, because info_ is deleted together with the
        // dialog.
        if (info_) {
            StoredSettings::getInstance()->setIntegerForKey(kNotRemindKey, info_->getVersionCode());
        }
        // Destroys this dialog: nothing of it may be touched afterwards.
        PlatformInterface::getInstance()->removeUpdateDialog();
        return kNotReminded;
    // This removal destroys the dialog too, so the answer is a constant and no member is read
    // after it.
    case UpdateDownload::kDownloading: PlatformInterface::getInstance()->removeUpdateDialog(); return kHidden;
    case UpdateDownload::kDownloaded: PlatformInterface::getInstance()->installApk(filePath_.c_str()); return kInstall;
    default: return kNothing;
    }
}

// ---------------------------------------------------------------- download

void UpdateVersionDialog::showDownLoadProgress() {
    removeNoteLines();
    setTotalBtnCount(UpdateDownload::kDownloading);
    setCurBtnIndex(UpdateDownload::kProgressIndex);
    removeOptions();
    addHideLabel("hide");
    moveFocusTo(hideLabel_);
    addProgressBar();
    // The request goes out last, when the bar, the label and the state are in place for the first
    // report.
    UpdateDownload::start(info_);
}

void UpdateVersionDialog::removeNoteLines() { notes_.remove(); }

void UpdateVersionDialog::removeOptions() {
    // Loops over the addresses of the members so that each can be nulled; a second call, as when
    // the download finishes after showDownLoadProgress, then finds nothing to remove.
    for (Label** option : {&updateNowLabel_, &notRemindLabel_}) {
        if (*option) removeChild(*option, true);
        *option = nullptr;
    }
}

Label* UpdateVersionDialog::addHideLabel(const char* key) {
    if (!hideLabel_) {
        hideLabel_ = makeOption(key);
        hideLabel_->setPosition(kHidePos);
        addChild(hideLabel_, kOptionZ, kHideTag);
    }
    hideLabel_->setString(localText(key));
    return hideLabel_;
}

void UpdateVersionDialog::addProgressBar() {
    UpdateDownload::showBar(this, kBarWidth, kCentre, progressFrame_, progressBar_);
}

void UpdateVersionDialog::downloadProgressListener(EventCustom* event) {
    // Failures and unknown codes change nothing; Back still closes.
    UpdateDownload::onReport(event, progressBar_, [this](const std::string& path) { downloadFinished(path); });
}

// Can run in any state, even before OK was pressed, so it removes the options itself and makes the
// label and marker if they are missing. The bar is only filled up when it exists.
void UpdateVersionDialog::downloadFinished(const std::string& filePath) {
    setTotalBtnCount(UpdateDownload::kDownloaded);
    setCurBtnIndex(UpdateDownload::kProgressIndex);
    removeOptions();
    if (progressBar_) progressBar_->setPercentage(100);
    addHideLabel("install");
    if (!focusSprite_) {
        focusSprite_ = ScreenSprite::create(kFocusImage);
        addChild(focusSprite_, kFocusZ);
    }
    moveFocusTo(hideLabel_);
    // Kept as the dialog's own copy, because the install request comes later, on OK.
    setFilePath(filePath);
}

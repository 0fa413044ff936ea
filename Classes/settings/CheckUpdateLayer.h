#pragma once
// The update check screen: the settings screen opens it with its own copy of
// the host's answer to an update check, over itself.
//
// States (getTotalBtnCount):
//   -1  title and release notes only (no update offered): keys do nothing
//    2  title, notes, "update" and "cancel" buttons: Left/Right move the
//       focus; OK on update starts the download, OK on cancel answers 1
//    1  progress bar and "hide": OK answers 2; the download goes on in the host
//    3  full bar and "install": OK asks the host to install; the screen stays
// A finished-download report switches any state to 3. The home screen
// removes the screen when OK answers 1 or 2, and on Back. Up and Down scroll
// release notes longer than the six rows above the buttons, a line at a
// time; Left and Right stay the buttons'.

#include <string>

#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/settings/ReleaseNotes.h"
#include "engine/core/Layer.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class ProgressSprite;
class ShapeNode;
}  // namespace engine

class UpdateBtnLayer;

class CheckUpdateLayer : public engine::Layer {
public:
    // Button tags, which also choose their looks, and the first note line's tag.
    static constexpr int kUpdateTag = 0;
    static constexpr int kCancelTag = 1;
    static constexpr int kHideTag = 2;
    static constexpr int kFirstNoteTag = 1000;

    static CheckUpdateLayer* create() { return engine::create<CheckUpdateLayer>(); }
    CheckUpdateLayer() = default;
    ~CheckUpdateLayer() override;
    // Wallpaper, title and separator; listens for download reports.
    bool init() override;
    const char* getTypeName() const override { return "CheckUpdateLayer"; }

    virtual int getTotalBtnCount() const { return totalBtnCount_; }
    virtual void setTotalBtnCount(int count) { totalBtnCount_ = count; }
    virtual int getCurBtnIndex() const { return curBtnIndex_; }
    virtual void setCurBtnIndex(int index) { curBtnIndex_ = index; }
    // The host's answer shown; owned, released with the screen.
    virtual VersionUpdateInfo* getVersionUpdateInfo() const { return info_; }
    virtual void setVersionUpdateInfo(VersionUpdateInfo* info);
    // Where the host stored the finished package.
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(std::string path) { filePath_ = std::move(path); }
    // Number of release-note lines shown.
    virtual int getLableCount() const { return lableCount_; }
    virtual void setLableCount(int count) { lableCount_ = count; }

    // An update is offered: version, notes and the update and cancel buttons.
    virtual void showUpdateText();
    // No update: version and notes (when the answer has any), no buttons.
    virtual void showUnUpdateText();

    // Scroll the notes (when they do not all fit).
    virtual void upArrowOper();
    virtual void downArrowOper();
    virtual void leftArrowOper();
    virtual void rightArrowOper();
    // OK in the current state. Answers -1 nothing, 0 download started,
    // 1 cancel, 2 hide (1 and 2: the owner closes this screen), 3 install asked.
    virtual int enterArrowOper();

    // Replaces notes and buttons with the progress bar and "hide", and asks
    // the host to download the offered package.
    virtual void showDownLoadProgress();
    // "android.download.action": status 1 moves the bar, status 2 offers the
    // install. The report belongs to the sender; only its path is copied.
    virtual void downloadProgressListener(engine::EventCustom* event);

    // Button colours: 0 update and install, 1 cancel, 2 hide.
    static engine::Color3B getColorByIndex(int index);

    // The buttons and the bar (null when not shown), for tests and tools.
    UpdateBtnLayer* getUpdateBtn() const { return updateBtn_; }
    UpdateBtnLayer* getCancelBtn() const { return cancelBtn_; }
    UpdateBtnLayer* getHideBtn() const { return hideBtn_; }
    engine::ProgressSprite* getProgressBar() const { return progressBar_; }
    engine::Label* getTitle() const { return title_; }
    const ReleaseNotes& getReleaseNotes() const { return notes_; }

private:
    void showTitle();
    void addNoteLines();
    void addNoteLines(const std::vector<std::string>& lines);
    void removeNoteLines();
    void removeOfferButtons();
    UpdateBtnLayer* addButton(int tag, int colour, const char* captionKey, bool focused, float left);
    void focusButton(int index);
    void addHideButton();
    void downloadFinished(const std::string& filePath);

    int totalBtnCount_ = -1;
    int curBtnIndex_ = -1;
    VersionUpdateInfo* info_ = nullptr;  // owned
    std::string filePath_;
    int lableCount_ = -1;
    ReleaseNotes notes_;
    // Children of the screen, not retained.
    engine::ShapeNode* separator_ = nullptr;
    UpdateBtnLayer* updateBtn_ = nullptr;
    UpdateBtnLayer* cancelBtn_ = nullptr;
    UpdateBtnLayer* hideBtn_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::ProgressSprite* progressBar_ = nullptr;
    engine::ShapeNode* progressFrame_ = nullptr;
    engine::EventListenerCustom* downloadListener_ = nullptr;
};

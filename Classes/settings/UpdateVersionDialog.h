#pragma once
// The self-update dialog: an 820 x 550 panel over the dimmed home screen that
// offers a newer version of the launcher (PlatformInterface::showUpdateDialog).
// The home screen gives it Left, Right and OK before every other screen; Back
// removes it.
//
// States (getTotalBtnCount):
//   -1  title only (an offer without release notes): keys do nothing
//    2  title, notes, "update_now" and "not_remind": Left/Right move the
//       focus marker; OK downloads, or stores the version code not to be
//       reminded of and closes
//    1  progress bar and "hide": OK closes; the download goes on in the host
//    3  full bar and "install": OK asks the host to install; the dialog stays
// A finished-download report switches any state to 3. Up and Down scroll
// release notes longer than the five rows above the options, a line at a
// time.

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
class Sprite;
}  // namespace engine

class UpdateVersionDialog : public engine::Layer {
public:
    // The dialog's panel size; it is placed by its lower-left corner.
    static constexpr float kWidth = 820;
    static constexpr float kHeight = 550;
    // Tags: the options and the hide / install label, and the first note line.
    static constexpr int kUpdateNowTag = 0;
    static constexpr int kNotRemindTag = 1;
    static constexpr int kHideTag = 2;
    static constexpr int kFirstNoteTag = 1000;
    // Stored setting: the highest version code the viewer declined.
    static constexpr const char* kNotRemindKey = "update.dialog.versioncode";

    static UpdateVersionDialog* create() { return engine::create<UpdateVersionDialog>(); }
    UpdateVersionDialog() = default;
    ~UpdateVersionDialog() override;
    // Dim layer, panel, title and separator; listens for download reports.
    bool init() override;
    const char* getTypeName() const override { return "UpdateVersionDialog"; }

    // Fills the panel from the offer: notes and options when it has release
    // notes, nothing more otherwise.
    virtual void showUpdateView();

    // Scroll the notes (when they do not all fit).
    virtual void upArrowOper();
    virtual void downArrowOper();
    virtual void leftArrowOper();
    virtual void rightArrowOper();
    // OK in the current state. Answers what it did (-1 nothing, 0 download
    // started, 1 not reminded and closed, 2 hidden, 3 install asked); after
    // 1 and 2 the dialog no longer exists.
    virtual int enterArrowOper();

    // Replaces notes and options with the progress bar and "hide", and asks
    // the host to download the offered package.
    virtual void showDownLoadProgress();
    // "android.download.action": status 1 moves the bar, status 2 offers the
    // install. The report belongs to the sender; only its path is copied.
    virtual void downloadProgressListener(engine::EventCustom* event);

    virtual int getTotalBtnCount() const { return totalBtnCount_; }
    virtual void setTotalBtnCount(int count) { totalBtnCount_ = count; }
    virtual int getCurBtnIndex() const { return curBtnIndex_; }
    virtual void setCurBtnIndex(int index) { curBtnIndex_ = index; }
    // The offer shown; owned, released with the dialog.
    virtual VersionUpdateInfo* getVersionUpdateInfo() const { return info_; }
    virtual void setVersionUpdateInfo(VersionUpdateInfo* info);
    // Where the host stored the finished package.
    virtual std::string getFilePath() const { return filePath_; }
    virtual void setFilePath(std::string path) { filePath_ = std::move(path); }
    // Number of release-note lines shown.
    virtual int getLableCount() const { return lableCount_; }
    virtual void setLableCount(int count) { lableCount_ = count; }

    // The marker's, the progress bar's and the hide / install label's nodes
    // (null when not shown), for the home screen's tests and tools.
    engine::Sprite* getFocusSprite() const { return focusSprite_; }
    engine::ProgressSprite* getProgressBar() const { return progressBar_; }
    engine::Label* getHideLabel() const { return hideLabel_; }
    const ReleaseNotes& getReleaseNotes() const { return notes_; }

private:
    void addDimLayer();
    void addBackground();
    void addTitle();
    void addSeparator();
    void addNoteLines();
    void addOptions();
    void addProgressBar();
    void removeNoteLines();
    void removeOptions();
    engine::Label* addHideLabel(const char* key);
    void moveFocusTo(const engine::Node* option);
    void downloadFinished(const std::string& filePath);

    int totalBtnCount_ = -1;
    int curBtnIndex_ = -1;
    VersionUpdateInfo* info_ = nullptr;  // owned
    std::string filePath_;
    int lableCount_ = -1;
    ReleaseNotes notes_;
    // Children of the dialog, not retained.
    engine::Label* title_ = nullptr;
    engine::ShapeNode* separator_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Label* updateNowLabel_ = nullptr;
    engine::Label* notRemindLabel_ = nullptr;
    engine::Label* hideLabel_ = nullptr;
    engine::Sprite* focusSprite_ = nullptr;
    engine::ProgressSprite* progressBar_ = nullptr;
    engine::ShapeNode* progressFrame_ = nullptr;
    // Tied to the dialog; the dispatcher drops it when the dialog goes.
    engine::EventListenerCustom* downloadListener_ = nullptr;
};

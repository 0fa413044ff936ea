// The update check screen: what it shows for an offer and for no update, its
// states driven by the remote's keys, the download reports as the host sends
// them, the requests it makes, and who releases the answer it holds.

#include <gtest/gtest.h>

#include "Classes/Data/BoxInfo.h"

#include <string>
#include <vector>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/settings/CheckUpdateLayer.h"
#include "Classes/settings/UpdateBtnLayer.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/Sprite.h"
#include "tests/classes_home/HomeTestEnv.h"
#include "tests/support/CountedRecord.h"

using namespace engine;

namespace {

// The notes come with \r\n between lines; the screen must drop both characters when it splits
// them.
constexpr const char* kTwoLines = "Faster start\r\nNew wallpapers for the home screen";
// Scale expected of the button that has the focus, about 1.087; one without it stays at 1.
constexpr float kFocused = 150.0f / 138.0f;
const Color3B kGreen{101, 191, 97};
const Color3B kRed{244, 71, 37};
const Color3B kOrange{250, 121, 43};
// Compared as a whole string, so the field order counts. Address and checksum are the ones open()
// puts into the answer.
const std::string kDownload =
    R"({"module":"update","method":"download","data":{"updateUrl":"http://box/launcher.apk","md5":"0123abcd"}})";

class CheckUpdateLayerTest : public HomeTestEnv {
protected:
    // The screen as the settings screen opens it: status 0 or 2 offers the
    // update, anything else is "no update".
    CheckUpdateLayer* open(int status, const std::string& notes, const std::string& version = "2.1",
                           VersionUpdateInfo* info = nullptr) {
        // The screen takes over this record and releases it, so a test must not delete it.
        if (!info) info = new VersionUpdateInfo();
        info->setStatus(status);
        info->setUpdateInfo(notes);
        info->setVersionName(version);
        info->setUpdateUrl("http://box/launcher.apk");
        info->setMd5("0123abcd");
        CheckUpdateLayer* screen = CheckUpdateLayer::create();
        // The answer has to be complete and handed over before the show calls, which take no
        // arguments and draw their texts from it.
        screen->setVersionUpdateInfo(info);
        if (status == 0 || status == 2)
            screen->showUpdateText();
        else
            screen->showUnUpdateText();
        root()->addChild(screen);
        return screen;
    }

    // A download report as the host sends it.
    static void report(int status, int progress, const char* path = "") {
        // The path is pasted in without JSON escaping, so it must hold no quotes or backslashes.
        // The message takes effect during the call; tests check the screen right after it.
        lumoHostMessage(R"({"module":"update","action":"download","data":{"status":)" + std::to_string(status) +
                        R"(,"progress":)" + std::to_string(progress) + R"(,"filePath":")" + path + R"("}})");
    }
    // Keys as the home screen hands them on: L, R, U, D and O (OK); answers the last OK's answer.
    static int keys(CheckUpdateLayer* screen, const std::string& sequence) {
        // Stands for "no OK was pressed". It differs from the answers the tests expect of
        // enterArrowOper(), which run from -1 to 3.
        int answer = -100;
        for (char key : sequence) {
            if (key == 'L') screen->leftArrowOper();
            if (key == 'R') screen->rightArrowOper();
            if (key == 'U') screen->upArrowOper();
            if (key == 'D') screen->downArrowOper();
            if (key == 'O') answer = screen->enterArrowOper();
        }
        return answer;
    }
    static std::string caption(UpdateBtnLayer* button) {
        // A missing button or caption gives a text that no test expects, so the check fails with a
        // readable message instead of a crash.
        return button && button->getCaption() ? button->getCaption()->getString() : "<none>";
    }
    static Color3B tint(UpdateBtnLayer* button) {
        // Black is none of the expected colours, so a missing button can't pass for a tinted one.
        return button && button->getBackground() ? button->getBackground()->getColor() : Color3B{0, 0, 0};
    }
    static std::vector<Label*> noteLines(CheckUpdateLayer* screen) {
        std::vector<Label*> lines;
        // Note lines carry the tags 1000, 1001 and so on without gaps; the loop ends at the first
        // tag that has no label. Hidden lines are included. The pointers hold only as long as the
        // lines stay on the screen.
        for (int tag = 1000; auto* line = screen->getChildByTag<Label>(tag); ++tag) lines.push_back(line);
        return lines;
    }
};

TEST_F(CheckUpdateLayerTest, OfferShowsVersionNotesAndTheTwoButtons) {
    CheckUpdateLayer* screen = open(0, kTwoLines);
    EXPECT_EQ(screen->getTitle()->getString(), text("update_tip") + std::string("(2.1)"));
    EXPECT_EQ(screen->getTotalBtnCount(), 2);
    EXPECT_EQ(screen->getCurBtnIndex(), 0);

    const std::vector<Label*> lines = noteLines(screen);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(screen->getLableCount(), 2);
    EXPECT_EQ(lines[0]->getString(), "Faster start");
    EXPECT_EQ(lines[1]->getString(), "New wallpapers for the home screen");
    // A left-aligned block centred on its wider line.
    EXPECT_EQ(lines[0]->getPosition().x, lines[1]->getPosition().x);
    // The wider second line decides the left edge for both, and 390 below the window's top gives y
    // 690 for the first line and 622 for the second.
    EXPECT_FLOAT_EQ(lines[0]->getPosition().x, (1920 - lines[1]->getContentSize().width) / 2);
    EXPECT_FLOAT_EQ(lines[0]->getPosition().y, 1080 - 390);
    EXPECT_FLOAT_EQ(lines[0]->getPosition().y - lines[1]->getPosition().y, 68);

    UpdateBtnLayer* update = screen->getUpdateBtn();
    UpdateBtnLayer* cancel = screen->getCancelBtn();
    ASSERT_TRUE(update && cancel);
    // The tags match the values of getCurBtnIndex(): 0 for update, 1 for cancel, and 2 later for
    // the hide button.
    EXPECT_EQ(update->getTag(), 0);
    EXPECT_EQ(cancel->getTag(), 1);
    EXPECT_EQ(update->getPosition(), Vec2(732, 120));
    EXPECT_EQ(cancel->getPosition(), Vec2(1050, 120));
    EXPECT_EQ(caption(update), text("update"));
    EXPECT_EQ(caption(cancel), text("cancel"));
    EXPECT_FLOAT_EQ(update->getScale(), kFocused);
    EXPECT_FLOAT_EQ(cancel->getScale(), 1.0f);
    EXPECT_EQ(tint(update), kGreen);
    EXPECT_EQ(cancel->getBackground()->getFileName(), "main_icon_logo_bg.png");
    EXPECT_EQ(screen->getProgressBar(), nullptr);
    // Showing an offer must not start the download; that waits for OK on the update button.
    EXPECT_TRUE(host_.requestsFor("update", "download").empty());
}

// No update offered: the texts of the answer, no buttons, keys do nothing.
TEST_F(CheckUpdateLayerTest, NoUpdateShowsTheAnswerWithoutButtons) {
    struct Case {
        const char* notes;
        const char* version;
        std::string title;
        int lines;
    };
    // The brackets appear in the title only when the answer names a version, so the second and
    // fourth cases expect the bare text.
    const Case cases[] = {
        {kTwoLines, "2.1", text("update_tip") + std::string("(2.1)"), 2},
        {"Already up to date", "", text("update_tip"), 1},
        // No notes: the screen says the launcher is up to date, and its version.
        {"", "2.0", text("update_tip") + std::string("(2.0)"), 2},
        {"", "", text("update_tip"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("notes '") + c.notes + "' version '" + c.version + "'");
        CheckUpdateLayer* screen = open(1, c.notes, c.version);
        EXPECT_EQ(screen->getTitle()->getString(), c.title);
        EXPECT_EQ(noteLines(screen).size(), static_cast<size_t>(c.lines));
        if (!*c.notes && noteLines(screen).size() == 2) {
            EXPECT_EQ(noteLines(screen)[0]->getString(), text("update_latest"));
            std::string current = text("update_current_version");
            // This line names the running launcher's version, not the one in the answer, which is
            // "2.0" in one case and missing in the other.
            current.replace(current.find("{value}"), 7, BoxInfo::launcherVersion());
            EXPECT_EQ(noteLines(screen)[1]->getString(), current);
        }
        // With no buttons OK answers -1, the same number getTotalBtnCount() gives for this state.
        EXPECT_EQ(keys(screen, "LRO"), -1);
        EXPECT_EQ(keys(screen, "RO"), -1);
        EXPECT_EQ(screen->getTotalBtnCount(), -1);
        for (int tag : {0, 1, 2}) EXPECT_EQ(screen->getChildByTag(tag), nullptr) << tag;
        EXPECT_TRUE(host_.requests.empty());
        screen->removeFromParent();
    }
}

TEST_F(CheckUpdateLayerTest, KeysMoveThroughTheStates) {
    struct Case {
        const char* keys;
        int answer;  // of the last OK
        // The state is read from getTotalBtnCount(), which is more than a count: 2 is the offer, 1
        // a running download, 3 a finished one ready to install, and -1 no update.
        int state, index;
        bool updateFocused, cancelFocused;
        size_t downloads;
    };
    // For "OLRO" the first OK answers 0 and starts the download, the arrows leave the index at 2,
    // and the second OK answers 2. The download count stays 1, so hiding does not ask the host
    // again.
    const Case cases[] = {
        {"R", -100, 2, 1, false, true, 0},  {"RR", -100, 2, 1, false, true, 0}, {"RL", -100, 2, 0, true, false, 0},
        {"LL", -100, 2, 0, true, false, 0}, {"RO", 1, 2, 1, false, true, 0},     // cancel: the home screen closes it
        {"RLO", 0, 1, 2, false, false, 1},                                       // update: download started
        {"O", 0, 1, 2, false, false, 1},    {"OLRO", 2, 1, 2, false, false, 1},  // hide: closed, arrows dead meanwhile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("keys ") + c.keys);
        // Requests pile up in host_ across the cases; clearing them makes the download count below
        // that of one case.
        host_.requests.clear();
        CheckUpdateLayer* screen = open(2, kTwoLines);
        EXPECT_EQ(keys(screen, c.keys), c.answer);
        EXPECT_EQ(screen->getTotalBtnCount(), c.state);
        EXPECT_EQ(screen->getCurBtnIndex(), c.index);
        // Once the download starts both buttons are gone and their getters return null, so they
        // can be read in the offer state alone.
        if (c.state == 2) {
            EXPECT_FLOAT_EQ(screen->getUpdateBtn()->getScale(), c.updateFocused ? kFocused : 1.0f);
            EXPECT_FLOAT_EQ(screen->getCancelBtn()->getScale(), c.cancelFocused ? kFocused : 1.0f);
            EXPECT_EQ(tint(screen->getCancelBtn()), c.cancelFocused ? kRed : Color3B::WHITE);
            // Moving the focus keeps the captions.
            EXPECT_EQ(caption(screen->getUpdateBtn()), text("update"));
        }
        EXPECT_EQ(host_.requestsFor("update", "download").size(), c.downloads);
        screen->removeFromParent();
    }
}

// Six rows fit above the buttons; a longer changelog keeps every line and
// scrolls with Up and Down (Left and Right stay the buttons'), also with no
// update offered; a line wider than the content column is cut to it.
TEST_F(CheckUpdateLayerTest, LongNotesScrollAboveTheButtons) {
    const float W = Director::getInstance()->getWinSize().width;
    const float H = Director::getInstance()->getWinSize().height;
    // A hundred wide letters overflow the 1200 content column, and eight short lines follow, which
    // makes nine rows for six places.
    std::string notes = std::string(100, 'W');
    for (int i = 1; i < 9; ++i) notes += "\r\nline " + std::to_string(i);
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        CheckUpdateLayer* screen = open(status, notes);
        std::vector<Label*> lines = noteLines(screen);
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(screen->getLableCount(), 9);
        // Lists the visible rows as digits, one per row, which works because there are fewer than
        // ten. It reads the labels again on each call, so they must still be on the screen.
        auto shown = [&] {
            std::string rows;
            for (size_t i = 0; i < lines.size(); ++i) {
                if (lines[i]->isVisible()) rows += std::to_string(i);
            }
            return rows;
        };
        EXPECT_EQ(shown(), "012345");
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(lines[i]->getPositionY(), H - 390 - 68 * i) << i;
        EXPECT_GE(lines[0]->getPositionX(), (W - 1200) / 2);
        EXPECT_LE(lines[0]->getPositionX() + lines[0]->getContentSize().width, (W + 1200) / 2);
        // The ellipsis takes three bytes in UTF-8, hence the last three of the string.
        EXPECT_EQ(lines[0]->getString().substr(lines[0]->getString().size() - 3), "…");

        // Nine rows less the six that fit leave three steps; the fourth Down must change nothing.
        // Row 8 then stands in the sixth place.
        keys(screen, "DDDD");  // three rows more, then the end
        EXPECT_EQ(shown(), "345678");
        EXPECT_FLOAT_EQ(lines[8]->getPositionY(), H - 390 - 68 * 5);
        // Right moves the focus to cancel without scrolling, and Up goes back one row, from 345678
        // to 234567.
        keys(screen, "RU");
        EXPECT_EQ(shown(), "234567");
        if (status == 0) {
            EXPECT_EQ(screen->getCurBtnIndex(), 1);
            EXPECT_EQ(keys(screen, "LO"), 0);  // the update button still downloads
            // Starting the download has to remove the rows scrolled out of view too. The pointers
            // in lines must not be used after this.
            for (int tag = 1000; tag < 1009; ++tag) EXPECT_EQ(screen->getChildByTag(tag), nullptr) << tag;
        }
        screen->removeFromParentAndCleanup(true);
    }
}

TEST_F(CheckUpdateLayerTest, UpdateSwapsNotesAndButtonsForAnEmptyBarAndAsksTheHost) {
    CheckUpdateLayer* screen = open(0, kTwoLines);
    ASSERT_EQ(screen->enterArrowOper(), 0);

    // Notes and both old buttons must really leave the screen, not just be hidden, because later
    // lookups go by tag.
    for (int tag : {1000, 1001, 0, 1}) EXPECT_EQ(screen->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(screen->getUpdateBtn(), nullptr);
    EXPECT_EQ(screen->getCancelBtn(), nullptr);
    UpdateBtnLayer* hide = screen->getHideBtn();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(screen->getChildByTag(2), hide);
    EXPECT_EQ(caption(hide), text("hide"));
    EXPECT_EQ(tint(hide), kOrange);
    EXPECT_EQ(hide->getPosition(), Vec2(960 - 69, 120));
    EXPECT_FLOAT_EQ(hide->getScale(), kFocused);

    ProgressSprite* bar = screen->getProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(bar->getPosition(), Vec2(960, 540));
    EXPECT_EQ(bar->getContentSize(), Size(750, 6));
    // A midpoint at the left edge makes the bar grow from left to right.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0.5f));
    // Comparing the whole list also proves that a single request was sent.
    EXPECT_EQ(host_.requestsFor("update", "download"), std::vector<std::string>{kDownload});
}

TEST_F(CheckUpdateLayerTest, DownloadReportsFillTheBarThenOfferTheInstall) {
    CheckUpdateLayer* screen = open(2, kTwoLines);
    screen->enterArrowOper();
    struct Step {
        int status, progress;
        float bar;
    };
    // Status 1 moves the bar, and its progress is held within 0 to 100, so 250 gives 100 and -5
    // gives 0. Statuses 3 and 9 leave it at 55 although they carry 70 and 80.
    const Step steps[] = {
        {1, 10, 10}, {1, 55, 55},   {3, 70, 55},  // a failure changes nothing
        {9, 80, 55}, {1, 100, 100}, {1, 250, 100}, {1, -5, 0},
    };
    for (const Step& s : steps) {
        report(s.status, s.progress);
        EXPECT_EQ(screen->getProgressBar()->getPercentage(), s.bar) << s.status << "/" << s.progress;
        EXPECT_EQ(screen->getTotalBtnCount(), 1);
    }
    lumoHostMessage(R"({"module":"update","action":"download"})");  // no payload
    EXPECT_EQ(screen->getTotalBtnCount(), 1);

    // Status 2 alone means finished: the report says progress 0, yet the bar must jump to 100. The
    // path is kept for the install request.
    report(2, 0, "/files/update/launcher.apk");
    EXPECT_EQ(screen->getTotalBtnCount(), 3);
    EXPECT_EQ(screen->getProgressBar()->getPercentage(), 100);
    EXPECT_EQ(caption(screen->getHideBtn()), text("install"));
    EXPECT_EQ(tint(screen->getHideBtn()), kGreen);
    EXPECT_EQ(screen->getFilePath(), "/files/update/launcher.apk");

    const std::string install =
        R"({"module":"update","method":"installApk","data":{"filePath":"/files/update/launcher.apk"}})";
    EXPECT_EQ(keys(screen, "O"), 3);
    // Arrows have nothing to move between here, and a further OK sends the same install request
    // again, so the user can retry.
    EXPECT_EQ(keys(screen, "LRO"), 3);
    EXPECT_EQ(host_.requestsFor("update", "installApk"), (std::vector<std::string>{install, install}));
    EXPECT_EQ(screen->getParent(), root()) << "installing keeps the screen";
}

// A download the self-update dialog started finishes while this screen shows
// an answer: the install button appears over whatever notes are shown.
TEST_F(CheckUpdateLayerTest, FinishedReportInAnyStateOffersTheInstall) {
    // Status 1 opens the screen without an offer and status 2 with one, so the report meets it
    // once without buttons and once with two.
    for (int status : {1, 2}) {
        SCOPED_TRACE(status);
        CheckUpdateLayer* screen = open(status, kTwoLines);
        report(2, 100, "/p.apk");
        EXPECT_EQ(screen->getTotalBtnCount(), 3);
        EXPECT_EQ(screen->getUpdateBtn(), nullptr);
        EXPECT_EQ(screen->getCancelBtn(), nullptr);
        EXPECT_EQ(screen->getChildByTag(0), nullptr);
        EXPECT_EQ(screen->getChildByTag(1), nullptr);
        EXPECT_EQ(noteLines(screen).size(), 2u);
        ASSERT_NE(screen->getHideBtn(), nullptr);
        EXPECT_EQ(caption(screen->getHideBtn()), text("install"));
        EXPECT_FLOAT_EQ(screen->getHideBtn()->getScale(), kFocused);
        // This screen did not start the download, so it has no bar, and the report must be handled
        // without one.
        EXPECT_EQ(screen->getProgressBar(), nullptr);
        EXPECT_EQ(screen->enterArrowOper(), 3);
        screen->removeFromParent();
    }
    // The requests are not cleared between the passes: one OK on each of the two screens gives
    // two.
    EXPECT_EQ(host_.requestsFor("update", "installApk").size(), 2u);
}

// The answer is the screen's: released once when it goes, and reports after
// that reach no one.
TEST_F(CheckUpdateLayerTest, AnswerReleasedOnceWithTheScreenAndLaterReportsIgnored) {
    int deaths = 0;
    // The record adds one to deaths when it is destroyed, which makes a leak show as 0 and a
    // double release as 2.
    CheckUpdateLayer* screen = open(0, kTwoLines, "2.1", new CountedRecord<VersionUpdateInfo>(&deaths));
    screen->enterArrowOper();
    // Setting the record already held must not release it first, or the screen would keep a
    // pointer to a deleted one.
    screen->setVersionUpdateInfo(screen->getVersionUpdateInfo());  // the same record again
    EXPECT_EQ(deaths, 0);
    screen->removeFromParentAndCleanup(true);
    frame();  // the frame's end drains what create() handed out
    EXPECT_EQ(deaths, 1);
    // The host's messages may still come after the screen is gone, so it must have stopped
    // listening by then. The count staying at 1 shows that they do not release the answer again.
    report(1, 50);
    report(2, 100, "/p.apk");
    EXPECT_TRUE(host_.requestsFor("update", "installApk").empty());
    EXPECT_EQ(deaths, 1);
}

}  // namespace

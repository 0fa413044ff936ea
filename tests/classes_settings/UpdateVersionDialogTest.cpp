// The self-update dialog over the home screen's root layer: its panel, its
// states driven by the remote's keys, the download reports as the host sends
// them, the "not_remind" choice, and who releases the offer.

#include <gtest/gtest.h>

#include "tests/support/CountedRecord.h"

#include <iterator>
#include <string>
#include <vector>

#include "Classes/Data/DownloadStatus.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/settings/UpdateVersionDialog.h"
#include "engine/core/Label.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/Sprite.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

// The CRLF splits this into two note lines, which become the labels tagged 1000 and 1001. The
// second line is the wider one, so it decides where the block stands.
constexpr const char* kTwoLines = "Faster start\r\nNew wallpapers";
// Must differ from -1, which the tests use for "nothing stored", so that a stored choice can be
// told from none.
constexpr int kCode = 12;

// An offer that counts its destructions, to show the offer is released exactly once.
using CountedInfo = CountedRecord<VersionUpdateInfo>;

// Each test opens the dialog through the platform singleton and feeds it keys or host messages,
// then reads back the dialog's children, the requests recorded in host_ and the stored settings.
class UpdateVersionDialogTest : public HomeTestEnv {
protected:
    // Ownership of `info` passes to the platform, so callers must not delete it. Pass an own
    // object only to watch its lifetime; its notes, code, address and checksum are overwritten
    // here. If a dialog is already open, the new offer is dropped and the returned pointer is the
    // earlier dialog.
    UpdateVersionDialog* show(const std::string& notes, VersionUpdateInfo* info = nullptr) {
        if (!info) info = new VersionUpdateInfo();
        info->setUpdateInfo(notes);
        info->setVersionCode(kCode);
        info->setUpdateUrl("http://box/launcher.apk");
        info->setMd5("0123abcd");
        platform()->showUpdateDialog(info);
        return dialog();
    }
    static PlatformInterface* platform() { return PlatformInterface::getInstance(); }
    static UpdateVersionDialog* dialog() { return platform()->getUpdateVersionDialog(); }

    // A download report as the host sends it.
    static void report(int status, int progress, const char* path = "") {
        // The path is pasted into the JSON unescaped, so it must not contain quotes or
        // backslashes.
        lumoHostMessage(R"({"module":"update","action":"download","data":{"status":)" + std::to_string(status) +
                        R"(,"progress":)" + std::to_string(progress) + R"(,"filePath":")" + path + R"("}})");
    }
    // Keys as the home screen hands them on: L, R and O (OK).
    static void keys(UpdateVersionDialog* d, const std::string& sequence) {
        for (char key : sequence) {
            // A key may close the dialog, which would leave `d` dangling. It is therefore looked
            // up again after each key, and the rest of the sequence is skipped once no dialog is
            // left.
            if (!d) return;
            if (key == 'L') d->leftArrowOper();
            if (key == 'R') d->rightArrowOper();
            if (key == 'O') d->enterArrowOper();
            d = dialog();
        }
    }
    // (-1, -1) stands for "no marker", so a table can expect its absence like a position. The real
    // marker positions are all positive.
    static Vec2 markerAt(UpdateVersionDialog* d) {
        return d->getFocusSprite() ? d->getFocusSprite()->getPosition() : Vec2(-1, -1);
    }
    // Tags 0 and 1 are the two options, and tag 2 is the single button that replaces them. A
    // missing label gives a readable text instead of a crash.
    static std::string labelText(Node* parent, int tag) {
        auto* label = parent->getChildByTag<Label>(tag);
        return label ? label->getString() : "<none>";
    }
    // The default of -1 makes an absent key read the same as one reset to -1.
    int storedCode() { return settings()->getIntegerForKey("update.dialog.versioncode", -1); }
};

TEST_F(UpdateVersionDialogTest, PanelSitsCentredOverTheHomeScreenWithNotesAndOptions) {
    UpdateVersionDialog* d = show(kTwoLines);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getParent(), root());
    EXPECT_EQ(d->getLocalZOrder(), 5);
    // Horizontally (1920 - 820) / 2 = 550 leaves equal margins on both sides.
    EXPECT_EQ(d->getPosition(), Vec2(550, 330));
    EXPECT_EQ(d->getContentSize(), Size(820, 550));

    // This count doubles as the dialog's state: -1 without notes, 2 while offering the two
    // options, 1 while downloading, 3 when ready to install.
    EXPECT_EQ(d->getTotalBtnCount(), 2);
    EXPECT_EQ(d->getCurBtnIndex(), 0);
    EXPECT_EQ(d->getLableCount(), 2);
    auto* first = d->getChildByTag<Label>(1000);
    auto* second = d->getChildByTag<Label>(1001);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getString(), "Faster start");
    EXPECT_EQ(second->getString(), "New wallpapers");
    // A left-aligned block centred on its wider line.
    EXPECT_EQ(first->getPosition().x, second->getPosition().x);
    // The label's x is its left edge, so centring the wider second line places both lines.
    EXPECT_FLOAT_EQ(first->getPosition().x, (820 - second->getContentSize().width) / 2);
    EXPECT_FLOAT_EQ(first->getPosition().y - second->getPosition().y, 62);

    EXPECT_EQ(labelText(d, 0), text("update_now"));
    EXPECT_EQ(labelText(d, 1), text("not_remind"));
    // The marker stands at x 255 for the first option and 565 for the second. A single button has
    // it halfway between, at 410, the middle of the 820 wide panel.
    EXPECT_EQ(markerAt(d), Vec2(255, 89));
    EXPECT_EQ(d->getProgressBar(), nullptr);
    EXPECT_TRUE(host_.requestsFor("update", "download").empty());
}

TEST_F(UpdateVersionDialogTest, KeysMoveThroughTheStates) {
    struct Case {
        const char* notes;
        const char* keys;
        bool open;         // the dialog still shown afterwards
        int state, index;  // when open
        Vec2 marker;       // when open; (-1, -1): no marker
        size_t downloads;  // download requests sent
        int stored;        // "update.dialog.versioncode" afterwards
    };
    // Traced for "RLRO": the focus goes 1, 0, 1, and OK on option 1 stores 12 and closes without a
    // download. For "OO", the first OK sends the download request and leaves one button with index
    // 2; the second closes the dialog and stores nothing.
    const Case cases[] = {
        {"", "LROLRO", true, -1, -1, {-1, -1}, 0, -1},  // no notes: no options at all
        {kTwoLines, "R", true, 2, 1, {565, 89}, 0, -1},
        {kTwoLines, "RR", true, 2, 1, {565, 89}, 0, -1},
        {kTwoLines, "RL", true, 2, 0, {255, 89}, 0, -1},
        {kTwoLines, "LL", true, 2, 0, {255, 89}, 0, -1},
        {kTwoLines, "O", true, 1, 2, {410, 89}, 1, -1},
        {kTwoLines, "OLRL", true, 1, 2, {410, 89}, 1, -1},  // arrows are dead once downloading
        {kTwoLines, "RO", false, 0, 0, {}, 0, kCode},       // not reminded
        {kTwoLines, "RLRO", false, 0, 0, {}, 0, kCode},
        {kTwoLines, "OO", false, 0, 0, {}, 1, -1},  // hidden; nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("notes '") + c.notes + "' keys " + c.keys);
        // The settings and the recorded requests outlive a single case, so both are reset before
        // the next one.
        settings()->setIntegerForKey("update.dialog.versioncode", -1);
        host_.requests.clear();
        keys(show(c.notes), c.keys);
        UpdateVersionDialog* d = dialog();
        ASSERT_EQ(d != nullptr, c.open);
        EXPECT_EQ(host_.requestsFor("update", "download").size(), c.downloads);
        EXPECT_EQ(storedCode(), c.stored);
        if (!d) {
            EXPECT_EQ(root()->getChildrenCount(), 0u);
            continue;
        }
        EXPECT_EQ(d->getTotalBtnCount(), c.state);
        EXPECT_EQ(d->getCurBtnIndex(), c.index);
        EXPECT_EQ(markerAt(d), c.marker);
        // Without this the next case's offer would be dropped, because a dialog would still be
        // shown.
        platform()->removeUpdateDialog();
    }
}

TEST_F(UpdateVersionDialogTest, UpdateNowSwapsNotesAndOptionsForAnEmptyBarAndAsksTheHost) {
    UpdateVersionDialog* d = show(kTwoLines);
    d->enterArrowOper();

    for (int tag : {1000, 1001, 0, 1}) EXPECT_EQ(d->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(labelText(d, 2), text("hide"));
    ASSERT_NE(d->getProgressBar(), nullptr);
    EXPECT_EQ(d->getProgressBar()->getPercentage(), 0);
    // The middle of the 820 by 550 panel.
    EXPECT_EQ(d->getProgressBar()->getPosition(), Vec2(410, 275));
    EXPECT_EQ(d->getProgressBar()->getContentSize(), Size(600, 6));
    // Comparing the whole list also proves that exactly one request went out.
    EXPECT_EQ(
        host_.requestsFor("update", "download"),
        std::vector<std::string>{
            R"({"module":"update","method":"download","data":{"updateUrl":"http://box/launcher.apk","md5":"0123abcd"}})"});
}

TEST_F(UpdateVersionDialogTest, DownloadReportsFillTheBarThenOfferTheInstall) {
    UpdateVersionDialog* d = show(kTwoLines);
    d->enterArrowOper();
    struct Step {
        int status, progress;
        float bar;
        int state;
    };
    // The bar follows the latest report of status 1, not the highest: 250 is capped at 100, and
    // the next report takes it back to 40. Statuses 3 and 9 leave it at 55.
    const Step steps[] = {
        {1, 10, 10, 1}, {1, 55, 55, 1},   {3, 70, 55, 1},  // a failure changes nothing
        {9, 80, 55, 1}, {1, 250, 100, 1}, {1, 40, 40, 1},
    };
    for (const Step& s : steps) {
        report(s.status, s.progress);
        EXPECT_EQ(d->getProgressBar()->getPercentage(), s.bar) << s.status << "/" << s.progress;
        EXPECT_EQ(d->getTotalBtnCount(), s.state);
    }
    lumoHostMessage(R"({"module":"update","action":"download"})");  // no payload
    EXPECT_EQ(d->getTotalBtnCount(), 1);

    // Progress 0 is deliberate: status 2 alone must fill the bar to 100.
    report(2, 0, "/files/update/launcher.apk");
    EXPECT_EQ(d->getTotalBtnCount(), 3);
    EXPECT_EQ(d->getProgressBar()->getPercentage(), 100);
    EXPECT_EQ(labelText(d, 2), text("install"));
    EXPECT_EQ(markerAt(d), Vec2(410, 89));
    EXPECT_EQ(d->getFilePath(), "/files/update/launcher.apk");

    const std::string install =
        R"({"module":"update","method":"installApk","data":{"filePath":"/files/update/launcher.apk"}})";
    // Each OK sends its own install request, so two presses give two identical entries.
    d->enterArrowOper();
    d->enterArrowOper();
    EXPECT_EQ(host_.requestsFor("update", "installApk"), (std::vector<std::string>{install, install}));
    EXPECT_EQ(dialog(), d) << "installing keeps the dialog";
}

// A download finished that the dialog did not start (the settings screen's):
// whatever the dialog shows, it turns into the install offer.
TEST_F(UpdateVersionDialogTest, FinishedReportInAnyStateOffersTheInstall) {
    // The two notes start the dialog in different states: empty notes show no options, two lines
    // show both.
    for (const char* notes : {"", kTwoLines}) {
        SCOPED_TRACE(std::string("notes '") + notes + "'");
        UpdateVersionDialog* d = show(notes);
        report(2, 100, "/p.apk");
        EXPECT_EQ(d->getTotalBtnCount(), 3);
        EXPECT_EQ(d->getChildByTag(0), nullptr);
        EXPECT_EQ(d->getChildByTag(1), nullptr);
        EXPECT_EQ(labelText(d, 2), text("install"));
        EXPECT_EQ(markerAt(d), Vec2(410, 89));
        // Only starting a download from this dialog creates a bar, so there is none here.
        EXPECT_EQ(d->getProgressBar(), nullptr);
        d->enterArrowOper();
        EXPECT_EQ(host_.lastRequest(), R"({"module":"update","method":"installApk","data":{"filePath":"/p.apk"}})");
        platform()->removeUpdateDialog();
    }
}

TEST_F(UpdateVersionDialogTest, ReportsAfterHidingReachNoDialog) {
    keys(show(kTwoLines), "OO");
    ASSERT_EQ(dialog(), nullptr);
    // Drops the download request sent by the first OK, so the final check covers the reports
    // alone.
    host_.requests.clear();
    report(1, 50);
    report(2, 100, "/p.apk");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(host_.requests.empty());
}

// Five rows fit above the options; a longer changelog keeps every line
// (tag 1000 + i) and scrolls with Up and Down, and a line wider than the
// panel's column is cut to it with an ellipsis.
TEST_F(UpdateVersionDialogTest, LongNotesScrollInsideThePanelAboveTheOptions) {
    const std::string wide(120, 'W');
    UpdateVersionDialog* d = show(wide + "\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    EXPECT_EQ(d->getLableCount(), 7);
    auto line = [&](int i) { return d->getChildByTag<Label>(1000 + i); };
    for (int i = 0; i < 7; ++i) ASSERT_NE(line(i), nullptr) << i;
    const Label* first = line(0);
    // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the string.
    EXPECT_EQ(first->getString().substr(first->getString().size() - 3), "…");
    // The column is 600 wide and centred in the panel: (820 - 600) / 2 = 110 up to 710.
    EXPECT_GE(first->getPositionX(), 110);
    EXPECT_LE(first->getPositionX() + first->getContentSize().width, 710);
    // Lists the indices of the visible lines, so "12345" means the view has moved down by one.
    auto shown = [&] {
        std::string rows;
        for (int i = 0; i < 7; ++i) {
            if (line(i)->isVisible()) rows += std::to_string(i);
        }
        return rows;
    };
    // The first five stand where five lines always stood.
    EXPECT_EQ(shown(), "01234");
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(line(i)->getPositionY(), 394 - 62 * i) << i;
    const Label* lowest = line(4);
    // Row 4 stands at 394 - 62 * 4 = 146, and its lower edge must stay above 123.
    EXPECT_GT(lowest->getPositionY() - lowest->getContentSize().height / 2, 89 + 34)
        << "the last row clears the focus marker";
    ASSERT_NE(d->getReleaseNotes().getScrollBar(), nullptr);

    d->downArrowOper();
    EXPECT_EQ(shown(), "12345");
    EXPECT_FLOAT_EQ(line(5)->getPositionY(), 394 - 62 * 4);
    // With seven lines and five rows the first shown line can be at most 2, so the third Down
    // changes nothing.
    d->downArrowOper();
    d->downArrowOper();  // at the end: stays
    EXPECT_EQ(shown(), "23456");
    EXPECT_EQ(d->getCurBtnIndex(), 0);  // the options keep their focus
    d->upArrowOper();
    EXPECT_EQ(shown(), "12345");

    d->enterArrowOper();
    for (int tag = 1000; tag < 1007; ++tag) EXPECT_EQ(d->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(d->getReleaseNotes().getScrollBar(), nullptr);
}

TEST_F(UpdateVersionDialogTest, NotesThatFitNeitherScrollNorMove) {
    UpdateVersionDialog* d = show(kTwoLines);
    EXPECT_EQ(d->getReleaseNotes().getScrollBar(), nullptr);
    const Vec2 before = d->getChildByTag(1001)->getPosition();
    d->downArrowOper();
    d->upArrowOper();
    EXPECT_EQ(d->getChildByTag(1001)->getPosition(), before);
    EXPECT_TRUE(d->getChildByTag(1001)->isVisible());
}

TEST_F(UpdateVersionDialogTest, TheOfferIsReleasedExactlyOnce) {
    struct Case {
        const char* how;
        void (*close)();
    };
    // The engine shutting down comes last: it takes the scene with it.
    const Case cases[] = {
        {"removeUpdateDialog", [] { platform()->removeUpdateDialog(); }},
        {"not_remind", [] { keys(dialog(), "RO"); }},
        {"hide", [] { keys(dialog(), "OO"); }},
        {"engine shut down", [] { Director::destroyInstance(); }},
    };
    // One counter per case, declared outside the loop because each offer writes to its counter
    // when destroyed.
    int deaths[std::size(cases)] = {};
    int droppedDeaths[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].how);
        show(kTwoLines, new CountedInfo(&deaths[i]));
        ASSERT_NE(dialog(), nullptr);
        // A second offer while one is shown is dropped, and released.
        platform()->showUpdateDialog(new CountedInfo(&droppedDeaths[i]));
        // Checked before any frame runs: a dropped offer is released within the call itself.
        EXPECT_EQ(droppedDeaths[i], 1);

        cases[i].close();
        // A closed dialog may live on until the pool drains, so the count is read after a frame.
        // Once the engine is shut down there is no director left to run one.
        if (Director::getInstanceIfExists()) frame();  // drains the autorelease pool
        EXPECT_EQ(deaths[i], 1);
        // Also holds after the shutdown: the platform must not keep a pointer to a dialog that
        // went with its scene.
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(UpdateVersionDialogTest, NoRootLayerDropsTheOffer) {
    // The platform finds the root layer by name, so renaming it leaves the dialog no parent. The
    // offer must still be released, and a null offer must be accepted quietly.
    root()->setName("other");
    int deaths = 0;
    platform()->showUpdateDialog(new CountedInfo(&deaths));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(deaths, 1);
    platform()->showUpdateDialog(nullptr);
    EXPECT_EQ(dialog(), nullptr);
}

}  // namespace

// A long changelog on both update screens, end to end: the remote's Down and
// Up reach the self-update dialog and the update check screen through the
// home screen and scroll their notes a line at a time.

#include <gtest/gtest.h>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// The indices of the note lines (tags 1000 + i) that are visible.
std::string shownLines(const Node& tree, const char* screen = "UpdateVersionDialog") {
    const Node* dialog = findFirst(tree, screen);
    if (!dialog) return "<no screen>";
    std::string shown;
    for (const auto& child : (*dialog)["children"].GetArray()) {
        const int tag = child["tag"].GetInt();
        if (tag >= 1000 && tag < 1100 && child["visible"].GetBool()) shown += std::to_string(tag - 1000);
    }
    return shown;
}

// Eight lines of release notes in the box's update offer.
void longNotes(LauncherRun& run) {
    run.writeBox([](rapidjson::Document& box) {
        std::string notes = "1. first";
        for (int i = 2; i <= 8; ++i) notes += "\r\n" + std::to_string(i) + ". more";
        box["update"]["updateInfo"].SetString(notes.c_str(), static_cast<rapidjson::SizeType>(notes.size()),
                                              box.GetAllocator());
    });
}

TEST(ReleaseNotesE2eTest, DownAndUpScrollTheDialogsLongNotes) {
    LauncherRun run;
    longNotes(run);
    RunResult result =
        run.runScript("wait 4\ndump " + run.path("top.json") + "\nkey down\nkey down\nkey down\n" + "key down\ndump " +
                      run.path("end.json") + "\nkey up\ndump " + run.path("up.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(shownLines(run.readJson("top.json")), "01234");
    EXPECT_EQ(shownLines(run.readJson("end.json")), "34567");
    EXPECT_EQ(shownLines(run.readJson("up.json")), "23456");
}

TEST(ReleaseNotesE2eTest, DownAndUpScrollTheUpdateCheckScreensLongNotes) {
    LauncherRun run;
    longNotes(run);
    // Back puts the dialog off; the wheel turns from live TV to settings,
    // whose fourth tile is the update check.
    const std::string openCheck =
        "wait 4\nkey back\nkey down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\n"
        "key ok\nwait 1\nkey right\nwait 0.3\nkey right\nwait 0.3\nkey right\nwait 0.5\nkey ok\nwait 1.5\n";
    RunResult result = run.runScript(openCheck + "dump " + run.path("top.json") + "\nkey down\nkey down\nkey down\n" +
                                     "key down\nkey right\ndump " + run.path("end.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(shownLines(run.readJson("top.json"), "CheckUpdateLayer"), "012345");
    EXPECT_EQ(shownLines(run.readJson("end.json"), "CheckUpdateLayer"), "234567");
}

}  // namespace
}  // namespace e2e

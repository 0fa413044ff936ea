// Coming back from a launched app, end to end: the script's `background`
// and `foreground` commands reach the launcher's hooks as the box's renderer
// or the desktop window's focus does, and the home screen rebuilds its
// status bar 0.1 s later from the host's time and network state.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// The four digits the status bar shows: its labels tagged 1 to 4 (the
// labels waiting above the view carry 5 to 8).
std::string shownDigits(const Node& tree) {
    const Node* bar = findFirst(tree, "MainStatusBarLayer");
    if (!bar) return "<no status bar>";
    std::string digits;
    for (int tag = 1; tag <= 4; ++tag) {
        for (const auto& child : (*bar)["children"].GetArray()) {
            if (child["tag"].GetInt() == tag && child.HasMember("text")) digits += child["text"].GetString();
        }
    }
    return digits;
}

long timeRequests(const std::vector<std::string>& entries) {
    return std::count(entries.begin(), entries.end(), "request time/getTime");
}

TEST(ForegroundE2eTest, StatusBarIsRebuiltATenthOfASecondAfterComingBack) {
    LauncherRun run;
    // The box's clock shows 09:59; a time report of 10:30 (UTC+8) rolls the
    // digits without changing the box's clock, so a rebuilt bar, which asks
    // the box, shows 09:59 again.
    const std::string script =
        "wait 4\nkey back\n"
        "host {\"module\":\"time\",\"action\":\"gtm\",\"data\":{\"time\":\"1740796200000\"}}\n"
        "wait 1.5\ndump " +
        run.path("rolled.json") +
        "\n"
        "background\nwait 2\ndump " +
        run.path("away.json") +
        "\n"
        "foreground\nwait 0.05\ndump " +
        run.path("back-soon.json") +
        "\n"
        "wait 0.1\ndump " +
        run.path("back.json") + "\nshot " + run.path("back.png") +
        "\n"
        "foreground\nwait 0.2\n";
    RunResult result = run.runScript(script);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    EXPECT_EQ(shownDigits(run.readJson("rolled.json")), "1030");
    EXPECT_EQ(shownDigits(run.readJson("away.json")), "1030");       // the background changes nothing
    EXPECT_EQ(shownDigits(run.readJson("back-soon.json")), "1030");  // not yet
    EXPECT_EQ(shownDigits(run.readJson("back.json")), "0959");       // rebuilt from the box's clock

    // Start-up asks for the time once, the rebuild once more; the second
    // "foreground" is no change and asks nothing.
    EXPECT_EQ(timeRequests(run.requestLogEntries()), 2);
}

}  // namespace
}  // namespace e2e

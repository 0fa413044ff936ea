// The living-room parts of the launcher through the real binary, headless on
// the demo box: the screen saver, the power dialog (a long press of Menu on
// the home screen), the remote's Home and page keys.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// After the 3 s logo the demo box's update offer comes up; Back puts it off.
const std::string kHome = "wait 4\nkey back\n";
const std::string kOpenGrid = "key down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\n";

bool showing(const Node& tree, const std::string& type) {
    const Node* node = findFirst(tree, type);
    return node && (*node)["visible"].GetBool();
}

long count(const std::vector<std::string>& entries, const std::string& entry) {
    return std::count(entries.begin(), entries.end(), entry);
}

class LivingRoomE2eTest : public ::testing::Test {
protected:
    void runScript(const std::string& script) {
        RunResult result = run_.runScript(script);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        output_ = result.output;
    }
    std::string at(const std::string& name) const { return run_.path(name); }
    rapidjson::Document tree(const std::string& name) const { return run_.readJson(name); }

    LauncherRun run_;
    std::string output_;
};

// ---- the screen saver ----

TEST_F(LivingRoomE2eTest, TheScreenSaverComesAfterTheBoxsMinutesWithoutAKeyAndTheFirstKeyOnlyWakesIt) {
    run_.writeBox([](rapidjson::Document& box) { box.AddMember("screenSaverMinutes", 2, box.GetAllocator()); });
    runScript(kHome + "wait 115\ndump " + at("before.json") + "\nwait 10\ndump " + at("saver.json") + "\nshot " +
              at("saver.png") + "\nkey ok\nwait 1\ndump " + at("woken.json") + "\nkey ok\nwait 1\ndump " +
              at("after.json") + "\n");

    EXPECT_FALSE(showing(tree("before.json"), "ScreenSaverLayer"));
    rapidjson::Document saver = tree("saver.json");
    ASSERT_TRUE(showing(saver, "ScreenSaverLayer"));
    // The clock of the box (09:59 at the start, UTC+8), two minutes on.
    EXPECT_NE(joinedText(*findFirst(saver, "ScreenSaverLayer")).find("10:01"), std::string::npos);
    EXPECT_EQ(run_.readFile("saver.png").substr(1, 3), "PNG");

    // OK only woke it: the wheel opened by nothing, no screen came up.
    rapidjson::Document woken = tree("woken.json");
    EXPECT_FALSE(showing(woken, "ScreenSaverLayer"));
    EXPECT_EQ(findFirst(woken, "SettingLayer"), nullptr);
    EXPECT_EQ(findFirst(woken, "ApplicationLayer"), nullptr);
    // The next key is an ordinary one again: OK on the packed wheel opens it.
    EXPECT_FALSE(showing(tree("after.json"), "ScreenSaverLayer"));
}

TEST_F(LivingRoomE2eTest, TheScreenSaverWaitsWhileALaunchedAppIsInFrontAndNeverComesWhenOff) {
    run_.writeBox([](rapidjson::Document& box) { box.AddMember("screenSaverMinutes", 1, box.GetAllocator()); });
    runScript(kHome + "background\nwait 90\ndump " + at("away.json") + "\nforeground\nwait 50\ndump " +
              at("back.json") + "\nwait 15\ndump " + at("later.json") + "\n");
    EXPECT_FALSE(showing(tree("away.json"), "ScreenSaverLayer")) << "not over an app";
    EXPECT_FALSE(showing(tree("back.json"), "ScreenSaverLayer")) << "the app's time is no idle time";
    EXPECT_TRUE(showing(tree("later.json"), "ScreenSaverLayer"));

    LauncherRun off;
    off.writeBox([](rapidjson::Document& box) { box.AddMember("screenSaverMinutes", 0, box.GetAllocator()); });
    RunResult result = off.runScript(kHome + "wait 700\ndump " + off.path("off.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(showing(off.readJson("off.json"), "ScreenSaverLayer"));
}

// ---- the power dialog ----

std::vector<std::string> powerEntries(const Node& tree) {
    const Node* menu = findFirst(tree, "PowerMenuLayer");
    if (!menu) return {};
    std::vector<std::string> texts = labelTexts(*menu);
    if (!texts.empty()) texts.erase(texts.begin());  // the title
    return texts;
}

TEST_F(LivingRoomE2eTest, ALongMenuPressOnTheHomeScreenOpensThePowerDialogAndOkAsksTheBox) {
    runScript(kHome + "hold menu 1\nwait 0.5\ndump " + at("menu.json") + "\nshot " + at("menu.png") +
              "\nkey down\nkey ok\nwait 0.5\ndump " + at("done.json") + "\nhold menu 1\nkey back\nwait 0.5\ndump " +
              at("cancelled.json") + "\n");

    rapidjson::Document menu = tree("menu.json");
    EXPECT_EQ(powerEntries(menu), (std::vector<std::string>{"关机", "重启", "待机", "取消"}));
    EXPECT_NE(joinedText(*findFirst(menu, "PowerMenuLayer")).find("电源"), std::string::npos);

    EXPECT_EQ(findFirst(tree("done.json"), "PowerMenuLayer"), nullptr);
    EXPECT_EQ(findFirst(tree("cancelled.json"), "PowerMenuLayer"), nullptr);
    const std::vector<std::string> entries = run_.requestLogEntries();
    EXPECT_EQ(count(entries, "request power/getPowerActions"), 2);
    EXPECT_EQ(count(entries, "request power/reboot"), 1);
    EXPECT_EQ(count(entries, "request power/powerOff") + count(entries, "request power/suspend"), 0);
    EXPECT_NE(output_.find("restart asked"), std::string::npos) << "the box logs it";
}

TEST_F(LivingRoomE2eTest, ThePowerDialogOffersOnlyWhatTheBoxCanDoAndOnlyFromTheHomeScreen) {
    run_.writeBox([](rapidjson::Document& box) {
        rapidjson::Value power(rapidjson::kObjectType);
        power.AddMember("suspend", false, box.GetAllocator());
        power.AddMember("reboot", false, box.GetAllocator());
        box.AddMember("power", power, box.GetAllocator());
    });
    runScript(kHome + "hold menu 1\nwait 0.5\ndump " + at("menu.json") + "\nkey back\nwait 0.5\n" + kOpenGrid +
              "hold menu 1\nwait 0.5\ndump " + at("grid.json") + "\n");
    EXPECT_EQ(powerEntries(tree("menu.json")), (std::vector<std::string>{"关机", "取消"}));
    // In the grid a long Menu is the grid's own: its action menu.
    rapidjson::Document grid = tree("grid.json");
    EXPECT_EQ(findFirst(grid, "PowerMenuLayer"), nullptr);
    EXPECT_NE(findFirst(grid, "ApplicaitonBottomMenuLayer"), nullptr);
}

// ---- the remote's own keys ----

TEST_F(LivingRoomE2eTest, HomeGoesBackToTheHomeScreenFromAnywhere) {
    // The grid with its action menu open; settings' Wi-Fi list.
    runScript(kHome + kOpenGrid + "key menu\nwait 0.5\nkey home\nwait 0.5\ndump " + at("from-grid.json") +
              "\nkey down\nwait 0.6\nkey ok\nwait 1\nkey ok\nwait 1\ndump " + at("wifi.json") +
              "\nkey home\nwait 0.5\ndump " + at("from-wifi.json") + "\n");
    rapidjson::Document fromGrid = tree("from-grid.json");
    EXPECT_EQ(findFirst(fromGrid, "ApplicationLayer"), nullptr);
    EXPECT_EQ(findFirst(fromGrid, "ApplicaitonBottomMenuLayer"), nullptr);
    ASSERT_NE(findFirst(tree("wifi.json"), "WifiMainLayer"), nullptr) << "the script reaches the Wi-Fi list";
    EXPECT_EQ(findFirst(tree("from-wifi.json"), "SettingLayer"), nullptr);
    // Leaving the Wi-Fi list stops its tracking, as Back does.
    const std::string log = run_.readFile("requests.jsonl");
    EXPECT_NE(log.find("\"sendAccessPointChange\":false"), std::string::npos);
}

TEST_F(LivingRoomE2eTest, PageKeysTurnTheGridsPages) {
    runScript(kHome + kOpenGrid + "key pagedown\nwait 1\ndump " + at("next.json") + "\nkey pagedown\nwait 1\n" +
              "key pageup\nwait 1\ndump " + at("back.json") + "\n");
    // 23 apps: two pages of 12; the focus moves to the same place of the next.
    auto offsetOf = [](const Node& tree) {
        const Node* grid = findFirst(tree, "ApplicationLayer");
        const Node* container = grid ? findFirst(*grid, "ScrollView") : nullptr;
        return container && (*container)["children"].Size() > 0 ? (*container)["children"][0]["x"].GetDouble() : 1.0;
    };
    EXPECT_DOUBLE_EQ(offsetOf(tree("next.json")), -1920);
    EXPECT_DOUBLE_EQ(offsetOf(tree("back.json")), 0);
}

}  // namespace
}  // namespace e2e

// lumo-launcher --host system with python-dbusmock's logind on a private bus
// standing in for the system bus: the power dialog offers what logind says
// is possible and asks logind to do it; the system-host settings file sets
// the screen saver's minutes.

#ifdef LUMO_E2E_HAVE_MOCK_NM

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/MockLogind.h"
#include "tests/app_e2e/PrivateSystemTree.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// Runs the launcher on the system host, on this tree and bus, in
// Simplified Chinese (the texts the checks read).
RunResult runSystemHost(PrivateSystemTree& machine, const std::string& bus, const std::string& script) {
    machine.setSystemBus(bus);
    machine.setLocale("C.UTF-8", "zh_CN.UTF-8");
    return machine.launch(script);
}

std::vector<std::string> powerEntries(const Node& tree) {
    const Node* menu = findFirst(tree, "PowerMenuLayer");
    if (!menu) return {};
    std::vector<std::string> texts = labelTexts(*menu);
    if (!texts.empty()) texts.erase(texts.begin());  // the title
    return texts;
}

TEST(SystemPowerE2eTest, ThePowerDialogOffersWhatLogindAllowsAndOkAsksLogind) {
    MockLogind logind(R"({"CanSuspend": "no", "CanReboot": "challenge"})");
    ASSERT_TRUE(logind.ok()) << logind.error();
    LauncherRun run;
    PrivateSystemTree machine(run);
    // Home on the system host has no update offer; a long Menu, then OK on
    // the first entry.
    RunResult result =
        runSystemHost(machine, logind.address(),
                      "wait 4\nhold menu 1\nwait 0.5\ndump " + run.path("menu.json") + "\nshot " +
                          run.path("menu.png") + "\nkey ok\nwait 0.5\ndump " + run.path("done.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Only "yes" counts: a challenge needs an agent to ask for a password.
    EXPECT_EQ(powerEntries(run.readJson("menu.json")), (std::vector<std::string>{"关机", "取消"}));
    EXPECT_EQ(findFirst(run.readJson("done.json"), "PowerMenuLayer"), nullptr);
    // The call is asynchronous: it reaches the mock shortly after.
    int calls = 0;
    for (int i = 0; i < 100 && (calls = logind.calls("PowerOff")) < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(logind.calls("Reboot"), 0);
    EXPECT_EQ(logind.calls("Suspend"), 0);
}

TEST(SystemPowerE2eTest, WithoutLogindThePowerDialogOffersOnlyCancel) {
    MockNetworkManager emptyBus(false);
    ASSERT_TRUE(emptyBus.ok()) << emptyBus.error();
    LauncherRun run;
    PrivateSystemTree machine(run);
    RunResult result = runSystemHost(machine, emptyBus.address(),
                                     "wait 4\nhold menu 1\nwait 0.5\ndump " + run.path("menu.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(powerEntries(run.readJson("menu.json")), (std::vector<std::string>{"取消"}));
}

TEST(SystemPowerE2eTest, TheSettingsFileSetsTheScreenSaversMinutes) {
    MockNetworkManager emptyBus(false);
    ASSERT_TRUE(emptyBus.ok()) << emptyBus.error();
    LauncherRun run;
    PrivateSystemTree machine(run);
    machine.writeSettings(R"({"screenSaverMinutes": 1})");
    RunResult result = runSystemHost(
        machine, emptyBus.address(),
        "wait 4\nwait 50\ndump " + run.path("before.json") + "\nwait 15\ndump " + run.path("after.json") + "\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    auto showing = [](const Node& tree) {
        const Node* saver = findFirst(tree, "ScreenSaverLayer");
        return saver && (*saver)["visible"].GetBool();
    };
    EXPECT_FALSE(showing(run.readJson("before.json")));
    EXPECT_TRUE(showing(run.readJson("after.json")));
}

}  // namespace
}  // namespace e2e

#endif  // LUMO_E2E_HAVE_MOCK_NM

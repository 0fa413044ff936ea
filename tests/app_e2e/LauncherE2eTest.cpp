// The real lumo-launcher binary, headless, driven by scripts on a copy of the
// demo box whose clock stands at 09:59 (UTC+8) on 1 March 2025.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// After the 3 s logo the demo box's update offer comes up; Back puts it off.
const std::string kHome = "wait 4\nkey back\n";
// From the home screen: open the wheel (live TV has the focus) and turn it
// to all applications, then OK.
const std::string kOpenGrid = "key down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\n";

// The buttons are told apart by their tag, not by their place in the tree; the tests below use 4
// for live TV. The pointer is valid only as long as the document it came from.
const Node* mainButton(const Node& tree, int index) {
    for (const Node* button : findAll(tree, "MainBtnLayer")) {
        if ((*button)["tag"].GetInt() == index) return button;
    }
    return nullptr;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The first label of each grid tile, in tile order.
std::vector<std::string> gridLabels(const Node& tree) {
    // A tile without a label adds an empty string, so position n in the result is still tile n.
    std::vector<std::string> labels;
    for (const Node* tile : findAll(tree, "AppItemLayer")) {
        std::vector<std::string> texts = labelTexts(*tile);
        labels.push_back(texts.empty() ? "" : texts.front());
    }
    return labels;
}

// True when `expected` occur in `entries` in this order (others in between).
bool inOrder(const std::vector<std::string>& entries, const std::vector<std::string>& expected) {
    // The search goes on from behind the last match, so one entry cannot serve two wishes. With
    // entries A, C, B the list A, B is found, but B, A is not, and neither is A, A.
    auto at = entries.begin();
    for (const std::string& want : expected) {
        at = std::find(at, entries.end(), want);
        if (at == entries.end()) return false;
        ++at;
    }
    return true;
}

// Each test gets its own run, and with it its own data directory and request log.
class LauncherE2eTest : public ::testing::Test {
protected:
    RunResult runScript(const std::string& script) {
        RunResult result = run_.runScript(script);
        // An expectation rather than an assertion, because an assertion cannot leave a function
        // that returns a value. The test goes on, and the launcher's output is shown with the
        // failure.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }
    std::string at(const std::string& name) const { return run_.path(name); }

    LauncherRun run_;
};

TEST_F(LauncherE2eTest, ShowsTheLogoThenTheHomeScreenWithTheBoxClock) {
    // The first dump falls at 1.5 s, in the middle of the 3 s logo, and the second at 3.5 s, just
    // after it. No key is pressed, so the home screen is seen as it first comes up.
    runScript("wait 1.5\ndump " + at("logo.json") + "\nshot " + at("logo.png") + "\nwait 2\ndump " + at("home.json") +
              "\n");

    rapidjson::Document logo = run_.readJson("logo.json");
    ASSERT_TRUE(logo.IsObject());
    EXPECT_NE(findFirst(logo, "LogoLayer"), nullptr);
    EXPECT_EQ(findFirst(logo, "MainLayer"), nullptr);
    // A PNG file begins with one non-text byte followed by the letters "PNG", hence the offset of
    // 1.
    EXPECT_EQ(run_.readFile("logo.png").substr(1, 3), "PNG");

    rapidjson::Document home = run_.readJson("home.json");
    ASSERT_TRUE(home.IsObject());
    EXPECT_EQ(findFirst(home, "LogoLayer"), nullptr);
    ASSERT_NE(findFirst(home, "MainLayer"), nullptr);
    const Node* statusBar = findFirst(home, "MainStatusBarLayer");
    ASSERT_NE(statusBar, nullptr);
    // The text of all the bar's labels is joined, as the clock shows its digits in separate labels
    // and no single one holds "09:59".
    const std::string status = joinedText(*statusBar);
    EXPECT_NE(status.find("09:59"), std::string::npos) << status;
    EXPECT_NE(status.find("3月1日"), std::string::npos) << status;
}

TEST_F(LauncherE2eTest, LogsTheStartUpRequestsInOrder) {
    runScript("wait 4\n");

    std::vector<std::string> entries = run_.requestLogEntries();
    // The checks below read entries 0 to 9, so a shorter log has to stop the test here.
    ASSERT_GE(entries.size(), 10u);
    EXPECT_EQ(entries[0], "request common/getFilesDir");
    // The viewer's language and zone, before the logo's first text.
    EXPECT_EQ(entries[1], "request common/getLocale");
    EXPECT_EQ(entries[2], "request time/getUtcOffset");
    EXPECT_EQ(entries[3], "request app/getAppList");
    // Whether the main buttons may offer their default apps for download.
    EXPECT_EQ(entries[4], "request download/hasPackageSource");
    // The status bar asks for the time and the network state together.
    std::vector<std::string> statusPair(entries.begin() + 5, entries.begin() + 7);
    // These two may come in either order, so the pair is sorted before it is compared; "time" then
    // stands before "wifi".
    std::sort(statusPair.begin(), statusPair.end());
    EXPECT_EQ(statusPair, (std::vector<std::string>{"request time/getTime", "request wifi/getWifiTitle"}));
    EXPECT_EQ(entries[7], "request update/checkUpdate");
    EXPECT_EQ(entries[8], "request common/getScreenSaverMinutes");
    // A "message" entry is what comes back from the host, here the answer to the update request
    // two entries earlier.
    EXPECT_EQ(entries[9], "message update/checkUpdate");

    const std::string log = run_.readFile("requests.jsonl");
    // The reply to the files directory request must be the very folder given on the command line.
    EXPECT_NE(log.find("\"reply\":\"" + run_.dataDir() + "\""), std::string::npos);
    // The box's clock starts at its file's time and runs on simulated time:
    // the home screen asks for it as the 3 s logo ends.
    const size_t where = log.find("\"method\":\"getTime\"},\"reply\":\"");
    ASSERT_NE(where, std::string::npos);
    // Starting 20 characters on skips the colon and quote after "method", so the next such pair is
    // the one that opens the reply. The 2 steps over that pair, and 13 is the number of digits in
    // a present-day time in milliseconds.
    const long long ms = std::stoll(log.substr(log.find(":\"", where + 20) + 2, 13));
    // The logo takes 3000 ms, and 100 ms either way leaves room for frame steps.
    EXPECT_GE(ms, 1740794340000 + 2900);
    EXPECT_LE(ms, 1740794340000 + 3100);
}

TEST_F(LauncherE2eTest, LiveTvDownloadsInstallsAndLabelsItsDefaultApp) {
    // Down moves the focus to live TV, and OK starts the download because its default app is not
    // there yet. Half a second later it must still be running; five more seconds leave time for
    // the download and the install.
    runScript(kHome + "key down\nwait 0.8\nkey ok\nwait 0.5\ndump " + at("downloading.json") + "\nwait 5\ndump " +
              at("installed.json") + "\n");

    rapidjson::Document downloading = run_.readJson("downloading.json");
    const Node* liveTv = mainButton(downloading, 4);
    ASSERT_NE(liveTv, nullptr);
    EXPECT_TRUE(contains(labelTexts(*liveTv), "下载中")) << joinedText(*liveTv);

    rapidjson::Document installed = run_.readJson("installed.json");
    // From here the pointer leads into the second dump, which has its own tree.
    liveTv = mainButton(installed, 4);
    ASSERT_NE(liveTv, nullptr);
    EXPECT_TRUE(contains(labelTexts(*liveTv), "Lumo Live")) << joinedText(*liveTv);

    // Progress messages or other requests may lie between these four, but their order has to hold:
    // the install is asked for only after a download message, and the app is reported after that.
    EXPECT_TRUE(inOrder(run_.requestLogEntries(), {"request download/download", "message download/downloadCallback",
                                                   "request common/installApk", "message app/onAppAdd"}));
    // The downloaded package is still in the data directory after the install.
    EXPECT_TRUE(std::filesystem::exists(run_.dataDir() + "/downloads/com.lumo.livetv.apk"));
}

TEST_F(LauncherE2eTest, AllApplicationsOpensTheGridSortedByCategory) {
    // The box lists its apps lowest category first; the grid shows every
    // one of them, highest category first.
    std::map<std::string, int> categoryOf;
    run_.writeBox([&](rapidjson::Document& box) {
        auto list = box["apps"].GetArray();
        // Turning the list round puts it in the opposite order to the one the grid should show, so
        // a grid that merely kept the box's order would fail.
        std::reverse(list.begin(), list.end());
        // The map is filled while the box is being written, so it holds the labels and categories
        // the launcher will read. Labels must be unique in the box, or two apps would share one
        // entry.
        for (const auto& app : list) categoryOf[app["label"].GetString()] = app["type"].GetInt();
    });

    runScript(kHome + kOpenGrid + "dump " + at("grid.json") + "\n");

    rapidjson::Document grid = run_.readJson("grid.json");
    ASSERT_NE(findFirst(grid, "ApplicationLayer"), nullptr);
    std::vector<std::string> labels = gridLabels(grid);
    std::vector<int> categories;
    for (const std::string& label : labels) {
        // The count is checked before the lookup below, because operator[] would add an unknown
        // label with category 0 and so change the size compared afterwards.
        ASSERT_EQ(categoryOf.count(label), 1u) << "a tile the box does not have: " << label;
        categories.push_back(categoryOf[label]);
    }
    EXPECT_EQ(labels.size(), categoryOf.size());
    // Read backwards, the categories must never fall, which means they never rise from the first
    // tile on. For example 3, 3, 1 passes and 1, 3 does not; equal categories may stand in any
    // order.
    EXPECT_TRUE(std::is_sorted(categories.rbegin(), categories.rend())) << ::testing::PrintToString(labels);
}

// The grid is dumped before the menu opens, to learn which app the focus is on. Right moves from
// the menu's first item to the second, OK chooses it, and Back then leaves the grid for the home
// screen.
TEST_F(LauncherE2eTest, SetTvFromTheActionMenuRelabelsLiveTv) {
    // The grid's first app has the focus; the menu's second item is "set_tv".
    runScript(kHome + kOpenGrid + "dump " + at("grid.json") + "\nkey menu\nwait 0.6\nkey right\nwait 0.3\nkey ok\n" +
              "wait 1\nkey back\nwait 0.6\ndump " + at("home.json") + "\n");

    std::vector<std::string> labels = gridLabels(run_.readJson("grid.json"));
    // Guards the call to front() below, which needs at least one tile.
    ASSERT_FALSE(labels.empty());
    rapidjson::Document home = run_.readJson("home.json");
    // The grid must be gone, so that the label is read from the home screen after the return.
    EXPECT_EQ(findFirst(home, "ApplicationLayer"), nullptr);
    const Node* liveTv = mainButton(home, 4);
    ASSERT_NE(liveTv, nullptr);
    EXPECT_TRUE(contains(labelTexts(*liveTv), labels.front())) << joinedText(*liveTv);
}

TEST_F(LauncherE2eTest, UninstallFromTheActionMenuRemovesTheTile) {
    // OK comes straight after the menu key, so it takes the menu's first item, which is the
    // uninstall. The 2 s wait lets the removal reach the grid before the second dump.
    runScript(kHome + kOpenGrid + "dump " + at("before.json") + "\nkey menu\nwait 0.6\nkey ok\nwait 2\ndump " +
              at("after.json") + "\n");

    std::vector<std::string> before = gridLabels(run_.readJson("before.json"));
    std::vector<std::string> after = gridLabels(run_.readJson("after.json"));
    ASSERT_FALSE(before.empty());
    // Everything but the first tile, in the old order. This also catches a removal of the wrong
    // app or a reshuffle of the rest, which a count would miss.
    std::vector<std::string> expected(before.begin() + 1, before.end());
    EXPECT_EQ(after, expected);
}

struct BadInput {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    // Sets the run up and answers its command line.
    std::function<std::vector<std::string>(LauncherRun&)> setUp;
    // What the one error line must name.
    std::function<std::vector<std::string>(LauncherRun&)> mentions;
};

class LauncherBadInputTest : public ::testing::TestWithParam<BadInput> {};

// The common ground for cases that need a good box: it writes the box and the script, then returns
// arguments to which a case can append its own bad option.
std::vector<std::string> scriptRun(LauncherRun& run, const std::string& script) {
    run.writeBox();
    run.writeFile("script.txt", script);
    return {"--headless",  "--box",    run.path("box.json"),  "--data-dir",
            run.dataDir(), "--script", run.path("script.txt")};
}

TEST_P(LauncherBadInputTest, GivesOneClearErrorAndFails) {
    LauncherRun run;
    const BadInput& input = GetParam();
    // The same run goes to both functions of the case, so the paths expected in the error are the
    // ones the launcher was given.
    RunResult result = run.launch(input.setUp(run));
    // Both failure codes are accepted, since the cases range from bad options to errors met while
    // a script runs. A start that succeeds would give 0 and fail here.
    EXPECT_TRUE(result.exitCode == 1 || result.exitCode == 2) << "exit " << result.exitCode << ": " << result.output;
    // Each text is looked for separately, so the wording and order of the message are free as long
    // as all of them occur.
    for (const std::string& text : input.mentions(run)) {
        EXPECT_NE(result.output.find(text), std::string::npos) << "missing \"" << text << "\" in: " << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LauncherBadInputTest,
    ::testing::Values(
        BadInput{"MalformedBoxFile",
                 [](LauncherRun& run) {
                     run.writeFile("bad-box.json", "{\n  \"apps\": [\n    {\"label\": \"x\",}\n");
                     run.writeFile("script.txt", "wait 1\n");
                     return std::vector<std::string>{"--headless",  "--box",    run.path("bad-box.json"), "--data-dir",
                                                     run.dataDir(), "--script", run.path("script.txt")};
                 },
                 [](LauncherRun& run) {
                     return std::vector<std::string>{run.path("bad-box.json") + ":", "line 3"};
                 }},
        BadInput{"BoxFileOfTheWrongType",
                 [](LauncherRun& run) {
                     // The file stays valid JSON, so it is the check of its contents that must
                     // refuse a string where the category number belongs. The error gives the path
                     // to the value, counting from 0.
                     run.writeBox([](rapidjson::Document& box) { box["apps"][1]["type"].SetString("games"); });
                     run.writeFile("script.txt", "wait 1\n");
                     return std::vector<std::string>{"--headless",  "--box",    run.path("box.json"),  "--data-dir",
                                                     run.dataDir(), "--script", run.path("script.txt")};
                 },
                 [](LauncherRun& run) {
                     return std::vector<std::string>{run.path("box.json"), "apps[1].type"};
                 }},
        BadInput{"MissingBoxFile",
                 [](LauncherRun& run) {
                     return std::vector<std::string>{"--headless", "--box", run.path("none.json"), "--data-dir",
                                                     run.dataDir()};
                 },
                 [](LauncherRun& run) { return std::vector<std::string>{run.path("none.json")}; }},
        BadInput{"MissingWallpapersFolder",
                 [](LauncherRun& run) {
                     auto args = scriptRun(run, "wait 1\n");
                     // The box and script are good, which leaves the folder, never created, as the
                     // only reason to fail.
                     args.insert(args.end(), {"--wallpapers", run.path("no-pictures")});
                     return args;
                 },
                 [](LauncherRun& run) {
                     return std::vector<std::string>{run.path("no-pictures"), "--wallpapers"};
                 }},
        BadInput{"UnknownScriptCommand", [](LauncherRun& run) { return scriptRun(run, "wait 1\njump 3\n"); },
                 [](LauncherRun& run) {
                     // The bad command is on the second line, and the error has to carry the
                     // script's full path with that number.
                     return std::vector<std::string>{run.path("script.txt") + ":2:", "unknown command \"jump\""};
                 }},
        BadInput{"MissingScript",
                 [](LauncherRun& run) {
                     return std::vector<std::string>{"--headless", "--data-dir", run.dataDir(), "--script",
                                                     run.path("none.txt")};
                 },
                 [](LauncherRun& run) { return std::vector<std::string>{run.path("none.txt")}; }},
        BadInput{"ScriptThatIsAFolder",
                 [](LauncherRun& run) {
                     // The path exists but cannot be read as text, so the error must say what it
                     // is rather than that it is missing.
                     std::filesystem::create_directories(run.path("scripts"));
                     return std::vector<std::string>{"--headless", "--data-dir", run.dataDir(), "--script",
                                                     run.path("scripts")};
                 },
                 [](LauncherRun& run) { return std::vector<std::string>{run.path("scripts") + ": is a folder"}; }},
        BadInput{
            "EmptyDataDirectory",
            [](LauncherRun& run) {
                run.writeFile("script.txt", "wait 1\n");
                return std::vector<std::string>{"--headless", "--data-dir", "", "--script", run.path("script.txt")};
            },
            [](LauncherRun&) { return std::vector<std::string>{"--data-dir"}; }},
        BadInput{"ShotThatCannotBeWritten",
                 [](LauncherRun& run) {
                     // An ordinary file stands where the path needs a folder. Unlike a folder
                     // without write permission, this also stops a user with full rights.
                     run.writeFile("plain-file", "");
                     return scriptRun(run, "wait 0.1\nshot " + run.path("plain-file") + "/x.png\n");
                 },
                 [](LauncherRun& run) {
                     // Writing fails only when the script gets there, yet the error still names
                     // the script's line, 2, along with the picture's path.
                     return std::vector<std::string>{run.path("script.txt") + ":2:", run.path("plain-file") + "/x.png"};
                 }},
        BadInput{"DataDirectoryThatCannotBeMade",
                 [](LauncherRun& run) {
                     // Uses the same obstacle as the picture case, but here it blocks the creation
                     // of the data directory itself.
                     run.writeFile("plain-file", "");
                     run.writeFile("script.txt", "wait 1\n");
                     return std::vector<std::string>{"--headless", "--data-dir", run.path("plain-file") + "/data",
                                                     "--script", run.path("script.txt")};
                 },
                 [](LauncherRun& run) { return std::vector<std::string>{run.path("plain-file") + "/data"}; }},
        BadInput{"RequestsLogThatCannotBeOpened",
                 [](LauncherRun& run) {
                     std::vector<std::string> args = scriptRun(run, "wait 1\n");
                     // The log's parent folder does not exist, and the launcher is expected to
                     // report that rather than create it.
                     args.insert(args.end(), {"--requests-log", run.path("no-folder/log.jsonl")});
                     return args;
                 },
                 [](LauncherRun& run) { return std::vector<std::string>{run.path("no-folder/log.jsonl")}; }},
        BadInput{"BadWindowSize",
                 [](LauncherRun&) {
                     // The height after the "x" is missing. No box or script is given, as the
                     // options alone must be enough to fail.
                     return std::vector<std::string>{"--window", "12x"};
                 },
                 [](LauncherRun&) {
                     // Both the option and its value must appear, so the user can see which
                     // argument was refused.
                     return std::vector<std::string>{"--window", "12x"};
                 }},
        BadInput{"UnknownOption", [](LauncherRun&) { return std::vector<std::string>{"--fly"}; },
                 [](LauncherRun&) { return std::vector<std::string>{"--fly"}; }}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace e2e

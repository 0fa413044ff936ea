// lumo-launcher --host system, headless, on an XDG tree of the test's own:
// the grid shows that tree's desktop entries, the live-TV button takes the
// entry the system host's settings name, and OK starts the entry's program.

#ifdef LUMO_E2E_HAVE_SYSTEM_HOST

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/PrivateSystemTree.h"
#include "tests/app_e2e/TreeQuery.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

const char* kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
    "<rect x=\"4\" y=\"12\" width=\"56\" height=\"40\" rx=\"6\" fill=\"#2a7fff\"/>"
    "<rect x=\"10\" y=\"18\" width=\"44\" height=\"28\" fill=\"#ffffff\"/></svg>";

class SystemHostE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Desktop entries read in Polish where they have it.
        tree_.setEnv("LANGUAGE", "pl");
        fs::create_directories(tree_.systemData("icons/hicolor/scalable/apps"));
        fs::create_directories(run_.path("bin"));
        run_.writeFile("xdg/system/icons/hicolor/scalable/apps/e2e-tv.svg", kSvg);
        program_ = run_.path("bin/tv-player");
        run_.writeFile("bin/tv-player", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + run_.path("started.txt") + "\n");
        chmod(program_.c_str(), 0755);
        tree_.addEntry("org.example.Tv",
                       "Name=Television\nName[pl]=Telewizja\nIcon=e2e-tv\nCategories=AudioVideo;TV;\nExec=" + program_ +
                           " --channel 1\n");
        tree_.addEntry("org.example.Tunes",
                       "Name=Tunes\nName[pl]=Melodie\nCategories=AudioVideo;Audio;\nExec=/bin/true\n");
        tree_.addEntry("org.example.Notes", "Name=Notes\nCategories=Utility;\nExec=/bin/true\n");
        tree_.addEntry("org.example.Helper", "Name=Helper\nNoDisplay=true\nExec=/bin/true\n");
        tree_.writeSettings(R"({"liveTv":"org.example.Tv.desktop"})");
    }
    RunResult runScript(const std::string& script) {
        RunResult result = tree_.launch(script);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result;
    }

    LauncherRun run_;
    PrivateSystemTree tree_{run_};
    std::string program_;
};

TEST_F(SystemHostE2eTest, TheGridShowsTheMachinesAppsAndOkStartsOne) {
    // A first start draws the SVG icon into the cache, off the UI thread;
    // a headless run's time runs ahead of the drawing's and may end before
    // it, so first starts are made until the cache holds it. The run under
    // test then lists it at once.
    auto drawn = [&] {
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(run_.dataDir() + "/cache/icons", ec)) {
            if (f.path().filename().string().rfind("e2e-tv-", 0) == 0 && f.path().extension() == ".png") return true;
        }
        return false;
    };
    for (int start = 0; start < 20 && !drawn(); ++start) runScript("wait 1\n");
    ASSERT_TRUE(drawn()) << "no start drew the SVG icon";
    // After the logo the wheel opens on live TV; two turns reach all
    // applications; OK opens the grid, OK again the focused app.
    runScript("wait 4\nkey down\nwait 0.8\ndump " + run_.path("home.json") +
              "\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\nshot " + run_.path("grid.png") + "\ndump " +
              run_.path("grid.json") + "\nkey ok\nwait 0.5\n");

    // The live-TV button took the entry the settings name, with its name.
    rapidjson::Document home = run_.readJson("home.json");
    ASSERT_TRUE(home.IsObject());
    bool tvLabel = false;
    for (const Node* button : findAll(home, "MainBtnLayer")) {
        if ((*button)["tag"].GetInt() != 4) continue;
        for (const std::string& text : labelTexts(*button)) tvLabel = tvLabel || text == "Telewizja";
    }
    EXPECT_TRUE(tvLabel) << "the live-TV button does not show the entry's name";

    // The grid: the shown entries, video first, with their icons.
    rapidjson::Document grid = run_.readJson("grid.json");
    ASSERT_TRUE(grid.IsObject());
    std::vector<std::string> labels;
    for (const Node* tile : findAll(grid, "AppItemLayer")) {
        std::vector<std::string> texts = labelTexts(*tile);
        labels.push_back(texts.empty() ? "" : texts.front());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Telewizja", "Melodie", "Notes"}));
    EXPECT_EQ(run_.readFile("grid.png").substr(1, 3), "PNG");
    const std::string log = run_.readFile("requests.jsonl");
    EXPECT_NE(log.find("cache/icons/e2e-tv-"), std::string::npos) << "the SVG icon was not drawn";

    // OK on the first tile started its program through its entry.
    ASSERT_TRUE(fs::exists(run_.path("started.txt")));
    EXPECT_EQ(run_.readFile("started.txt"), "--channel\n1\n");
    EXPECT_NE(log.find(R"("method":"openApp","data":{"pkgName":"org.example.Tv.desktop")"), std::string::npos);
}

TEST_F(SystemHostE2eTest, LangAndTzGiveTheLanguageAndTheClocksZone) {
    // LC_ALL wins over LANG when set; set empty it counts as unset.
    const struct {
        const char* lcAll;
        const char* lang;
        const char* tz;
        const char* tag;
        const char* offsets[2];  // winter, summer
        bool twelveHour;
        const char* dateSign;  // a piece of the date in that language
    } kCases[] = {
        {"", "de_DE.UTF-8", "Europe/Berlin", "de-DE", {"3600", "7200"}, false, ". "},
        {"en_US.UTF-8", "de_DE.UTF-8", ":America/New_York", "en-US", {"-18000", "-14400"}, true, " "},
        {nullptr, "C", "JST-9", "en", {"32400", "32400"}, true, " "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tag);
        tree_.setLocale(c.lang, c.lcAll ? std::optional<std::string>(c.lcAll) : std::nullopt);
        tree_.setEnv("TZ", c.tz);
        std::filesystem::remove(run_.path("requests.jsonl"));
        runScript("wait 4\ndump " + run_.path("home.json") + "\n");
        const std::string log = run_.readFile("requests.jsonl");
        EXPECT_NE(log.find(std::string(R"("method":"getLocale"},"reply":")") + c.tag + "\""), std::string::npos) << log;
        // Today's offset is the zone's winter or summer one.
        const bool winter =
            log.find(std::string(R"("method":"getUtcOffset"},"reply":")") + c.offsets[0] + "\"") != std::string::npos;
        const bool summer =
            log.find(std::string(R"("method":"getUtcOffset"},"reply":")") + c.offsets[1] + "\"") != std::string::npos;
        EXPECT_TRUE(winter || summer) << log;
        // The status bar reads in the language: no Chinese date, a mark
        // only on the 12-hour clock.
        rapidjson::Document home = run_.readJson("home.json");
        const Node* bar = findFirst(home, "MainStatusBarLayer");
        ASSERT_NE(bar, nullptr);
        const std::string text = joinedText(*bar);
        EXPECT_EQ(text.find("月"), std::string::npos) << text;
        EXPECT_NE(text.find(c.dateSign), std::string::npos) << text;
        const bool marked = text.find("AM") != std::string::npos || text.find("PM") != std::string::npos;
        EXPECT_EQ(marked, c.twelveHour) << text;
    }
}

TEST_F(SystemHostE2eTest, UninstallingASystemPackageSaysSoInAToast) {
    // No PackageKit on this (private, absent) system bus: the host says the
    // app is the system's, the launcher shows it, the tile stays.
    tree_.setLocale("zh_CN.UTF-8");  // the viewer reads Chinese
    runScript(
        "wait 4\nkey down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey ok\nwait 1\nkey menu\nwait "
        "0.6\nkey ok\nwait 1.5\nshot " +
        run_.path("toast.png") + "\ndump " + run_.path("toast.json") + "\n");
    rapidjson::Document tree = run_.readJson("toast.json");
    ASSERT_TRUE(tree.IsObject());
    const Node* toast = findFirst(tree, "ToastLayer");
    ASSERT_NE(toast, nullptr) << "no toast after the uninstall";
    EXPECT_NE(joinedText(*toast).find("系统应用，无法在此卸载"), std::string::npos) << joinedText(*toast);
    std::vector<std::string> labels;
    for (const Node* tile : findAll(tree, "AppItemLayer")) {
        std::vector<std::string> texts = labelTexts(*tile);
        labels.push_back(texts.empty() ? "" : texts.front());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Telewizja", "Melodie", "Notes"}));
    EXPECT_TRUE(fs::exists(tree_.systemData("applications/org.example.Tv.desktop")));
}

}  // namespace
}  // namespace e2e

#endif

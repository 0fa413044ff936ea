/*
 * Checks how the launcher's command line becomes options: what is accepted, what ends the run and
 * with which exit code, and what fillDefaults adds afterwards. Most tests go through a local
 * parse() that supplies the program name and catches the printed text. An empty result means that
 * the run ends; the exit code then tells help (0) from a bad command line (2).
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/LauncherOptions.h"

using lumo::LauncherOptions;

namespace {

std::optional<LauncherOptions> parse(std::vector<const char*> args, int* exitCode, std::string* errors = nullptr) {
    // Parsing expects argv with the program name first; args is a copy, so the caller's list stays
    // as it was and can be used in messages.
    args.insert(args.begin(), "lumo-launcher");
    std::ostringstream out, err;
    auto options = LauncherOptions::parse(static_cast<int>(args.size()), args.data(), out, err, exitCode);
    if (errors) *errors = err.str();
    return options;
}

TEST(LauncherOptionsTest, ReadsEveryOption) {
    // Starts at -1, a value no test expects, so the check for 0 proves that parsing wrote the code
    // on success too.
    int code = -1;
    auto options = parse({"--headless", "--box", "b.json", "--data-dir", "/d", "--script", "s.txt", "--requests-log",
                          "r.jsonl", "--fullscreen", "--window", "800x600", "--always-redraw", "--wallpapers", "pics"},
                         &code);
    ASSERT_TRUE(options);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(options->headless && options->fullscreen && options->alwaysRedraw);
    EXPECT_EQ(options->boxFile, "b.json");
    EXPECT_EQ(options->scriptFile, "s.txt");
    EXPECT_EQ(options->requestsLog, "r.jsonl");
    EXPECT_EQ(options->wallpapersDir, "pics");
    EXPECT_EQ(options->windowWidth, 800);
    EXPECT_EQ(options->windowHeight, 600);
    // Defaults come last, as the shots folder is derived from the data directory: "/d" gives
    // "/d/shots".
    options->fillDefaults(true);
    EXPECT_EQ(options->dataDir, "/d") << "a given data directory is kept, demo or not";
    EXPECT_EQ(options->shotsDir, "/d/shots");
    EXPECT_EQ(options->host, "box") << "the simulated box unless --host says otherwise";
    EXPECT_FALSE(options->systemHost());
    auto system = parse({"--host", "system"}, &code);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->systemHost());
}

TEST(LauncherOptionsTest, HelpAndBadCommandLinesEndTheRun) {
    int code = -1;
    EXPECT_FALSE(parse({"--help"}, &code));
    EXPECT_EQ(code, 0);
    std::string errors;
    // Each entry breaks one rule: an unknown option, a missing value, a malformed size, a stray
    // word, an empty path, an unknown host. The last two pair the system host with options it does
    // not go with, each of which is accepted without it in the first test.
    for (auto args : std::vector<std::vector<const char*>>{{"--fly"},
                                                           {"--box"},
                                                           {"--window", "big"},
                                                           {"extra"},
                                                           {"--data-dir", ""},
                                                           {"--script", ""},
                                                           {"--host", "android"},
                                                           {"--host", "system", "--box", "b.json"},
                                                           {"--host", "system", "--wallpapers", "p"}}) {
        EXPECT_FALSE(parse(args, &code, &errors)) << args[0];
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_FALSE(errors.empty()) << args[0];
    }
}

TEST(LauncherOptionsTest, VerboseShowsInfoLinesWarningsShowAnyway) {
    int code = -1;
    auto quiet = parse({}, &code);
    auto verbose = parse({"--verbose"}, &code);
    ASSERT_TRUE(quiet && verbose);
    EXPECT_EQ(quiet->logLevel(), engine::LogLevel::Warning);
    EXPECT_EQ(verbose->logLevel(), engine::LogLevel::Info);
}

TEST(LauncherOptionsTest, WindowSizes) {
    // The cases sit at the edges: 64 is accepted as a side while 63 is not, and 20000 is too
    // large. Either case of the x will do, but both numbers must be there, without signs or
    // spaces. The last one does not fit an int and must be refused, not wrapped around.
    const struct {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1280x720", true, 1280, 720}, {"1920X1080", true, 1920, 1080}, {"64x64", true, 64, 64},
                 {"63x100", false, 0, 0},       {"100x20000", false, 0, 0},      {"x720", false, 0, 0},
                 {"1280x", false, 0, 0},        {"1280*720", false, 0, 0},       {"-5x10", false, 0, 0},
                 {"12 x 7", false, 0, 0},       {"99999999999x5", false, 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(LauncherOptions::parseWindowSize(c.text, &w, &h), c.ok) << c.text;
        // The sizes are compared only on success; what a refused text leaves in w and h is not
        // laid down.
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
}

TEST(LauncherOptionsTest, TheDemoGetsAFreshDataDirectoryEachRun) {
    int code = -1;
    auto first = parse({}, &code);
    auto second = parse({}, &code);
    ASSERT_TRUE(first && second);
    // Both runs take their defaults before either folder is removed, so the second cannot get a
    // name that the first has just freed.
    first->fillDefaults(true);
    second->fillDefaults(true);
    EXPECT_NE(first->dataDir, second->dataDir);
    EXPECT_FALSE(first->boxFile.empty());
    std::filesystem::remove_all(first->dataDir);
    std::filesystem::remove_all(second->dataDir);
}

TEST(LauncherOptionsTest, ARelativeDataDirectoryIsMadeAbsolute) {
    // The host stores paths inside it (the blurred wallpaper's): they must
    // name the same files from any working folder.
    int code = -1;
    auto options = parse({"--data-dir", "some/data/"}, &code);
    ASSERT_TRUE(options);
    options->fillDefaults(false);
    // The trailing slash of the input must be gone as well, or the path built from it would hold a
    // double slash before "shots".
    EXPECT_EQ(options->dataDir, (std::filesystem::current_path() / "some/data").string());
    EXPECT_EQ(options->shotsDir, options->dataDir + "/shots");
}

}  // namespace

// The install target: what `cmake --install` puts under a prefix, the
// entries that name the installed binary, and the installed launcher
// starting from its prefix's files rather than the source tree's.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "tests/support/FileText.h"

namespace {

namespace fs = std::filesystem;

// An exitCode of -1 means the command did not start or did not exit by itself, so a check against
// 0 fails in those cases as well.
struct Output {
    int exitCode = -1;
    std::string text;  // stdout and stderr together
};

// Paths here come from mkdtemp and the build: no quotes or spaces in them.
Output shell(const std::string& command) {
    Output out;
    // The redirection is added at the end, so in a command line made of several commands it would
    // cover the last one alone; callers pass a single command.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Reading goes on to the end of the output before pclose: a child with more to print than the
    // pipe holds would otherwise block or be cut off.
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.text.append(buffer, n);
    const int status = pclose(pipe);
    // The raw status packs exit code and signal together, so the code is taken out only after a
    // normal exit; an end by a signal becomes -1.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The value of the first "KEY=" line.
std::string entryValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a starts-with test, so "Exec" does not match a "TryExec=" line.
        // For "Exec=/usr/bin/x" the value starts at 4 + 1 = 5, and any further "=" stays part of
        // it.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    // An absent key and an empty value look the same to the caller; the tests compare with
    // non-empty text, so both fail there.
    return "";
}

// Installs once for the whole suite and shares the result through static members. The tests read
// the prefix and put what they create beside it, in other folders under folder_, so they do not
// depend on each other's order.
class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "lumo-install-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so folder_ may be taken from
        // pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        prefix_ = folder_ / "prefix";
        const Output install =
            shell(std::string(LUMO_CMAKE_COMMAND) + " --install " LUMO_BINARY_DIR " --prefix " + prefix_.string());
        // Stored before the assertion, because SetUp reads it: a fatal failure here leaves this
        // function but does not tell the tests why their files are absent.
        installed_ = install.exitCode == 0;
        ASSERT_TRUE(installed_) << install.text;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error_code overload does not throw on a file that cannot be removed, so cleaning up
        // does not turn into a test failure.
        fs::remove_all(folder_, ec);
    }
    // A fatal failure in SetUp keeps the test body from running against a half-filled prefix.
    void SetUp() override { ASSERT_TRUE(installed_) << "the install failed"; }

    static fs::path folder_;
    static fs::path prefix_;
    static bool installed_;
};

fs::path InstallTest::folder_;
fs::path InstallTest::prefix_;
bool InstallTest::installed_ = false;

TEST_F(InstallTest, PutsTheLauncherItsFilesAndItsEntriesUnderThePrefix) {
    const fs::path share = prefix_ / "share";
    for (const fs::path& file :
         {prefix_ / "bin/lumo-launcher", share / "lumo-launcher/Resources/logo.png",
          share / "lumo-launcher/Resources/localLanguage", share / "lumo-launcher/demo/box.json",
          share / "lumo-launcher/demo/icons", share / "applications/lumo-launcher.desktop",
          share / "icons/hicolor/192x192/apps/lumo-launcher.png", prefix_ / "lib/systemd/user/lumo-launcher.service"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    // The demo folder is installed selectively: its icons belong under the prefix, the script that
    // makes them does not.
    EXPECT_FALSE(fs::exists(share / "lumo-launcher/demo/make_icons.py")) << "a build helper was installed";
    const fs::perms perms = fs::status(prefix_ / "bin/lumo-launcher").permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);

    // Both entries start the installed binary by its full path.
    const std::string bin = (prefix_ / "bin/lumo-launcher").string();
    const std::string desktop = readFile(share / "applications/lumo-launcher.desktop");
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u) << desktop;
    EXPECT_EQ(entryValue(desktop, "Type"), "Application");
    EXPECT_EQ(entryValue(desktop, "Exec"), bin + " --host system --fullscreen");
    EXPECT_EQ(entryValue(desktop, "Icon"), "lumo-launcher");
    const std::string unit = readFile(prefix_ / "lib/systemd/user/lumo-launcher.service");
    EXPECT_EQ(entryValue(unit, "ExecStart"), "/usr/bin/cage -s -- " + bin + " --host system --fullscreen");
    EXPECT_EQ(entryValue(unit, "WantedBy"), "default.target");
    // The desktop entry may hold no "@" at all, while the unit below is searched for the "@LUMO"
    // prefix alone, so another "@" in the unit would pass.
    EXPECT_EQ(desktop.find('@'), std::string::npos) << "a placeholder was left: " << desktop;
    const Output valid = shell("desktop-file-validate " + (share / "applications/lumo-launcher.desktop").string());
    EXPECT_EQ(valid.exitCode, 0) << "desktop-file-validate (scripts/setup installs it): " << valid.text;
    // Checked apart from the exit code, since the validator can print warnings and still return 0.
    EXPECT_EQ(valid.text, "");
    EXPECT_EQ(unit.find("@LUMO"), std::string::npos) << "a placeholder was left: " << unit;
}

TEST_F(InstallTest, TheInstalledLauncherRunsHeadlessFromItsPrefix) {
    const fs::path data = folder_ / "data";
    const fs::path script = folder_ / "script.txt";
    // The stream is a temporary, closed and flushed at the end of this statement, so the script is
    // complete on disk before the launcher reads it.
    std::ofstream(script) << "wait 4\nkey back\nwait 1\ndump " << (data / "home.json").string() << "\nshot "
                          << (data / "home.png").string() << "\n";
    const Output run = shell("SDL_VIDEODRIVER=offscreen " + (prefix_ / "bin/lumo-launcher").string() +
                             " --headless --verbose --data-dir " + data.string() + " --script " + script.string());
    // Fatal, because the checks below read files that the script's dump and shot commands write
    // during the run.
    ASSERT_EQ(run.exitCode, 0) << run.text;
    // Its resources and the demo box are the prefix's, though the source
    // tree it was built from is there too.
    const std::string share = (prefix_ / "share/lumo-launcher").string();
    EXPECT_NE(run.text.find("resources from " + share + "/Resources, box file " + share + "/demo/box.json"),
              std::string::npos)
        << run.text;
    EXPECT_GT(fs::file_size(data / "home.png"), 0u);
    const std::string home = readFile(data / "home.json");
    EXPECT_NE(home.find("\"bg.jpg\""), std::string::npos) << "no wallpaper on the home screen";
}

TEST_F(InstallTest, AStagedInstallNamesTheFinalPathsInItsEntries) {
    const fs::path stage = folder_ / "stage";
    // DESTDIR is put in front of the paths written to, so /usr/bin lands in stage/usr/bin, while
    // the entries must still say /usr. The same build tree also serves the fixture's install under
    // another prefix, so the paths in the entries have to follow the prefix given at install time.
    const Output install = shell("DESTDIR=" + stage.string() + " " + LUMO_CMAKE_COMMAND + " --install " +
                                 LUMO_BINARY_DIR + " --prefix /usr");
    ASSERT_EQ(install.exitCode, 0) << install.text;
    EXPECT_TRUE(fs::exists(stage / "usr/bin/lumo-launcher"));
    const std::string desktop = readFile(stage / "usr/share/applications/lumo-launcher.desktop");
    EXPECT_EQ(entryValue(desktop, "Exec"), "/usr/bin/lumo-launcher --host system --fullscreen");
    const std::string unit = readFile(stage / "usr/lib/systemd/user/lumo-launcher.service");
    EXPECT_EQ(entryValue(unit, "ExecStart"), "/usr/bin/cage -s -- /usr/bin/lumo-launcher --host system --fullscreen");
}

}  // namespace

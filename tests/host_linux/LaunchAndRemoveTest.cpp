// OK on an app starts its program through GIO with the arguments its entry
// names (no shell), and removing an app takes away only what the user owns.

#include <gio/gdesktopappinfo.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "host/linux/AppRemoval.h"
#include "tests/engine_core/LogCapture.h"
#include "tests/host_linux/SystemHostFixture.h"

namespace {

// A program that writes its arguments to `out`, one a line.
std::string argvWriter(const std::string& path, const std::string& out) {
    // std::ofstream makes no folders, so they are made first. The script writes to `out`.part and
    // then renames it, so a test that waits for `out` to exist never reads half a list. `out`
    // stands unquoted in the script and must hold no spaces or shell characters; `path` may, as in
    // "show args".
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + out + ".part\nmv " + out +
                            ".part " + out + "\n");
    // The temporary stream closes at the end of its statement, so the script is complete before it
    // becomes executable. Without the mode bits GIO would not list an entry that names it, and
    // startHost would time out.
    chmod(path.c_str(), 0755);
    return path;
}

// A line counts once its newline is read: "a\n\nb\n" gives "a", "" and "b", so an empty argument
// would show up. Text after the last newline is dropped.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return out;
}

}  // namespace

// Adds a log capture to the host fixture, and requests that name an app by its desktop id,
// ".desktop" included. A request's direct reply says little; tests look at the files, the sent
// messages and the captured warnings.
class LaunchAndRemoveTest : public SystemHostFixture {
protected:
    void SetUp() override {
        SystemHostFixture::SetUp();
        log_.emplace(true);
    }
    // The capture ends before the base class destroys the host, so what the host logs on its way
    // down is not captured.
    void TearDown() override {
        log_.reset();
        SystemHostFixture::TearDown();
    }
    // The apps' warnings and errors (not the Wi-Fi's, which finds no
    // NetworkManager here).
    std::vector<std::string> appWarnings() const { return log_->warningsContaining("system host:"); }
    // Filled from SetUp to TearDown; appWarnings() dereferences it unchecked and must not be
    // called outside that span.
    std::optional<LogCapture> log_;
    // The id is pasted into the JSON unescaped, so it must hold no quote or backslash. It serves
    // as both pkgName and className.
    std::string openApp(const std::string& pkg) {
        return request(R"({"module":"app","method":"openApp","data":{"pkgName":")" + pkg + R"(","className":")" + pkg +
                       R"("}})");
    }
    std::string deleteApp(const std::string& pkg) {
        return request(R"({"module":"common","method":"deleteApp","data":{"pkgName":")" + pkg + R"("}})");
    }
};

TEST_F(LaunchAndRemoveTest, OpenAppStartsTheEntrysProgramWithItsArgumentsAndNoShell) {
    const std::string out = dataDir_ + "/argv.txt";
    // The space in the program's own name makes the quotes around it in Exec matter: split there,
    // the path would name no program.
    const std::string program = argvWriter(dataDir_ + "/bin/show args", out);
    // Quoted words stay whole, shell syntax stays text, field codes with no
    // file to open go away, %% is a percent sign.
    writeEntry(systemApps(), "org.example.Args",
               "Name=Args\nExec=\"" + program + "\" plain \"two words\" \"\\\\$HOME;touch x\" %U 100%% %f\n");
    startHost();
    // The empty reply does not show that the program ran; the file it writes does, hence the wait
    // below.
    EXPECT_EQ(openApp("org.example.Args.desktop"), "");
    ASSERT_TRUE(waitFor([&] { return fs::exists(out); })) << "the program did not run";
    // Two layers of escaping come off the third argument. The file holds two backslashes before
    // $HOME; the desktop entry's string rule makes them one, and the quoting rule then drops that
    // one, leaving a plain dollar sign.
    EXPECT_EQ(lines(readFile(out)), (std::vector<std::string>{"plain", "two words", "$HOME;touch x", "100%"}));
    // Had a shell read the line, `touch x` would have left a file in its working directory. Both
    // the program's folder and the test's own working directory are checked.
    EXPECT_FALSE(fs::exists(dataDir_ + "/bin/x"));
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(LaunchAndRemoveTest, OpeningWhatIsNotThereOrCannotStartOnlyWarns) {
    // GIO lists only entries whose program is there; this one goes after.
    const std::string program = argvWriter(dataDir_ + "/bin/gone", dataDir_ + "/never.txt");
    writeEntry(systemApps(), "org.example.Gone", "Name=Gone\nExec=" + program + "\n");
    startHost();
    // Must come after startHost, which waits until GIO lists the entry; with the program already
    // gone that wait would fail.
    fs::remove(program);
    openApp("org.example.Missing.desktop");
    openApp("org.example.Gone.desktop");
    // This climbs out of the applications folder by a relative path, and has to end in a warning
    // like an unknown id.
    openApp("../../etc/passwd");
    // One warning for each of the three requests, so none fails silently and none warns twice.
    EXPECT_EQ(appWarnings().size(), 3u);
}

TEST_F(LaunchAndRemoveTest, AUserEntryIsRemovedAndReportedAtOnce) {
    const std::string path = writeEntry(userApps(), "org.example.Mine", "Name=Mine\nExec=/bin/true\n");
    startHost();
    deleteApp("org.example.Mine.desktop");
    // No frame has run since the request, so the file is deleted within the request itself.
    EXPECT_FALSE(fs::exists(path));
    frame();
    auto removed = messages("app", "onAppDelete");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_STREQ((*removed[0])["data"]["pkgName"].GetString(), "org.example.Mine.desktop");
    // The label still arrives although the entry's file, where it was written, is already gone.
    EXPECT_STREQ((*removed[0])["data"]["label"].GetString(), "Mine");
    EXPECT_TRUE(appList().empty());
    // GIO's own notice of the removal sends nothing more.
    ASSERT_TRUE(waitFor([] {
        // Returns null once GIO no longer knows the id; until then each poll gets an object of its
        // own that has to be released.
        GDesktopAppInfo* info = g_desktop_app_info_new("org.example.Mine.desktop");
        if (info) g_object_unref(info);
        return info == nullptr;
    }));
    // Ten more frames give a second report, set off by GIO's notice, the chance to appear.
    // messages() counts from the start of the test, so the 1 below is the report already seen.
    advance(1);
    EXPECT_EQ(messages("app", "onAppDelete").size(), 1u);
}

TEST_F(LaunchAndRemoveTest, ASystemPackageWithoutPackageKitIsLeftAloneAndTheViewerIsTold) {
    const std::string path = writeEntry(systemApps(), "org.example.System", "Name=System\nExec=/bin/true\n");
    startHost();
    deleteApp("org.example.System.desktop");
    // The fixture points the system bus at a socket nobody listens on, so PackageKit cannot be
    // reached. The answer comes as a later message, not in the reply.
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppDeleteStatus").empty(); }));
    auto status = messages("app", "onAppDeleteStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_STREQ((*status[0])["data"]["pkgName"].GetString(), "org.example.System.desktop");
    EXPECT_STREQ((*status[0])["data"]["status"].GetString(), "systemPackage");
    deleteApp("org.example.Missing.desktop");
    advance(1);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(messages("app", "onAppDelete").empty());
    const std::vector<std::string> warnings = appWarnings();
    // One warning for the system package, then one for the id that does not exist.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("system package"), std::string::npos) << warnings[0];
    EXPECT_EQ(appList().size(), 1u);
}

// A stand-in `flatpak` on PATH records how it was called and removes the
// exported entry it was asked for, as the real one does.
class FlatpakRemovalTest : public LaunchAndRemoveTest {
protected:
    void SetUp() override {
        LaunchAndRemoveTest::SetUp();
        calls_ = dataDir_ + "/flatpak-argv.txt";
        // The script records its arguments first and deletes the entry afterwards, so the record
        // is complete by the time a removal can be noticed. `for a; do id=$a; done` leaves the
        // last argument in id: after "-- org.example.Flat" it deletes org.example.Flat.desktop
        // from the exports folder.
        writeFile(dataDir_ + "/bin/flatpak", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + calls_ +
                                                 ".part\nmv " + calls_ + ".part " + calls_ +
                                                 "\nfor a; do id=$a; done\nrm -f '" + flatpakExports() +
                                                 "'/\"$id\".desktop\n");
        chmod((dataDir_ + "/bin/flatpak").c_str(), 0755);
        oldPath_ = getenv("PATH") ? getenv("PATH") : "";
        // The folder goes in front, so this flatpak is found before an installed one, while the
        // script's own mv and rm are still found in the old PATH.
        setenv("PATH", (dataDir_ + "/bin:" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        LaunchAndRemoveTest::TearDown();
    }
    std::string calls_, oldPath_;
};

TEST_F(FlatpakRemovalTest, AnExportedFlatpakIsRemovedByItsOwnIdAfterDoubleDash) {
    writeEntry(flatpakExports(), "org.example.Flat", "Name=Flat\nExec=/bin/true\nX-Flatpak=org.example.Flat\n");
    startHost();
    deleteApp("org.example.Flat.desktop");
    ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppDelete").empty(); }))
        << "the entry's removal was not reported";
    // The "--" ends the options, so what follows it can only be read as an id.
    EXPECT_EQ(lines(readFile(calls_)),
              (std::vector<std::string>{"uninstall", "--user", "--noninteractive", "--", "org.example.Flat"}));
    auto status = messages("app", "onAppDeleteStatus");
    // Success sends no second status: "removing" comes first, and onAppDelete tells the rest.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_STREQ((*status[0])["data"]["status"].GetString(), "removing");
    const std::vector<std::string> warnings = appWarnings();
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// An exported entry's X-Flatpak value has to be a valid Flatpak id and equal the entry's own id
// before flatpak is run. Org.example.Two fails on both counts, as its value has two parts;
// org.example.Thief has a valid value that belongs to another app.
TEST_F(FlatpakRemovalTest, AnEntryThatDoesNotNameItsOwnFlatpakRunsNoFlatpak) {
    struct Case {
        const char* dir;  // "exports" or "user"
        const char* id;
        const char* flatpak;
    };
    const Case cases[] = {
        {"exports", "org.example.All", "--all"},                 // an option, not an id
        {"exports", "org.example.Thief", "org.example.Victim"},  // another app's id
        {"exports", "org.example.Two", "org.example"},           // not a Flatpak id
        {"exports", "org.example.Odd", "org.example.Odd;rm"},
        {"user", "org.example.Victim", "org.example.Victim"},  // not Flatpak's folder: a user entry file
    };
    for (const Case& c : cases) {
        writeEntry(std::string(c.dir) == "exports" ? flatpakExports() : userApps(), c.id,
                   std::string("Name=X\nExec=/bin/true\nX-Flatpak=") + c.flatpak + "\n");
    }
    startHost();
    for (const Case& c : cases) deleteApp(std::string(c.id) + ".desktop");
    advance(1);
    EXPECT_FALSE(fs::exists(calls_)) << "flatpak ran: " << readFile(calls_);
    // The user's own entry file went; the others stayed and said so.
    EXPECT_FALSE(fs::exists(userApps() + "/org.example.Victim.desktop"));
    // Five cases less the user's own entry, whose removal sends no status.
    EXPECT_EQ(messages("app", "onAppDeleteStatus").size(), 4u);
    for (const auto& m : messages("app", "onAppDeleteStatus"))
        EXPECT_STREQ((*m)["data"]["status"].GetString(), "failed");
}

TEST(FlatpakId, IsThreeOrMorePartsOfNamesCharacters) {
    for (const char* good : {"org.example.App", "io.github.some_one.Tool-2", "com.Ex.a.b.c"}) {
        EXPECT_TRUE(linux::AppRemoval::isFlatpakId(good)) << good;
    }
    // Some of these differ from a good id in one point: an empty part, a part that starts with a
    // digit, or a hyphen before the last part. "Tool-2" above passes because its hyphen is in the
    // last part.
    for (const char* bad : {"", "--all", "org.example", "org..App", "org.1example.App", "org.ex-ample.App",
                            "org.example.App/../x", "org.example.App ", "-org.example.App"}) {
        EXPECT_FALSE(linux::AppRemoval::isFlatpakId(bad)) << bad;
    }
}

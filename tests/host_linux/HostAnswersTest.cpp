// What the system host answers besides the apps: boot start as an autostart
// entry, the clock, the files directory, Wi-Fi without NetworkManager, the
// downloads and update check of a box with nothing to offer, and its own
// settings file.

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <chrono>

#include "host/linux/AppActivation.h"
#include "host/linux/AutostartEntry.h"
#include "host/linux/SystemSettings.h"
#include "host/linux/wifi/NetLinks.h"
#include "tests/host_linux/SystemHostFixture.h"

class HostAnswersTest : public SystemHostFixture {};

TEST_F(HostAnswersTest, BootStartWritesAndRemovesTheAutostartEntry) {
    startHost();
    const std::string path = root() + "/config/autostart/lumo-launcher.desktop";
    ASSERT_EQ(linux::AutostartEntry::path(), path);
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "false");

    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":true}})");
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
    // What a session's autostart reads: the launcher's program and options.
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr));
    char* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    gint argc = 0;
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(exec, &argc, &argv, nullptr)) << exec;
    std::vector<std::string> words(argv, argv + argc);
    EXPECT_EQ(words, (std::vector<std::string>{"/opt/lumo/bin/lumo-launcher", "--host", "system", "--fullscreen"}));
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(file);

    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":false}})");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "false");

    // An entry the user turned off with Hidden=true is off.
    writeFile(path, "[Desktop Entry]\nType=Application\nExec=lumo-launcher\nHidden=true\n");
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "false");
}

TEST_F(HostAnswersTest, AutostartArgumentsAreQuotedAsDesktopEntriesQuote) {
    struct Case {
        const char* argument;
        const char* quoted;
    };
    for (const Case& c : {Case{"plain", "\"plain\""}, Case{"two words", "\"two words\""}, Case{"a\"b", "\"a\\\"b\""},
                          Case{"$HOME`x`", "\"\\$HOME\\`x\\`\""}, Case{"back\\slash", "\"back\\\\slash\""}}) {
        EXPECT_EQ(linux::AutostartEntry::quoteArgument(c.argument), c.quoted) << c.argument;
    }
    // Through the key file's own escaping and back, the words come out whole.
    linux::AutostartEntry entry("/opt/my apps/lumo\\launcher", {"--x", "$y"});
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_data(file, entry.text().c_str(), -1, G_KEY_FILE_NONE, nullptr));
    char* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    gint argc = 0;
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(exec, &argc, &argv, nullptr)) << exec;
    EXPECT_EQ(std::vector<std::string>(argv, argv + argc),
              (std::vector<std::string>{"/opt/my apps/lumo\\launcher", "--x", "$y"}));
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(file);
}

TEST_F(HostAnswersTest, APercentSignInTheProgramsPathStartsThatProgram) {
    // A folder name with what would be field codes in it.
    const std::string program = dataDir_ + "/100%u %f/lumo";
    const std::string out = dataDir_ + "/argv.txt";
    // GIO checks that the Exec line's program is there before expanding its
    // field codes: a stand-in under the written name lets it load the entry;
    // the launch then expands "%%" and starts the real one, as a session does.
    writeFile(dataDir_ + "/100%%u %%f/lumo", "#!/bin/sh\nexit 1\n");
    chmod((dataDir_ + "/100%%u %%f/lumo").c_str(), 0755);
    writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > " + out + ".part\nmv " + out + ".part " + out + "\n");
    chmod(program.c_str(), 0755);
    linux::AutostartEntry entry(program, {"--host", "system"});
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_data(file, entry.text().c_str(), -1, G_KEY_FILE_NONE, nullptr));
    GDesktopAppInfo* info = g_desktop_app_info_new_from_keyfile(file);
    g_key_file_unref(file);
    ASSERT_NE(info, nullptr) << "the session would not find the program: " << entry.text();
    EXPECT_TRUE(linux::AppActivation::spawn("lumo-launcher.desktop", info, linux::AutostartEntry::path()));
    g_object_unref(info);
    ASSERT_TRUE(waitFor([&] { return fs::exists(out); }));
    EXPECT_EQ(readFile(out), program + "\n--host\nsystem\n");
}

TEST_F(HostAnswersTest, DownloadsAndUpdatesHaveNothingToOffer) {
    startHost();
    request(R"({"module":"download","method":"download","data":{"url":"http://apps.lumo.example/tv.apk"}})");
    request(R"({"module":"update","method":"checkUpdate","data":{"tag":"settings.tag"}})");
    request(R"({"module":"update","method":"download","data":{"updateUrl":"http://x.example/u.apk","md5":"00"}})");
    frame();
    auto apk = messages("download", "downloadCallback");
    ASSERT_EQ(apk.size(), 1u);
    EXPECT_STREQ((*apk[0])["data"]["url"].GetString(), "http://apps.lumo.example/tv.apk");
    EXPECT_EQ((*apk[0])["data"]["status"].GetInt(), -1);
    EXPECT_STREQ((*apk[0])["data"]["filePath"].GetString(), "");
    auto update = messages("update", "download");
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ((*update[0])["data"]["status"].GetInt(), 3);  // failed

    EXPECT_TRUE(messages("update", "checkUpdate").empty());  // it takes a moment, as on a box
    advance(linux::SystemHost::kCheckSeconds);
    auto check = messages("update", "checkUpdate");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_STREQ((*check[0])["data"]["tag"].GetString(), "settings.tag");
    EXPECT_EQ((*check[0])["data"]["status"].GetInt(), 1);  // up to date
    EXPECT_FALSE((*check[0])["data"].HasMember("versionCode"));

    // Nothing here installs packages.
    request(R"({"module":"common","method":"installApk","data":{"apkPath":"/tmp/x.apk"}})");
    frame();
    EXPECT_TRUE(messages("app", "onAppAdd").empty());
}

TEST_F(HostAnswersTest, TimeFilesAndWifiAnswers) {
    // A wallpapers folder with no pictures: no service to name.
    linux::SystemSettings settings;
    settings.wallpapers = dataDir_ + "/no-pictures";
    startHost(settings);
    using namespace std::chrono;
    const long long before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::string time = request(R"({"module":"time","method":"getTime"})");
    ASSERT_EQ(time.size(), 13u);
    EXPECT_NEAR(std::stoll(time), before, 5000);
    // A minute of host time crosses one minute boundary.
    advance(60.1);
    EXPECT_EQ(messages("time", "gtm").size(), 1u);

    EXPECT_EQ(request(R"({"module":"common","method":"getFilesDir"})"), dataDir_);
    EXPECT_EQ(request(R"({"module":"common","method":"getCacheDir"})"), dataDir_ + "/cache");
    EXPECT_EQ(request(R"({"module":"common","method":"getChannel"})"), "linux");
    EXPECT_EQ(request(R"({"module":"common","method":"getHotWallpaperUrl"})"), "");
    EXPECT_EQ(request(R"({"module":"nothing","method":"here"})"), "");
    EXPECT_EQ(request("not json"), "");

    // No NetworkManager to ask: Wi-Fi is off, with no networks; the status
    // bar shows this machine's own wired link when it has one.
    request(R"({"module":"wifi","method":"openWifi"})");
    EXPECT_EQ(request(R"({"module":"wifi","method":"getWifiStatus"})"), "1");
    const std::string title = linux::NetLinks::anyUpWithRoute() ? "Status_ETHERNET" : "Status_OFF";
    EXPECT_TRUE(waitFor([&] { return request(R"({"module":"wifi","method":"getWifiTitle"})") == title; }));
    EXPECT_EQ(request(R"({"module":"wifi","method":"getAccessPoints"})"), R"({"data":{"list":[]}})");
    EXPECT_TRUE(waitFor([&] { return request(R"({"module":"wifi","method":"getWifiAvailability"})") == "noService"; }));
}

TEST_F(HostAnswersTest, TheSettingsFileNamesTheMainButtonsApps) {
    const std::string path = root() + "/config/lumo-launcher/system-host.json";
    ASSERT_EQ(linux::SystemSettings::defaultPath(), path);
    writeFile(path, R"({"liveTv":"org.example.Tv.desktop","market":"org.example.Shop.desktop",)"
                    R"("channel":7,"wallpaperService":"http://127.0.0.1:9/hot.json"})");
    linux::SystemSettings settings = linux::SystemSettings::read(path);
    EXPECT_EQ(settings.liveTv, "org.example.Tv.desktop");
    EXPECT_EQ(settings.video, "");
    EXPECT_EQ(settings.channel, "linux");  // not a text: the default stays

    writeEntry(systemApps(), "org.example.Shop", "Name=Shop\nExec=/bin/true\n");
    startHost(settings);
    // The live-TV list the launcher reads first names the entry; there is
    // no video list, so the launcher's own applies.
    ASSERT_NE(host_->preferredListsDir(), "");
    EXPECT_EQ(readFile(host_->preferredListsDir() + "/tvList.txt"), "org.example.Tv.desktop");
    EXPECT_FALSE(fs::exists(host_->preferredListsDir() + "/moveList.txt"));
    // The market button's app is listed under the market's package name.
    const auto list = appList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pkgName, "com.lumo.market");
    EXPECT_EQ(list[0].className, "org.example.Shop.desktop");
    EXPECT_EQ(request(R"({"module":"common","method":"getHotWallpaperUrl"})"), "http://127.0.0.1:9/hot.json");

    // Not JSON: every setting keeps its default.
    writeFile(path, "{liveTv");
    EXPECT_EQ(linux::SystemSettings::read(path).liveTv, "");
    EXPECT_EQ(linux::SystemSettings::read(root() + "/none.json").channel, "linux");
}

TEST_F(HostAnswersTest, ALinkPlacedAtTheAutostartTemporaryIsNotWrittenThrough) {
    startHost();
    const std::string path = root() + "/config/autostart/lumo-launcher.desktop";
    const std::string victim = root() + "/victim.txt";
    fs::create_directories(fs::path(path).parent_path());
    writeFile(victim, "keep me");
    fs::create_symlink(victim, path + ".part");
    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":true}})");
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "keep me");
    EXPECT_FALSE(fs::is_symlink(path)) << "the entry's name became the planted link";
}

// Installed apps: the list, opening (with a real program started), removing.
#include <cstdlib>

#include "host/desktop/ProcessSpawner.h"
#include "tests/host_desktop/BoxFixture.h"

using AppsTest = BoxFixture;
using desktop::ProcessSpawner;

// The first app fills its members and the second gives a package name alone, so the reply shows
// both the stored values and the defaults: empty text and zero.
TEST_F(AppsTest, AppListCarriesEveryMemberWithDefaultsForMissingOnes) {
    openBox(R"({"apps": [
        {"pkgName": "com.lumo.tv", "className": "com.lumo.tv.Main", "label": "Live", "iconPath": "icons/tv.png",
         "type": 2, "verName": "1.2", "verCode": 12, "exec": "true"},
        {"pkgName": "com.bare"}
    ]})");
    rapidjson::Document reply;
    reply.Parse(request(R"({"module":"app","method":"getAppList"})").c_str());
    ASSERT_TRUE(reply.IsObject());
    const auto& list = reply["data"]["list"];
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_STREQ(list[0]["className"].GetString(), "com.lumo.tv.Main");
    EXPECT_STREQ(list[0]["label"].GetString(), "Live");
    // The state holds a relative icon path; the reply gives it joined to the box's folder.
    EXPECT_EQ(std::string(list[0]["iconPath"].GetString()), dir_ + "/icons/tv.png");
    EXPECT_EQ(list[0]["type"].GetInt(), 2);
    EXPECT_STREQ(list[0]["verName"].GetString(), "1.2");
    EXPECT_EQ(list[0]["verCode"].GetInt(), 12);
    EXPECT_FALSE(list[0].HasMember("exec")) << "the command line stays inside the box";
    EXPECT_STREQ(list[1]["pkgName"].GetString(), "com.bare");
    EXPECT_STREQ(list[1]["label"].GetString(), "");
    EXPECT_EQ(list[1]["type"].GetInt(), 0);
    EXPECT_EQ(list[1]["verCode"].GetInt(), 0);
}

TEST_F(AppsTest, IsPackageInstalled) {
    openBox(R"({"apps": [{"pkgName": "com.a"}]})");
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"), "true");
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.b"}})"), "false");
    // An empty package name is answered like an unknown one, with false.
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":""}})"), "false");
}

TEST_F(AppsTest, DeleteRemovesTheAppSendsTheRecordAndIsRemembered) {
    openBox(R"({"apps": [{"pkgName": "com.a", "label": "A", "type": 1}, {"pkgName": "com.b"}]})");
    request(R"({"module":"common","method":"deleteApp","data":{"pkgName":"com.a"}})");
    request(R"({"module":"common","method":"deleteApp","data":{"pkgName":"com.missing"}})");
    // Checked before settle, which delivers the queued messages; afterwards exactly one must have
    // arrived for the two requests.
    EXPECT_TRUE(sent_.empty()) << "messages wait for the UI thread";
    settle();
    auto deleted = messages("app", "onAppDelete");
    ASSERT_EQ(deleted.size(), 1u) << "an app that is not installed sends nothing";
    // The message carries the label and type as well as the name, although the app is already gone
    // from the list, so the record has to be kept until the message is built.
    EXPECT_STREQ((*deleted[0])["data"]["pkgName"].GetString(), "com.a");
    EXPECT_STREQ((*deleted[0])["data"]["label"].GetString(), "A");
    EXPECT_EQ((*deleted[0])["data"]["type"].GetInt(), 1);
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"), "false");
    // The answers after reopening show that the removal was saved and that the other app was left
    // alone.
    reopen();
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"), "false");
    EXPECT_EQ(request(R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.b"}})"), "true");
}

TEST_F(AppsTest, OpenAppRecordsTheLaunchAndStartsItsProgramWithoutAShell) {
    const std::string marker = dir_ + "/opened it; rm -rf x";
    // The marker's name has a space and shell syntax: only an argv split
    // without a shell creates exactly that file.
    openBox(R"({"clock": 1000000000000, "apps": [{"pkgName": "com.a", "exec": "touch ')" + marker +
            R"('"}, {"pkgName": "com.quiet"}]})");
    // Three requests cover an app with a command line, one without, and one that is not installed;
    // the first two leave a launch record.
    request(R"({"module":"app","method":"openApp","data":{"pkgName":"com.a","className":"com.a.Main"}})");
    request(R"({"module":"app","method":"openApp","data":{"pkgName":"com.quiet","className":""}})");
    request(R"({"module":"app","method":"openApp","data":{"pkgName":"com.none","className":""}})");
    const auto& launches = box_->apps().launches();
    ASSERT_EQ(launches.size(), 2u) << "an app that is not installed is not launched";
    EXPECT_EQ(launches[0].className, "com.a.Main");
    // The launch time is the clock value set in the state above, so it can be compared exactly.
    EXPECT_EQ(launches[0].timeMs, 1000000000000);
    // An assertion, not an expectation, because waitFor below needs the pid of a started program.
    ASSERT_GT(launches[0].pid, 0);
    EXPECT_EQ(launches[1].pid, -1) << "an app without a command line starts nothing";
    // Waiting for exit status 0 also makes sure that touch has finished before the marker is
    // looked for.
    EXPECT_EQ(box_->apps().spawner().waitFor(launches[0].pid), 0);
    EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST_F(AppsTest, AProgramThatCannotStartIsNoLaunchFailure) {
    // qemu's user-mode emulation runs posix_spawn's vfork as a fork, so an
    // exec that fails is not seen by the parent: a real box sees it.
    if (std::getenv("LUMO_EMULATED")) GTEST_SKIP() << "exec failures do not reach the parent under qemu-user";
    // Two ways to fail: the first command names a program that does not exist, the second has an
    // open quote and cannot be split into words. Both launches are still recorded, with -1 as the
    // pid.
    openBox(R"({"apps": [{"pkgName": "com.a", "exec": "/nonexistent/program --x"},
                         {"pkgName": "com.b", "exec": "echo 'open quote"}]})");
    request(R"({"module":"app","method":"openApp","data":{"pkgName":"com.a","className":""}})");
    request(R"({"module":"app","method":"openApp","data":{"pkgName":"com.b","className":""}})");
    ASSERT_EQ(box_->apps().launches().size(), 2u);
    EXPECT_EQ(box_->apps().launches()[0].pid, -1);
    EXPECT_EQ(box_->apps().launches()[1].pid, -1);
}

TEST(CommandLineTest, SplitsWordsWithQuotesAndEscapes) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* text;
        Words words;
    };
    // Runs of spaces separate words once, and blank text gives no words. A backslash escapes
    // outside quotes and before a double quote inside double quotes, but stays an ordinary
    // character between single quotes. The pair '' makes an empty word. Shell syntax such as $(
    // and ; passes through as plain text.
    const Case cases[] = {
        {"player --full  screen", {"player", "--full", "screen"}},
        {"  ", {}},
        {"play 'a b' \"c d\"", {"play", "a b", "c d"}},
        {R"(say "it's \"x\"")", {"say", R"(it's "x")"}},
        {R"(a\ b 'c\d')", {"a b", R"(c\d)"}},
        {"x '' y", {"x", "", "y"}},
        {"run $(rm -rf /) ; ls", {"run", "$(rm", "-rf", "/)", ";", "ls"}},
    };
    for (const Case& c : cases) {
        auto words = ProcessSpawner::splitCommandLine(c.text);
        // Stops here if the split gave no value, since the next line dereferences it.
        ASSERT_TRUE(words) << c.text;
        EXPECT_EQ(*words, c.words) << c.text;
    }
    // An unclosed quote gives no value at all, which differs from the empty list that blank text
    // gives.
    EXPECT_FALSE(ProcessSpawner::splitCommandLine("echo 'open"));
    EXPECT_FALSE(ProcessSpawner::splitCommandLine("echo \"open"));
}

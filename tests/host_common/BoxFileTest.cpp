// The box file: members and their defaults, and the errors a person gets
// for a file the box cannot use.

#include <gtest/gtest.h>

#include "host/common/BoxFileError.h"
#include "host/common/BoxFileReader.h"

using desktop::BoxFileError;
using desktop::BoxFileReader;

// Gives JSON texts to the box file reader and checks both outcomes: a filled config, or a
// BoxFileError whose message leads a person to the mistake. The path passed along with a text
// serves as the base for relative paths and as the name in messages. Time texts are tested apart,
// through a parser that returns an empty result for a refused text instead of throwing.
TEST(BoxFileReaderTest, ReadsMembersAndAnchorsRelativePathsAtTheFile) {
    auto config = BoxFileReader::readText(R"({
        "channel": "shop", "bootStart": true, "wallpaperService": "http://127.0.0.1:9/hot",
        "wallpapers": "pictures/hot",
        "apps": [{"pkgName": "com.a", "iconPath": "icons/a.png", "type": 3}],
        "downloads": [{"url": "http://apps.lumo.example/tv.apk", "source": "pkgs/tv.apk",
                       "app": {"pkgName": "com.tv"}}],
        "wifi": {"enabled": false, "networks": [{"ssid": "Home", "security": 2, "connected": true}]},
        "update": {"versionCode": 7, "updateUrl": "http://u/x.apk"}
    })",
                                          "/srv/box/box.json");
    EXPECT_EQ(config.channel, "shop");
    EXPECT_EQ(config.wallpaperService, "http://127.0.0.1:9/hot");
    // Joined to the folder of the box file, not to the working directory, while the service
    // address above stays as written.
    EXPECT_EQ(config.wallpapersDir, "/srv/box/pictures/hot");
    EXPECT_TRUE(config.bootStart);
    EXPECT_FALSE(config.wifiEnabled);
    // Fatal, so that the indexing below never reads an empty list.
    ASSERT_EQ(config.apps.size(), 1u);
    EXPECT_EQ(config.apps[0].iconPath, "/srv/box/icons/a.png");
    EXPECT_EQ(config.apps[0].type, 3);
    // A download source becomes a file URL, unlike the plain path of an icon.
    EXPECT_EQ(config.downloads[0].source, "file:///srv/box/pkgs/tv.apk");
    EXPECT_EQ(config.downloads[0].app.pkgName, "com.tv");
    ASSERT_EQ(config.networks.size(), 1u);
    // The text sets only "connected"; the reader derives "saved" from it.
    EXPECT_TRUE(config.networks[0].saved) << "a connected network is a saved one";
    ASSERT_TRUE(config.update);
    EXPECT_EQ(config.update->versionCode, 7);
}

TEST(BoxFileReaderTest, MissingMembersKeepTheRecordDefaults) {
    auto config = BoxFileReader::readText(R"({"apps": [{"pkgName": "com.a"}]})", "/x/box.json");
    // Uses at() so that an empty list throws and fails the test instead of reading out of bounds.
    const auto& app = config.apps.at(0);
    EXPECT_EQ(app.label, "");
    EXPECT_EQ(app.className, "");
    EXPECT_EQ(app.type, 0);
    EXPECT_EQ(app.verCode, 0);
    EXPECT_EQ(app.exec, "");
    EXPECT_FALSE(config.clockMs);
    // The one default here that is on: a file that says nothing about Wi-Fi leaves it enabled.
    EXPECT_TRUE(config.wifiEnabled);
    EXPECT_FALSE(config.update);
}

// `levels` arrays inside each other around one number.
std::string nested(size_t levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }

TEST(BoxFileReaderTest, UnusableFilesGiveErrorsNamingFileAndPlace) {
    struct Case {
        std::string text;
        const char* expected;  // a part of the message
    };
    const Case cases[] = {
        {"{\n  \"apps\": [\n    {\"pkgName\": \"a\"\n  ]\n}", "box.json: line 4, column 3"},
        {"", "box.json: line 1, column 1"},
        {"[1, 2]", "box.json: the document: expected an object"},
        {R"({"apps": {"pkgName": "a"}})", "box.json: apps: expected an array"},
        {R"({"apps": [{"pkgName": "a"}, {"verCode": "12"}]})", "box.json: apps[1].verCode: expected a whole number"},
        {R"({"apps": [7]})", "box.json: apps[0]: expected an object"},
        {R"({"wifi": {"networks": [{"ssid": "a", "level": 9}]}})", "wifi.networks[0].level"},
        {R"({"wifi": {"networks": [{"ssid": "a"}, {"ssid": "a"}]}})", "\"a\" is listed twice"},
        {R"({"downloads": [{"app": {}}]})", "downloads[0].url: a download needs its address"},
        {R"({"clock": "yesterday"})", "box.json: clock: expected an ISO 8601 UTC time"},
        {R"({"clock": -5})", "box.json: clock"},
        {R"({"update": {"seconds": 1e9}})", "update.seconds"},
        // Deep nesting is refused, never walked into (a million levels used
        // to overflow the stack in the parser).
        {nested(1000000), "box.json: nested more than"},
        {"{\"apps\": [{\"label\": " + nested(100) + "}]}", "box.json: nested more than"},
    };
    for (const Case& c : cases) {
        try {
            BoxFileReader::readText(c.text, "/etc/box.json");
            // Not fatal, so the remaining cases still run. The text is shortened because one case
            // is two million characters long.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const BoxFileError& e) {
            // Looks for a part of the message only, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected to contain: " << c.expected;
        }
    }
}

TEST(BoxFileReaderTest, AMissingFileIsAnErrorNamingIt) {
    try {
        BoxFileReader::readFile("/nonexistent/box.json");
        FAIL() << "a missing file was accepted";
    } catch (const BoxFileError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/box.json"), std::string::npos) << e.what();
    }
}

TEST(BoxFileReaderTest, ClockTexts) {
    struct Case {
        const char* text;
        long long ms;  // -1: refused
    };
    // Missing seconds count as 0, and ".250" adds 250 ms. An offset of +00:00 equals Z, but +08:00
    // is refused rather than converted. Month 13, a space in place of the T with no zone, and a
    // point without digits are refused too.
    const Case cases[] = {
        {"2024-05-01T08:30:00Z", 1714552200000LL},
        {"2024-05-01T08:30:00.250Z", 1714552200250LL},
        {"2024-05-01T08:30Z", 1714552200000LL},
        {"2024-05-01T08:30:00+00:00", 1714552200000LL},
        {"1970-01-01T00:00:00Z", 0},
        {"2024-05-01T08:30:00+08:00", -1},
        {"2024-13-01T08:30:00Z", -1},
        {"2024-05-01 08:30:00", -1},
        {"2024-05-01T08:30:00.Z", -1},
    };
    for (const Case& c : cases) {
        auto ms = BoxFileReader::parseIsoUtc(c.text);
        if (c.ms < 0) {
            // Tests whether there is a result, not its value: the 1970 case gives a valid 0, which
            // must not be taken for a refusal.
            EXPECT_FALSE(ms) << c.text;
        } else {
            // Fatal, because the next line reads the value and an empty result has none.
            ASSERT_TRUE(ms) << c.text;
            EXPECT_EQ(*ms, c.ms) << c.text;
        }
    }
}

/*
 * Checks the rules by which the platform turns raw host replies and small text files into values,
 * plus a few helpers that need no host. Most tests are tables: each row scripts a reply on a
 * FakeHostChannel and compares the converted result. The preferred lists come from files in the
 * scratch directory and are cached in the platform instance, so the order of writes and reads
 * matters there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TextRenderer.h"
#include "tests/classes_data/BridgeTest.h"
#include "tests/support/EventCapture.h"
#include "tests/support/FakeHostChannel.h"

namespace {

using ReplyRulesTest = BridgeTest;

}  // namespace

// Cutting to ten digits turns milliseconds into seconds while the seconds have ten digits:
// 1430435678123 becomes 1430435678. Only an empty reply takes the fallback; "abc" gives 0. The
// largest result, 9999999999, doesn't fit 32 bits.
TEST_F(ReplyRulesTest, TimeIsTheFirstTenDigitsOrTheFallback) {
    const struct {
        const char* reply;
        int64_t seconds;
    } cases[] = {
        {"1430435678123", 1430435678},  // milliseconds
        {"1430435678", 1430435678},
        {"", 1430435678},  // no clock on the host
        {"12", 12},
        {"abc", 0},
        {"99999999999999999999", 9999999999},
        {"-1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        FakeHostChannel host;
        host.reply("time", "getTime", c.reply);
        EXPECT_EQ(platform()->getAndroidTime(), c.seconds);
    }
}

// The reply is compared as a whole, so a capital letter or a trailing space already means false,
// and so does no reply.
TEST_F(ReplyRulesTest, BooleanQuestionsAreTrueOnlyForExactlyTrue) {
    const struct {
        const char* reply;
        bool expected;
    } cases[] = {{"true", true}, {"True", false}, {"true ", false}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        FakeHostChannel host;
        host.reply("app", "isPackageInstalled", c.reply);
        host.reply("common", "getBootStart", c.reply);
        EXPECT_EQ(platform()->isPackageInstalled("com.a"), c.expected);
        EXPECT_EQ(platform()->getBootStart(), c.expected);
    }
}

// Digits are read up to the first other character, and none at all gives 0. 99999999999 exceeds
// the int range and is limited to INT32_MAX instead of wrapping.
TEST_F(ReplyRulesTest, WifiStatusIsTheLeadingInteger) {
    const struct {
        const char* reply;
        int status;
    } cases[] = {{"3", 3}, {"12abc", 12}, {"", 0}, {"on", 0}, {"-2", -2}, {"99999999999", INT32_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        FakeHostChannel host;
        host.reply("wifi", "getWifiStatus", c.reply);
        EXPECT_EQ(platform()->getWifiStatus(), c.status);
    }
}

TEST_F(ReplyRulesTest, TextRepliesAreReturnedAsTheyAre) {
    FakeHostChannel host;
    host.reply("common", "getFilesDir", "/data/files");
    host.reply("common", "getCacheDir", "/data/cache");
    host.reply("wifi", "getWifiTitle", "家里的网络");
    host.reply("common", "getChannel", "ch-7");
    host.reply("common", "getHotWallpaperUrl", "http://w/hot?x=1");
    EXPECT_EQ(platform()->getFilesDir(), "/data/files");
    EXPECT_EQ(platform()->getCacheDir(), "/data/cache");
    EXPECT_EQ(platform()->getWifiTitle(), "家里的网络");
    EXPECT_EQ(platform()->getChannel(), "ch-7");
    EXPECT_EQ(platform()->getHotWallpaperUrl(), "http://w/hot?x=1");
}

TEST_F(ReplyRulesTest, SplitNeverYieldsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    const struct {
        const char* text;
        const char* separator;
        Pieces pieces;
    } cases[] = {
        {"a,,b,", ",", {"a", "b"}},
        {",a,b", ",", {"a", "b"}},
        {"one\r\ntwo", "\r\n", {"one", "two"}},
        {"one\r\n\r\ntwo\r\n", "\r\n", {"one", "two"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"abc", ",", {"abc"}},
        {"a::b", "::", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // "a,,b," breaks into a, nothing, b, nothing, and only a and b are kept. A separator of
        // several characters matches as a unit, and an empty one returns the text in one piece.
        EXPECT_EQ(PlatformInterface::stringSplit(c.text, c.separator), c.pieces);
    }
}

TEST_F(ReplyRulesTest, PreferredListsAreReadOnceFoundThenCached) {
    EXPECT_TRUE(platform()->getTvList().empty());  // missing: read again next time
    writeScratch("tvList.txt", "com.tv.a,com.tv.b,,com.tv.c");
    writeScratch("moveList.txt", "com.video.a");
    EXPECT_EQ(platform()->getTvList(), (std::vector<std::string>{"com.tv.a", "com.tv.b", "com.tv.c"}));
    EXPECT_EQ(platform()->getMoveList(), std::vector<std::string>{"com.video.a"});

    // The filled cache wins over the changed file, so the three old names are still returned.
    writeScratch("tvList.txt", "com.other");
    EXPECT_EQ(platform()->getTvList().size(), 3u);

    // An empty file leaves the cache empty, so it is read again later.
    writeScratch("moveList.txt", "");
    // The earlier read filled the list's cache, so a new instance is needed for the empty file to
    // be read at all.
    PlatformInterface::destroyInstance();
    EXPECT_TRUE(platform()->getMoveList().empty());
    writeScratch("moveList.txt", "com.video.b");
    // Same instance as the empty read above: an empty result doesn't count as cached.
    EXPECT_EQ(platform()->getMoveList(), std::vector<std::string>{"com.video.b"});
}

TEST_F(ReplyRulesTest, EllipsisCutUsesCountTimesFontSize) {
    // The core's text renderer gives each Latin character half the font size.
    std::string fits = platform()->subStringWithEllipsis("abcd", 2, 20);  // 40 wide: 4 chars
    EXPECT_EQ(fits, "abcd");
    // The limit is 2 * 20 = 40 units. At 10 units a character, "abcd" fits exactly, while these
    // eight take 80 and must be cut.
    std::string cut = platform()->subStringWithEllipsis("abcdefgh", 2, 20);
    EXPECT_NE(cut, "abcdefgh");
    // The expected text comes from the renderer itself, so the test fixes the font and the width
    // of 40 but not the shape of the cut.
    EXPECT_EQ(cut, engine::TextRenderer::current().cutWithEllipsis("abcdefgh", "Arial", 20, 40));
    EXPECT_EQ(platform()->subStringWithEllipsis(nullptr, 2, 20), "");
}

TEST_F(ReplyRulesTest, ScreenFitAndGate) {
    engine::Director* director = engine::Director::getInstance();
    // The design width stays 1920, so the height becomes 800 * 1920 / 1280 = 1200. The offset is
    // half of what exceeds 1080, here 60.
    director->setFrameSize({1280, 800});  // 16:10, so 1200 design units high
    platform()->screenShowByExactFit();
    EXPECT_EQ(director->getDesignResolutionSize().width, 1920);
    EXPECT_FLOAT_EQ(platform()->getScreenHeightOffsetY(), (1200.f - 1080.f) / 2);

    EXPECT_TRUE(platform()->getRemoteController());
    platform()->setRemoteController(false);
    EXPECT_FALSE(platform()->getRemoteController());
}

TEST_F(ReplyRulesTest, EnterForegroundAnnouncesItself) {
    // The capture must exist before the call, or the event would pass unheard. The event carries
    // no data, so listeners get a null pointer.
    EventCapture foreground("android.enter.foreground");
    platform()->enterForeground();
    ASSERT_EQ(foreground.count(), 1);
    EXPECT_EQ(foreground.userData[0], nullptr);
}

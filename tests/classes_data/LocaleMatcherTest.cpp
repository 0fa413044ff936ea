/*
 * Checks how a locale tag from the host is turned into a text table, a 12- or 24-hour clock and
 * the place of the day mark, and how a UTC offset reply is parsed. The functions are static and
 * called directly, so no fixture is needed. Unusable input gets the default table, or no offset at
 * all.
 */
#include "Classes/Data/LocaleMatcher.h"

#include <gtest/gtest.h>

#include "Classes/Data/ViewerLocale.h"

namespace {

// Table and clock are separate answers: "zh-Hans-HK" takes the zh-CN table by its script but the
// 12-hour clock by its region.
struct TagCase {
    const char* locale;
    const char* table;
    bool twelveHour;
};

// What a host may answer, and the table and clock it gets.
const TagCase kTags[] = {
    {"zh-CN", "zh-CN", false},
    {"zh", "zh-CN", false},
    {"zh-Hans", "zh-CN", false},
    {"zh-SG", "zh-CN", false},
    {"zh-Hans-HK", "zh-CN", true},
    {"zh-Hant", "zh-TW", true},
    {"zh-TW", "zh-TW", true},
    {"zh-HK", "zh-TW", true},
    {"zh-MO", "zh-TW", true},
    {"zh-Hant-TW", "zh-TW", true},
    {"ZH_tw", "zh-TW", true},
    {"en", "en", true},
    {"en-US", "en", true},
    {"en-GB", "en", false},
    {"en-IN", "en", true},
    {"de", "de", false},
    {"de-DE", "de", false},
    {"de-AT", "de", false},
    {"fr-CA", "fr", false},
    {"es-419", "es", false},
    {"es-US", "es", true},
    {"it-IT", "it", false},
    {"pt", "pt-BR", false},
    {"pt-PT", "pt-BR", false},
    {"pt-BR", "pt-BR", false},
    {"ru-RU", "ru", false},
    {"ja-JP", "ja", false},
    {"ko", "ko", true},
    {"ko-KR", "ko", true},
    {"nl-NL", "en", false},
    {"ar-EG", "en", true},
    {"sv", "en", false},
    {"de-DE-u-co-phonebk", "de", false},
    // POSIX names as a system host may pass them on.
    {"de_DE.UTF-8", "de", false},
    {"en_US.UTF-8", "en", true},
    {"sr_RS@latin", "en", false},
    {"C", "en", true},
    {"POSIX", "en", true},
    {"C.UTF-8", "en", true},
    // No tag at all: the default table.
    {"", "zh-CN", false},
    {"   ", "zh-CN", false},
    {"und", "zh-CN", false},
    {"x", "zh-CN", false},
    {"1234", "zh-CN", false},
    {"en--US", "zh-CN", false},
    {"{\"locale\":1}", "zh-CN", false},
    {"en-US-toolongsubtag", "zh-CN", false},
};

// A language without a table falls back to English but keeps its own clock: "nl-NL" gives 24 hours
// and "ar-EG" 12. Case and underscores do not matter, as "ZH_tw" shows.
TEST(LocaleMatcherTest, EveryTagGetsItsTableAndClock) {
    for (const TagCase& c : kTags) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LocaleMatcher::tableCodeFor(c.locale), c.table);
        EXPECT_EQ(LocaleMatcher::usesTwelveHourClock(c.locale), c.twelveHour);
    }
}

// The empty tag gives false, although the same tag gets the zh-CN table.
TEST(LocaleMatcherTest, TheMarkStandsBeforeTheTimeInKoreanAndChinese) {
    EXPECT_TRUE(LocaleMatcher::markBeforeTime("ko-KR"));
    EXPECT_TRUE(LocaleMatcher::markBeforeTime("zh-TW"));
    EXPECT_FALSE(LocaleMatcher::markBeforeTime("en-US"));
    EXPECT_FALSE(LocaleMatcher::markBeforeTime(""));
}

// The limit is inclusive: 18 * 3600 = 64800 passes in both directions and 64801 does not. The
// whole reply must be a number, so a trailing space or an exponent gives nullopt, as does a value
// too large for 64 bits.
TEST(ViewerLocaleTest, UtcOffsetRepliesAreSecondsWithinEighteenHours) {
    const struct {
        const char* reply;
        std::optional<int64_t> seconds;
    } kCases[] = {
        {"-18000", -18000},    {"3600", 3600},          {"+32400", 32400},   {"0", 0},
        {"64800", 64800},      {"-64800", -64800},      {"", std::nullopt},  {"64801", std::nullopt},
        {"1e3", std::nullopt}, {"3600 ", std::nullopt}, {"-", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"UTC", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(ViewerLocale::parseUtcOffset(c.reply), c.seconds);
    }
}

}  // namespace

/*
 * Checks the conversions between UTF-8 and UTF-16 against literal pairs, both ways for well-formed
 * text but one way for malformed text, since a replacement character does not lead back to its
 * input.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/jni/Utf16.h"

// U+1F4FA less 0x10000 is 0xF4FA; its upper bits 0x3D give D83D and its low ten bits 0xFA give
// DCFA.
TEST(Utf16Test, ConvertsEveryPlaneBothWays) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL is one byte, not C0 80
        {"电视直播", u"电视直播"},
        {"📺", u"\xD83D\xDCFA"},  // a surrogate pair
        {"Wi-Fi 家 📶!", u"Wi-Fi 家 \xD83D\xDCF6!"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8);
    }
}

// Each byte here that belongs to no valid sequence gets its own U+FFFD, so E7 94 yields two.
TEST(Utf16Test, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } bad8[] = {
        {"\xFF", u"\xFFFD"},
        {"a\x80z", u"a\xFFFDz"},
        {"\xE7\x94", u"\xFFFD\xFFFD"},                      // cut short
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                      // overlong "/"
        {"\xED\xA0\xBD", u"\xFFFD\xFFFD\xFFFD"},            // an encoded surrogate (modified UTF-8)
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
    };
    for (const auto& c : bad8) {
        EXPECT_EQ(Utf16::fromUtf8(c.utf8), c.utf16);
    }
    // EF BF BD is U+FFFD in UTF-8. The unit after a lone surrogate must not be swallowed: D83D
    // then "a" keeps the "a".
    const struct {
        std::u16string utf16;
        std::string utf8;
    } bad16[] = {
        {u"\xD83D", "\xEF\xBF\xBD"},  // lone high surrogate at the end
        {u"\xDCFA"
         u"a",
         "\xEF\xBF\xBD"
         "a"},  // lone low surrogate
        {u"\xD83D"
         u"a",
         "\xEF\xBF\xBD"
         "a"},
    };
    for (const auto& c : bad16) {
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8);
    }
}

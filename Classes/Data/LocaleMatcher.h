#pragma once
// LocaleMatcher: which language table and clock style a viewer's locale
// gets. The host names the locale as a BCP 47 tag ("en-US", "zh-Hant-TW");
// a POSIX locale name passed on as it stands ("de_DE.UTF-8", "C") is read
// too.
//
// Table: the exact table code when there is one (case-insensitive), else
// by language with its script and region:
//   zh-Hant, zh-TW, zh-HK, zh-MO (any zh with those) -> zh-TW
//   zh, zh-Hans, zh-CN, zh-SG, other zh              -> zh-CN
//   pt, pt-PT, pt-BR ...                             -> pt-BR
//   en-GB, de-AT, fr-CA, ... (a language we have)    -> that language
//   C, POSIX, any language we lack                   -> en
//   "" or text that is not a tag (or "und")          -> zh-CN, the default
//
// Clock: 12-hour with a morning/afternoon mark where the locale's people
// write time so: regions US, CA, AU, NZ, IN, PH, PK, BD, EG, SA, KR, TW,
// HK, MO (French speakers, fr-CA included, keep 24 hours); with no region,
// the languages en and ko and Traditional Chinese (zh-Hant). Everywhere
// else 24-hour. C and POSIX read as en, with its clock. The mark comes before the time in Korean and Chinese
// ("오후 9:05", "下午 9:05"), after it elsewhere ("9:05 PM").

#include <string>

class LocaleMatcher {
public:
    struct Tag {
        std::string language;  // lower case, "" when the text is not a tag
        std::string script;    // title case ("Hant"), or ""
        std::string region;    // upper case ("TW", "419"), or ""
    };

    // The table code of a locale, one of LanguageManager::tableCodes().
    static std::string tableCodeFor(const std::string& locale);
    // True where the locale's people read a 12-hour clock.
    static bool usesTwelveHourClock(const std::string& locale);
    // True where the morning/afternoon mark stands before the time.
    static bool markBeforeTime(const std::string& locale);

    // The tag's parts; an empty language when the text is no tag. POSIX
    // names lose their ".charset" and "@modifier"; "C" and "POSIX" read as en.
    static Tag parse(const std::string& locale);
};

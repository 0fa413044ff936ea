/*
 * Reduces a locale name to language, script and region with parse(), then answers the table and
 * clock questions from those parts. Each public question parses the text afresh and no state is
 * kept. Text that is no tag comes back as an empty Tag, so callers test the language before
 * trusting the rest.
 */
#include "Classes/Data/LocaleMatcher.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Classes/Data/LanguageManager.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// False for an empty string. The cast matters because the ctype tests are undefined for negative
// char values, which UTF-8 bytes can give.
bool allOf(const std::string& s, int (*test)(int)) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// Keeps empty parts: "en-" gives "en" and "", and empty text gives one empty part. So parts[0]
// exists for parse(), which can reject stray hyphens.
std::vector<std::string> subtags(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find('-', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool contains(std::initializer_list<const char*> list, const std::string& value) {
    return std::any_of(list.begin(), list.end(), [&](const char* item) { return value == item; });
}

}  // namespace

LocaleMatcher::Tag LocaleMatcher::parse(const std::string& locale) {
    std::string text = locale;
    // Surrounding white space, as a host reply or an environment may carry.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    // POSIX names: language[_territory][.codeset][@modifier].
    text = text.substr(0, text.find_first_of(".@"));
    // Must follow the cut above, so that "C.UTF-8" matches too, and precede the language check,
    // which refuses a single letter.
    if (text == "C" || text == "POSIX") return {"en", "", ""};
    std::replace(text.begin(), text.end(), '_', '-');
    if (text.empty() || text.size() > 64) return {};

    const std::vector<std::string> parts = subtags(text);
    Tag tag;
    // Language: 2 or 3 letters ("und" is the undetermined language).
    if (parts[0].size() < 2 || parts[0].size() > 3 || !allOf(parts[0], std::isalpha)) return {};
    tag.language = lower(parts[0]);
    if (tag.language == "und") return {};
    size_t i = 1;
    // Extended language subtags (zh-yue) are skipped.
    while (i < parts.size() && parts[i].size() == 3 && allOf(parts[i], std::isalpha)) ++i;
    // Script and region are optional but ordered, told apart by length and kind: "zh_hant_tw"
    // gives zh, Hant, TW, while "zh-TW" skips this step and leaves the script empty.
    if (i < parts.size() && parts[i].size() == 4 && allOf(parts[i], std::isalpha)) {
        tag.script = lower(parts[i]);
        tag.script[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag.script[0])));
        ++i;
    }
    if (i < parts.size() && ((parts[i].size() == 2 && allOf(parts[i], std::isalpha)) ||
                             (parts[i].size() == 3 && allOf(parts[i], std::isdigit)))) {
        tag.region = upper(parts[i]);
        ++i;
    }
    // The rest (variants, extensions, private use) must still be subtags.
    for (; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i].size() > 8 || !allOf(parts[i], std::isalnum)) return {};
    }
    return tag;
}

std::string LocaleMatcher::tableCodeFor(const std::string& locale) {
    const Tag tag = parse(locale);
    if (tag.language.empty()) return LanguageManager::kDefaultLanguage;
    if (tag.language == "zh") {
        // A written script outranks the region: "zh-Hans-HK" gets zh-CN, and "zh-HK" gets zh-TW.
        const bool traditional =
            tag.script == "Hant" || (tag.script.empty() && contains({"TW", "HK", "MO"}, tag.region));
        return traditional ? "zh-TW" : "zh-CN";
    }
    if (tag.language == "pt") return "pt-BR";
    // Compares whole codes with the bare language, so "de-AT" finds "de". Codes with a region,
    // such as "pt-BR", cannot match here, which is why zh and pt are settled above.
    for (const std::string& code : LanguageManager::tableCodes()) {
        if (lower(code) == tag.language) return code;
    }
    return "en";
}

bool LocaleMatcher::usesTwelveHourClock(const std::string& locale) {
    const Tag tag = parse(locale);
    if (tag.language.empty() || tag.language == "fr") return false;
    // A region decides alone: "en-GB" gives false although plain "en" gives true. French has to be
    // ruled out earlier, or "fr-CA" would match CA.
    if (!tag.region.empty()) {
        return contains({"US", "CA", "AU", "NZ", "IN", "PH", "PK", "BD", "EG", "SA", "KR", "TW", "HK", "MO"},
                        tag.region);
    }
    return tag.language == "en" || tag.language == "ko" || (tag.language == "zh" && tag.script == "Hant");
}

bool LocaleMatcher::markBeforeTime(const std::string& locale) {
    const std::string language = parse(locale).language;
    return language == "ko" || language == "zh" || language == "ja";
}

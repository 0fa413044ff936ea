/*
 * Turns environment variables and small system files into a language tag, a time zone offset and
 * display names. Nothing is kept here between calls: each one looks at the environment or the file
 * again. A source that is missing or makes no sense is not logged but comes back as an empty
 * string, or as offset 0 for the zone.
 */
#include "host/linux/SystemLocale.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "host/common/TimeZoneRules.h"

namespace linux {

using desktop::TimeZoneRules;

std::string SystemLocale::languageTag() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable with any text decides, even when that text gives no tag: with LC_ALL
        // "x" and LANG "de_DE" the answer is "", not "de-DE".
        if (value && *value) return tagFromPosix(value);
    }
    return "";
}

std::string SystemLocale::tagFromPosix(const std::string& name) {
    // language[_territory][.codeset][@modifier]
    const std::string base = name.substr(0, name.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return "en";
    const size_t underscore = base.find('_');
    const std::string language = base.substr(0, underscore);
    const std::string territory = underscore == std::string::npos ? "" : base.substr(underscore + 1);
    auto letters = [](const std::string& s, size_t min, size_t max) {
        if (s.size() < min || s.size() > max) return false;
        for (char c : s) {
            // The cast matters for bytes above 127: where char is signed they would reach isalpha
            // as negative numbers, which is undefined.
            if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        }
        return true;
    };
    if (!letters(language, 2, 3)) return "";
    std::string tag;
    for (char c : language) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A bare "de" ends here as "de". With an underscore the territory must be two letters, so
    // "de_" and "es_419" give "".
    if (underscore == std::string::npos) return tag;
    if (!letters(territory, 2, 2)) return "";
    tag += '-';
    for (char c : territory) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tag;
}

namespace {
// The first line of a small text file, trimmed; "" when unreadable.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line.size() > 200 ? line.substr(0, 200) : line;
}
}  // namespace

std::string SystemLocale::machineModel(const std::string& dmiPath) { return firstLine(dmiPath); }

std::string SystemLocale::systemName(const std::string& osReleasePath) {
    std::ifstream in(osReleasePath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // Quotes come off only as a matching pair, and the size test keeps a lone quote from being
        // taken for both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value.size() > 200 ? value.substr(0, 200) : value;
    }
    return "";
}

int64_t SystemLocale::utcOffsetAt(int64_t utcSeconds, const std::string& localtimePath) {
    std::optional<TimeZoneRules> zone;
    // Once TZ is set, the localtime file is out of play: with TZ empty, or naming nothing that
    // loads, zone stays unset and the result is 0.
    if (const char* tz = std::getenv("TZ")) {
        std::string value = tz;
        if (!value.empty() && value[0] == ':') value.erase(0, 1);
        if (!value.empty() && value[0] == '/') {
            zone = TimeZoneRules::loadFile(value);
        } else if (!value.empty()) {
            // The text is tried as a zone name first and as a POSIX rule only when that fails, so
            // "EST5EDT", which can be read as either, takes the zone data if it loads.
            zone = TimeZoneRules::loadZone(value);
            if (!zone) zone = TimeZoneRules::fromPosixRule(value);
        }
    } else {
        zone = TimeZoneRules::loadFile(localtimePath);
    }
    return zone ? zone->offsetAt(utcSeconds) : 0;
}

}  // namespace linux

#pragma once
// TimeZoneRules: a time zone of the system's time-zone database, read from
// its TZif file (RFC 8536), answering the UTC offset at any instant.
//
//   auto zone = TimeZoneRules::loadZone("Europe/Berlin");   // /usr/share/zoneinfo/Europe/Berlin
//   if (zone) offset = zone->offsetAt(secondsSince1970);    // 3600 or 7200
//
// Version 2 and later files are read from their 64-bit block; instants past
// the last transition follow the footer's POSIX TZ rule
// ("CET-1CEST,M3.5.0,M10.5.0/3"). A file that is short, inconsistent,
// oversized or names offsets no zone has is refused as a whole (none).
// Zone names are checked before they become paths: letters, digits and
// "/_-+" only, no "." or ".." parts, no leading "/".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class TimeZoneRules {
public:
    static constexpr const char* kZoneInfoDir = "/usr/share/zoneinfo";
    // Larger files are refused unread: the biggest zone is a few kilobytes.
    static constexpr size_t kMaxFileSize = 256 * 1024;

    // The zone of an IANA name ("America/New_York"), from `zoneInfoDir`.
    static std::optional<TimeZoneRules> loadZone(const std::string& name,
                                                 const std::string& zoneInfoDir = kZoneInfoDir);
    // A TZif file by path (/etc/localtime).
    static std::optional<TimeZoneRules> loadFile(const std::string& path);
    // The bytes of a TZif file.
    static std::optional<TimeZoneRules> parse(std::string_view bytes);
    // True for a name that may be looked up under the zone folder.
    static bool isValidZoneName(const std::string& name);

    // A POSIX TZ rule alone ("EST5EDT,M3.2.0,M11.1.0", "<+08>-8"), as the TZ
    // variable or a TZif footer gives it.
    static std::optional<TimeZoneRules> fromPosixRule(std::string_view rule);

    // Seconds east of UTC at the instant (seconds since 1970-01-01 UTC).
    int64_t offsetAt(int64_t utcSeconds) const;

private:
    struct PosixDate {
        char kind = 'M';      // 'J' (1-365, no leap day), 'D' (0-365), 'M' (month.week.day)
        int day = 0;          // J, D: the day; M: the weekday (0 = Sunday)
        int month = 0;        // M only
        int week = 0;         // M only: 1 to 5 (5 = the last)
        int64_t time = 7200;  // seconds after local midnight (may be negative or past a day)
    };
    struct PosixRule {
        int64_t stdOffset = 0;  // seconds east of UTC
        bool hasDst = false;
        int64_t dstOffset = 0;
        PosixDate start, end;
    };
    static std::optional<PosixRule> parsePosix(std::string_view text);
    static int64_t posixOffsetAt(const PosixRule& rule, int64_t utcSeconds);
    static int64_t transitionDay(const PosixDate& date, int64_t year);

    std::vector<int64_t> transitions_;  // ascending
    std::vector<uint8_t> transitionTypes_;
    std::vector<int32_t> typeOffsets_;
    std::optional<PosixRule> footer_;
};

}  // namespace desktop

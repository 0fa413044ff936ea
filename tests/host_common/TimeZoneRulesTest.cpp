#include "host/common/TimeZoneRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using desktop::TimeZoneRules;

namespace {

std::string zoneFile(const std::string& name) {
    std::ifstream in(std::string(TimeZoneRules::kZoneInfoDir) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct OffsetCase {
    const char* zone;
    int64_t utcSeconds;
    int64_t offset;
};

// Instants on both sides of daylight-saving changes, from the table and,
// past its last transition, from the footer's rule.
const OffsetCase kOffsets[] = {
    {"America/New_York", 1741503599, -18000},  // 2025-03-09 06:59:59Z, EST
    {"America/New_York", 1741503600, -14400},  // 07:00Z: 03:00 EDT
    {"America/New_York", 1762063199, -14400},  // 2025-11-02 05:59:59Z
    {"America/New_York", 1762063200, -18000},
    {"America/New_York", 4118054400, -14400},  // 2100-07-01: the footer's rule
    {"America/New_York", 4102444800, -18000},  // 2100-01-01
    {"Europe/Berlin", 1761440399, 7200},       // 2025-10-26 00:59:59Z, CEST
    {"Europe/Berlin", 1761440400, 3600},
    {"Europe/Berlin", 2147483648, 3600},  // 2038-01-19, past 32 bits
    {"Europe/Berlin", 2161040400, 7200},  // 2038-06-24
    {"Asia/Shanghai", 1740794340, 28800},
    {"Asia/Tokyo", 1740794340, 32400},
    {"Australia/Sydney", 1736000000, 39600},  // January: southern summer
    {"Australia/Sydney", 1751000000, 36000},  // June
    {"Australia/Sydney", 4102444800, 39600},  // 2100-01-01 by the footer
    {"Asia/Kolkata", 1740794340, 19800},
    {"UTC", 1740794340, 0},
};

TEST(TimeZoneRulesTest, ZonesOfTheSystemDatabaseGiveTheirOffsets) {
    for (const OffsetCase& c : kOffsets) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.utcSeconds));
        auto zone = TimeZoneRules::loadZone(c.zone);
        ASSERT_TRUE(zone.has_value());
        EXPECT_EQ(zone->offsetAt(c.utcSeconds), c.offset);
    }
}

TEST(TimeZoneRulesTest, PosixRulesAloneGiveTheirOffsets) {
    const struct {
        const char* rule;
        int64_t utcSeconds;
        int64_t offset;
    } kRules[] = {
        {"EST5EDT,M3.2.0,M11.1.0", 1741503599, -18000},
        {"EST5EDT,M3.2.0,M11.1.0", 1741503600, -14400},
        {"EST5EDT", 1741503600, -14400},  // no rule: the US one
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1761440400, 3600},
        {"<+0330>-3:30", 0, 12600},
        {"<-03>3", 0, -10800},
        {"CST-8", 1740794340, 28800},
        {"IST-2IDT,M3.4.4/26,M10.5.0", 1751000000, 10800},     // hour 26: Israel's rule
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 1736000000, 39600},   // southern: DST over the new year
        {"XXX3YYY,J60/0,J300/0", 5097600 + 86400 * 2, -7200},  // 1970-03-03: after J60 (1 March)
        {"XXX3YYY,59/0,300/0", 5097600 + 86400 * 2, -7200},
        {"<+00>0<+02>-2,0/0,J365/25", 1750000000, 7200},  // all year DST
    };
    for (const auto& c : kRules) {
        SCOPED_TRACE(c.rule);
        auto zone = TimeZoneRules::fromPosixRule(c.rule);
        ASSERT_TRUE(zone.has_value());
        EXPECT_EQ(zone->offsetAt(c.utcSeconds), c.offset);
    }
    for (const char* bad : {"", "E5", "EST", "EST+", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
                            "EST5EDT,M3.2.7,M11.1.0", "EST5EDT,M3.2.0", "EST99", "<AB>5", "<+08-8", "EST5EDT,J0,J10",
                            "EST5EDT,M3.2.0/200,M11.1.0", "EST5EDT,M3.2.0,M11.1.0,", "EST5EDT,366,1"}) {
        EXPECT_FALSE(TimeZoneRules::fromPosixRule(bad).has_value()) << bad;
    }
}

TEST(TimeZoneRulesTest, EveryTruncationAndCorruptionOfAFileIsRefusedWithoutHarm) {
    const std::string file = zoneFile("Europe/Berlin");
    ASSERT_GT(file.size(), 100u);
    ASSERT_TRUE(TimeZoneRules::parse(file).has_value());
    for (size_t size = 0; size + 1 < file.size(); ++size) {
        // Short of its last byte the footer is unterminated: refused.
        EXPECT_FALSE(TimeZoneRules::parse(std::string_view(file).substr(0, size)).has_value()) << size;
    }
    // Every byte flipped in turn: refused or read, never a crash or a
    // hang (the sanitizer build checks the reads).
    for (size_t at = 0; at < file.size(); ++at) {
        std::string bent = file;
        bent[at] = static_cast<char>(bent[at] ^ 0xff);
        if (auto zone = TimeZoneRules::parse(bent)) (void)zone->offsetAt(1761440400);
    }
    // Counts far past the file's end.
    std::string huge = file;
    for (int i = 32; i < 44; ++i) huge[static_cast<size_t>(i)] = '\x7f';
    EXPECT_FALSE(TimeZoneRules::parse(huge).has_value());
    EXPECT_FALSE(TimeZoneRules::parse("TZif2").has_value());
    EXPECT_FALSE(TimeZoneRules::parse(std::string(TimeZoneRules::kMaxFileSize + 1, 'x')).has_value());
}

TEST(TimeZoneRulesTest, ZoneNamesNeverLeaveTheZoneFolder) {
    for (const char* name : {"", "/etc/localtime", "../../etc/passwd", "Europe/../../etc/passwd", "Europe//Berlin",
                             "Europe/Berlin/", "./UTC", "Europe/Ber lin", "Europe\\Berlin", "Nowhere/Atlantis"}) {
        EXPECT_FALSE(TimeZoneRules::loadZone(name).has_value()) << name;
    }
    EXPECT_TRUE(TimeZoneRules::isValidZoneName("America/Argentina/Buenos_Aires"));
    EXPECT_TRUE(TimeZoneRules::isValidZoneName("Etc/GMT+5"));
    EXPECT_FALSE(TimeZoneRules::loadZone("Europe").has_value());  // a folder, not a file
}

}  // namespace

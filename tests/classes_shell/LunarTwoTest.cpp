/*
 * Checks the texts and calendar fields that LunarTwo derives from seconds since 1970. One group
 * passes an hour offset with each instant and repeats its checks under several process time zones,
 * because the answer must not depend on them. The other group passes no offset and expects the
 * process's zone to decide. That zone is shared by the whole process, so a scoped object sets it
 * and puts it back, and the calls under test run while that object lives.
 */
#include "Classes/Data/LunarTwo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace {

// Seconds since 1970 of a few UTC instants.
constexpr long k20150331_2030 = 1427833800;
constexpr long k20150101_0200 = 1420077600;
constexpr long k20150105_0905 = 1420448700;
constexpr long k20150104_0000 = 1420329600;  // a Sunday
constexpr long k20150105_0000 = 1420416000;  // a Monday
constexpr long k20160229_2359 = 1456790340;

// Runs the test body with the process's time zone set to a POSIX TZ text,
// and restores the previous zone afterwards.
class ScopedTimeZone {
public:
    // Copies the old value before setenv, because the pointer from getenv may no longer be valid
    // once the variable changes. hadOld_ keeps an unset TZ apart from one set to an empty text,
    // which old_ alone could not do.
    explicit ScopedTimeZone(const char* tz) {
        const char* old = std::getenv("TZ");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own reading of the zone, so a changed TZ takes effect reliably
        // only after tzset.
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadOld_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool hadOld_ = false;
    std::string old_;
};

// Box time zones the fixed-zone functions must not depend on: UTC, UTC+8,
// and a zone west of UTC with summer time.
const char* const kBoxZones[] = {"UTC0", "CST-8", "EST5EDT,M3.2.0,M11.1.0"};

TEST(LunarTwoFixedZone, TimeRecordIgnoresTheBoxZone) {
    struct Case {
        long t;
        int zone;
        int hour, minute, day, month;
    };
    // Expected values are the instant plus zone * 3600 seconds, read as a UTC date: in the first
    // row, 20:30 on 31 March plus 8 hours gives 04:30 on 1 April.
    const Case cases[] = {
        {k20150331_2030, 8, 4, 30, 1, 4},                                        // the shift crosses into April
        {k20150101_0200, -5, 21, 0, 31, 12},                                     // and back into the previous year
        {k20150101_0200, 0, 2, 0, 1, 1},      {k20160229_2359, 8, 7, 59, 1, 3},  // leap day rolls to 1 March
        {k20160229_2359, -12, 11, 59, 29, 2}, {0, 8, 8, 0, 1, 1},
    };
    for (const char* tz : kBoxZones) {
        ScopedTimeZone zone(tz);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tz) + " t=" + std::to_string(c.t) + " zone=" + std::to_string(c.zone));
            // The caller owns the returned std::tm; unique_ptr frees it even when an assertion
            // ends the test early.
            std::unique_ptr<std::tm> tm(LunarTwo::getTimeByDefaultDst(c.t, c.zone));
            ASSERT_NE(tm, nullptr);
            EXPECT_EQ(tm->tm_hour, c.hour);
            EXPECT_EQ(tm->tm_min, c.minute);
            EXPECT_EQ(tm->tm_mday, c.day);
            EXPECT_EQ(tm->tm_mon, c.month);  // one-based
            EXPECT_EQ(tm->tm_sec, 0);
            // Year and weekday stay zero although the instants have real ones, so the record is
            // not a full date for mktime.
            EXPECT_EQ(tm->tm_year, 0);
            EXPECT_EQ(tm->tm_wday, 0);
            EXPECT_EQ(tm->tm_yday, 0);
            EXPECT_EQ(tm->tm_isdst, 0);
        }
    }
}

TEST(LunarTwoFixedZone, HourAndMinuteText) {
    for (const char* tz : kBoxZones) {
        ScopedTimeZone zone(tz);
        SCOPED_TRACE(tz);
        EXPECT_EQ(LunarTwo::getTimeByDstWithHourAndMinute(k20150331_2030, 8), "04:30");
        EXPECT_EQ(LunarTwo::getTimeByDstWithHourAndMinute(k20150101_0200, -5), "21:00");
        EXPECT_EQ(LunarTwo::getTimeByDstWithHourAndMinute(k20150105_0905, 0), "09:05");
    }
}

TEST(LunarTwoFixedZone, TimesBeyondTheCalendarDoNotCrash) {
    // Adding 8 * 3600 = 28800 seconds to LONG_MAX, or to LONG_MAX - 3600, does not fit in a long.
    // The exact date is left open: the month must lie in 1 to 12 and the text must keep five
    // characters.
    const long extremes[] = {LONG_MAX, LONG_MIN, LONG_MAX - 3600};
    for (long t : extremes) {
        std::unique_ptr<std::tm> tm(LunarTwo::getTimeByDefaultDst(t, 8));
        ASSERT_NE(tm, nullptr);
        EXPECT_GE(tm->tm_mon, 1);
        EXPECT_LE(tm->tm_mon, 12);
        EXPECT_EQ(LunarTwo::getTimeByDstWithHourAndMinute(t, 8).size(), 5u);
    }
}

TEST(LunarTwoBoxLocal, TextsFollowTheBoxZone) {
    struct Case {
        const char* tz;
        long t;
        const char* hhmm;
        const char* monthDay;
        const char* monthDash;
        const char* week;
        float hour, minute;
    };
    // POSIX offsets count hours west of Greenwich, so CST-8 means UTC+8. The last zone is at UTC-5
    // in January but at UTC-4 on 31 March, under summer time, so 20:30 UTC reads 16:30 there.
    const Case cases[] = {
        {"UTC0", k20150105_0905, "09:05", "1月5日", "1-5日", "星期一", 9, 5},
        {"UTC0", k20150104_0000, "00:00", "1月4日", "1-4日", "星期日", 0, 0},
        {"UTC0", k20150331_2030, "20:30", "3月31日", "3-31日", "星期二", 20, 30},
        // The same instants seen from UTC+8 and from UTC-5.
        {"CST-8", k20150331_2030, "04:30", "4月1日", "4-1日", "星期三", 4, 30},
        {"CST-8", k20150105_0000, "08:00", "1月5日", "1-5日", "星期一", 8, 0},
        {"EST5EDT,M3.2.0,M11.1.0", k20150105_0000, "19:00", "1月4日", "1-4日", "星期日", 19, 0},
        {"EST5EDT,M3.2.0,M11.1.0", k20150331_2030, "16:30", "3月31日", "3-31日", "星期二", 16, 30},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.tz);
        SCOPED_TRACE(std::string(c.tz) + " t=" + std::to_string(c.t));
        EXPECT_EQ(LunarTwo::getTimeWithHourAndMinute(c.t), c.hhmm);
        EXPECT_EQ(LunarTwo::getMonthAndDay(c.t), c.monthDay);
        EXPECT_EQ(LunarTwo::getMonth_Day(c.t), c.monthDash);
        EXPECT_EQ(LunarTwo::getWeek(c.t), c.week);
        EXPECT_EQ(LunarTwo::getHourAndMinute(c.t), std::make_pair(c.hour, c.minute));
    }
}

TEST(LunarTwoBoxLocal, EveryWeekday) {
    ScopedTimeZone zone("UTC0");
    const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // Day 0 is Sunday 4 January 2015, and UTC0 has no summer time, so each 86400 seconds moves on
    // by exactly one weekday.
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(LunarTwo::getWeek(k20150104_0000 + day * 86400L), names[day]) << day;
    }
}

TEST(LunarTwoBoxLocal, NowFunctionsAgreeWithTheTimedOnes) {
    ScopedTimeZone zone("UTC0");
    // Read the clock on both sides; retry if a minute boundary fell between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        long before = static_cast<long>(time(nullptr));
        std::string hhmm = LunarTwo::getDefaultTimeWithHourAndMinute();
        std::string monthDay = LunarTwo::getDefaultMonthAndDay();
        std::string week = LunarTwo::getDefaultWeek();
        auto hourMinute = LunarTwo::getDefaultHourAndMinute();
        long after = static_cast<long>(time(nullptr));
        // The compared results hold no seconds, so when both clock readings fall in one minute,
        // before must give the same answers as the calls in between.
        if (before / 60 != after / 60) continue;
        EXPECT_EQ(hhmm, LunarTwo::getTimeWithHourAndMinute(before));
        EXPECT_EQ(monthDay, LunarTwo::getMonthAndDay(before));
        EXPECT_EQ(week, LunarTwo::getWeek(before));
        EXPECT_EQ(hourMinute, LunarTwo::getHourAndMinute(before));
        return;
    }
}

}  // namespace

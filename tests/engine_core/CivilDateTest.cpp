/*
 * Checks the calendar arithmetic in three ways: a day-by-day walk that compares day counts and
 * dates in both directions, a table of instants with known local times, and the two ends of the
 * 64-bit range. Instants are seconds from 1970-01-01 UTC, and a zone is an offset in seconds added
 * to them.
 */
#include "engine/core/CivilDate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

TEST(CivilDateTest, DaysRoundTripAndFollowTheCalendarDayByDay) {
    // Walk 1600-01-01 to 2500-12-31 a day at a time: each count is the day
    // after the one before, and gives its date back.
    int64_t days = daysFromCivil(1600, 1, 1);
    CivilDate expected{1600, 1, 1};
    for (; expected.year <= 2500; ++days) {
        const CivilDate got = civilFromDays(days);
        ASSERT_EQ(got.year, expected.year) << days;
        ASSERT_EQ(got.month, expected.month) << days;
        ASSERT_EQ(got.day, expected.day) << days;
        ASSERT_EQ(daysFromCivil(got.year, got.month, got.day), days);
        // The expected date advances by daysInMonth, so a leap rule there that differs from
        // civilFromDays stops the walk at the first date they disagree on.
        if (++expected.day > daysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

TEST(CivilDateTest, InstantsBreakDownInTheirZone) {
    const struct {
        int64_t seconds, offset;
        int64_t year;
        int month, day, hour, minute, weekday;
    } kCases[] = {
        {0, 0, 1970, 1, 1, 0, 0, 4},
        {1427833800, 8 * 3600, 2015, 4, 1, 4, 30, 3},    // 2015-03-31 20:30Z in UTC+8
        {1427767200, -5 * 3600, 2015, 3, 30, 21, 0, 1},  // 02:00Z in UTC-5: the day before
        {2147483648LL, 0, 2038, 1, 19, 3, 14, 2},        // one past the 32-bit end
        {4102444800LL, 0, 2100, 1, 1, 0, 0, 5},
        {4107542400LL, 0, 2100, 3, 1, 0, 0, 1},  // 2100 has no 29 February
        {951782400LL, 0, 2000, 2, 29, 0, 0, 2},  // 2000 does
        {-1, 0, 1969, 12, 31, 23, 59, 3},
        {1741503600LL, -4 * 3600, 2025, 3, 9, 3, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        // With the offset added, 1427833800 + 28800 is day 16526 plus 16200 seconds, so 04:30;
        // (16526 + 4) % 7 gives weekday 3, since day 0 was a Thursday and Sunday is 0. For -1 the
        // split must round down, to day -1 at 23:59.
        const CivilTime t = civilTimeAt(c.seconds, c.offset);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.weekday, c.weekday);
    }
}

TEST(CivilDateTest, ExtremeInstantsGiveAValidTime) {
    for (int64_t seconds : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        for (int64_t offset : {int64_t{0}, int64_t{86400}, int64_t{-86400}}) {
            // A plain sum overflows for the maximum with +86400 and the minimum with -86400, so
            // the fields are checked for range, not for an exact date.
            const CivilTime t = civilTimeAt(seconds, offset);
            EXPECT_GE(t.month, 1);
            EXPECT_LE(t.month, 12);
            EXPECT_GE(t.day, 1);
            EXPECT_LE(t.day, 31);
            EXPECT_GE(t.hour, 0);
            EXPECT_LE(t.hour, 23);
        }
    }
}

}  // namespace

#pragma once
// CivilDate: the proleptic Gregorian calendar on 64-bit day and second
// counts, with no time_t, gmtime or localtime in the way, so dates are right
// far past 2038 on every platform.
//
//   engine::CivilTime t = engine::civilTimeAt(seconds, offsetSeconds);
//   // t.year, t.month (1-12), t.day (1-31), t.hour, t.minute, t.second, t.weekday (0 = Sunday)
//
//   int64_t days = engine::daysFromCivil(2038, 1, 19);   // days since 1970-01-01

#include <cstdint>

namespace engine {

struct CivilDate {
    int64_t year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

struct CivilTime {
    int64_t year = 1970;
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;   // 0 to 59
    int second = 0;   // 0 to 59
    int weekday = 4;  // 0 = Sunday; 1970-01-01 was a Thursday
};

// Days since 1970-01-01 of a date (month 1 to 12, day 1 to 31; days past the
// month's end run on into the next). Years within +-2^31 are exact, others
// clamped; the answer times 86400 always fits in 64 bits.
int64_t daysFromCivil(int64_t year, int month, int day);
// The date `days` days after 1970-01-01 (negative: before).
CivilDate civilFromDays(int64_t days);
// Weekday of a day count, 0 = Sunday.
int weekdayFromDays(int64_t days);
// True in a Gregorian leap year.
bool isLeapYear(int64_t year);
// Days in a month (1 to 12) of a year.
int daysInMonth(int64_t year, int month);

// The wall-clock time of the instant `seconds` (since 1970-01-01 00:00 UTC)
// in a zone `offsetSeconds` east of UTC. Instants more than 2^55 s (about a
// billion years) from 1970 are clamped, so any input gives a valid time.
CivilTime civilTimeAt(int64_t seconds, int64_t offsetSeconds);

}  // namespace engine

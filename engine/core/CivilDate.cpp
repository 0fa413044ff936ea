#include "engine/core/CivilDate.h"

#include <limits>

namespace engine {

namespace {

// Floor division, so instants before 1970 land on the right day.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Years beyond this are clamped: no calendar shown on a TV needs them, and
// day counts stay so small that callers may turn them into seconds.
constexpr int64_t kYearLimit = int64_t{1} << 31;
// Instants beyond this (about a billion years) are clamped likewise.
constexpr int64_t kSecondsLimit = int64_t{1} << 55;

}  // namespace

bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int64_t year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The era-based algorithms: a 400-year era holds exactly 146097 days, and
// counting years from March puts the leap day at the end of the year.
int64_t daysFromCivil(int64_t year, int month, int day) {
    if (year > kYearLimit) year = kYearLimit;
    if (year < -kYearLimit) year = -kYearLimit;
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;                             // 0 to 399
    const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;    // 0 to 11
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // 0 to 365
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(int64_t days) {
    const int64_t limit = kYearLimit * 366;
    if (days > limit) days = limit;
    if (days < -limit) days = -limit;
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;  // 0 to 146096
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0 to 365
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                                  // 0 to 11
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

int weekdayFromDays(int64_t days) {
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

CivilTime civilTimeAt(int64_t seconds, int64_t offsetSeconds) {
    int64_t local = 0;
    if (__builtin_add_overflow(seconds, offsetSeconds, &local)) {
        local = offsetSeconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    if (local > kSecondsLimit) local = kSecondsLimit;
    if (local < -kSecondsLimit) local = -kSecondsLimit;
    const int64_t days = floorDiv(local, 86400);
    const int64_t secondOfDay = local - days * 86400;
    const CivilDate date = civilFromDays(days);
    CivilTime t;
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    t.weekday = weekdayFromDays(days);
    return t;
}

}  // namespace engine

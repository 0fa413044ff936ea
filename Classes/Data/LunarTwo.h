#pragma once
// LunarTwo: turns seconds since 1970-01-01 UTC into the clock and date texts
// of the home screen.
//
// Two ways of breaking a time down:
//   - fixed zone (the names with "Dst" and "UtcOffset"): UTC shifted by a
//     fixed offset, the same on every box whatever its own time zone, on
//     64-bit seconds (right past 2038); the status bar's clock uses it;
//   - box local time (the others): the box's own time zone.
// The "Default" functions take the box's clock as the time. Texts are
// returned by value; HH:MM always has two digits a part (07:05, 00:00).

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

class LunarTwo {
public:
    // A new time record of t + zone hours, owned by the caller (delete it).
    // Only minute, hour, day of month and month are set, and the month is
    // 1 to 12 (not the platform's 0 to 11); every other field is zero.
    static struct tm* getTimeByDefaultDst(int64_t t, int zone);
    // The same for a zone `offsetSeconds` east of UTC (any whole second).
    static struct tm* getTimeByUtcOffset(int64_t t, int64_t offsetSeconds);
    // HH:MM of t + zone hours.
    static std::string getTimeByDstWithHourAndMinute(int64_t t, int zone);

    // HH:MM in box local time.
    static std::string getTimeWithHourAndMinute(int64_t t);
    static std::string getDefaultTimeWithHourAndMinute();
    // "1月5日" in box local time.
    static std::string getMonthAndDay(int64_t t);
    static std::string getDefaultMonthAndDay();
    // "1-5日" in box local time.
    static std::string getMonth_Day(int64_t t);
    // "星期日" ... "星期六" in box local time.
    static std::string getWeek(int64_t t);
    static std::string getDefaultWeek();
    // (hour, minute) in box local time.
    static std::pair<float, float> getHourAndMinute(int64_t t);
    static std::pair<float, float> getDefaultHourAndMinute();

private:
    // Copies of the platform's breakdown, so no caller shares its storage.
    static struct tm fixedZone(int64_t t, int64_t offsetSeconds);
    static struct tm boxLocal(int64_t t);
    static std::string hourAndMinute(const struct tm& time);
    static int64_t now();
};

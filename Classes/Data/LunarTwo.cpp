#include "Data/LunarTwo.h"

#include <cstdint>

#include "engine/core/CivilDate.h"
#include "engine/core/Log.h"

namespace {
// Indexed by the platform's weekday, 0 = Sunday.
const char* const kWeekdayCharacters[7] = {"日", "一", "二", "三", "四", "五", "六"};
}

struct tm LunarTwo::fixedZone(int64_t t, int64_t offsetSeconds) {
    // Shift the instant, then break it down as UTC: the date moves with the
    // hour, so day and month always belong to the same moment.
    const engine::CivilTime civil = engine::civilTimeAt(t, offsetSeconds);
    struct tm out {};
    out.tm_sec = civil.second;
    out.tm_min = civil.minute;
    out.tm_hour = civil.hour;
    out.tm_mday = civil.day;
    out.tm_mon = civil.month - 1;
    out.tm_wday = civil.weekday;
    // Years a tm cannot hold are clamped; the clock shows no year.
    const int64_t year = civil.year - 1900;
    out.tm_year = year > INT32_MAX ? INT32_MAX : year < INT32_MIN ? INT32_MIN : static_cast<int>(year);
    return out;
}

struct tm LunarTwo::boxLocal(long t) {
    time_t value = static_cast<time_t>(t);
    struct tm out {};
    if (!localtime_r(&value, &out)) {
        out = {};
        out.tm_mday = 1;
        out.tm_year = 70;
    }
    return out;
}

long LunarTwo::now() { return static_cast<long>(time(nullptr)); }

std::string LunarTwo::hourAndMinute(const struct tm& time) {
    return engine::format("%02d:%02d", time.tm_hour, time.tm_min);
}

struct tm* LunarTwo::getTimeByDefaultDst(long t, int zone) {
    return getTimeByUtcOffset(t, static_cast<int64_t>(zone) * 3600);
}

struct tm* LunarTwo::getTimeByUtcOffset(int64_t t, int64_t offsetSeconds) {
    struct tm broken = fixedZone(t, offsetSeconds);
    auto* record = new std::tm();
    record->tm_min = broken.tm_min;
    record->tm_hour = broken.tm_hour;
    record->tm_mday = broken.tm_mday;
    record->tm_mon = broken.tm_mon + 1;
    return record;
}

std::string LunarTwo::getTimeByDstWithHourAndMinute(long t, int zone) {
    return hourAndMinute(fixedZone(t, static_cast<int64_t>(zone) * 3600));
}

std::string LunarTwo::getTimeWithHourAndMinute(long t) { return hourAndMinute(boxLocal(t)); }

std::string LunarTwo::getDefaultTimeWithHourAndMinute() { return getTimeWithHourAndMinute(now()); }

std::string LunarTwo::getMonthAndDay(long t) {
    struct tm local = boxLocal(t);
    return engine::format("%d月%d日", local.tm_mon + 1, local.tm_mday);
}

std::string LunarTwo::getDefaultMonthAndDay() { return getMonthAndDay(now()); }

std::string LunarTwo::getMonth_Day(long t) {
    struct tm local = boxLocal(t);
    return engine::format("%d-%d日", local.tm_mon + 1, local.tm_mday);
}

std::string LunarTwo::getWeek(long t) {
    struct tm local = boxLocal(t);
    int weekday = (local.tm_wday % 7 + 7) % 7;
    return engine::format("星期%s", kWeekdayCharacters[weekday]);
}

std::string LunarTwo::getDefaultWeek() { return getWeek(now()); }

std::pair<float, float> LunarTwo::getHourAndMinute(long t) {
    struct tm local = boxLocal(t);
    return {static_cast<float>(local.tm_hour), static_cast<float>(local.tm_min)};
}

std::pair<float, float> LunarTwo::getDefaultHourAndMinute() { return getHourAndMinute(now()); }

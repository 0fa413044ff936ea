#include "Data/LunarTwo.h"

#include "engine/core/Log.h"

namespace {
// Indexed by the platform's weekday, 0 = Sunday.
const char* const kWeekdayCharacters[7] = {"日", "一", "二", "三", "四", "五", "六"};
}

struct tm LunarTwo::fixedZone(long t, int zone) {
    // Shift the instant, then break it down as UTC: the date moves with the
    // hour, so day and month always belong to the same moment.
    time_t shifted = 0;
    struct tm out {};
    bool overflow = __builtin_mul_overflow(static_cast<time_t>(zone), time_t{3600}, &shifted) ||
                    __builtin_add_overflow(shifted, static_cast<time_t>(t), &shifted);
    if (overflow || !gmtime_r(&shifted, &out)) {
        out = {};
        out.tm_mday = 1;   // out of range: 1970-01-01 00:00 rather than garbage
        out.tm_year = 70;
    }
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
    struct tm broken = fixedZone(t, zone);
    auto* record = new std::tm();
    record->tm_min = broken.tm_min;
    record->tm_hour = broken.tm_hour;
    record->tm_mday = broken.tm_mday;
    record->tm_mon = broken.tm_mon + 1;
    return record;
}

std::string LunarTwo::getTimeByDstWithHourAndMinute(long t, int zone) {
    return hourAndMinute(fixedZone(t, zone));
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

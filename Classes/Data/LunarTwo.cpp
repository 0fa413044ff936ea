#include "Classes/Data/LunarTwo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/CivilDate.h"
#include "engine/core/Log.h"

namespace {
// Indexed by the platform's weekday, 0 = Sunday.
const char* const kWeekdayCharacters[7] = {"日", "一", "二", "三", "四", "五", "六"};
}  // namespace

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

struct tm LunarTwo::boxLocal(int64_t t) {
    // The box's own zone gives only the offset at t (a 32-bit time_t cannot
    // hold instants past 2038: those take the offset of the last one it can);
    // the calendar comes from the 64-bit breakdown.
    constexpr int64_t kLatest = std::numeric_limits<time_t>::max();
    constexpr int64_t kEarliest = std::numeric_limits<time_t>::min();
    const time_t probe = static_cast<time_t>(std::clamp(t, kEarliest, kLatest));
    struct tm local {};
    const int64_t offset = localtime_r(&probe, &local) ? local.tm_gmtoff : 0;
    return fixedZone(t, offset);
}

int64_t LunarTwo::now() { return static_cast<int64_t>(time(nullptr)); }

std::string LunarTwo::hourAndMinute(const struct tm& time) {
    return engine::format("%02d:%02d", time.tm_hour, time.tm_min);
}

struct tm* LunarTwo::getTimeByDefaultDst(int64_t t, int zone) {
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

std::string LunarTwo::getTimeByDstWithHourAndMinute(int64_t t, int zone) {
    return hourAndMinute(fixedZone(t, static_cast<int64_t>(zone) * 3600));
}

std::string LunarTwo::getTimeWithHourAndMinute(int64_t t) { return hourAndMinute(boxLocal(t)); }

std::string LunarTwo::getDefaultTimeWithHourAndMinute() { return getTimeWithHourAndMinute(now()); }

std::string LunarTwo::getMonthAndDay(int64_t t) {
    struct tm local = boxLocal(t);
    return engine::format("%d月%d日", local.tm_mon + 1, local.tm_mday);
}

std::string LunarTwo::getDefaultMonthAndDay() { return getMonthAndDay(now()); }

std::string LunarTwo::getMonth_Day(int64_t t) {
    struct tm local = boxLocal(t);
    return engine::format("%d-%d日", local.tm_mon + 1, local.tm_mday);
}

std::string LunarTwo::getWeek(int64_t t) {
    struct tm local = boxLocal(t);
    int weekday = (local.tm_wday % 7 + 7) % 7;
    return engine::format("星期%s", kWeekdayCharacters[weekday]);
}

std::string LunarTwo::getDefaultWeek() { return getWeek(now()); }

std::pair<float, float> LunarTwo::getHourAndMinute(int64_t t) {
    struct tm local = boxLocal(t);
    return {static_cast<float>(local.tm_hour), static_cast<float>(local.tm_min)};
}

std::pair<float, float> LunarTwo::getDefaultHourAndMinute() { return getHourAndMinute(now()); }

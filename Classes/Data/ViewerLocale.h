#pragma once
// ViewerLocale: the viewer's language and time zone as the host tells them
// (requests common/getLocale and time/getUtcOffset), kept for the whole run.
//
// The language picks the table of LanguageManager (Data/LocaleMatcher.h says
// how) and the clock style; the UTC offset places the status bar's clock and
// date. A host that answers neither request leaves the original defaults:
// the zh-CN table, a 24-hour clock, UTC+8.
//
//   ViewerLocale& locale = ViewerLocale::instance();
//   if (locale.refreshLanguage()) { /* the table changed: rebuild what is shown */ }
//   locale.refreshUtcOffset();
//   engine::CivilTime now = engine::civilTimeAt(seconds, locale.utcOffsetSeconds());
//
// UI thread only.

#include <cstdint>
#include <optional>
#include <string>

class ViewerLocale {
public:
    // The status bar's zone when the host names none: UTC+8.
    static constexpr int64_t kDefaultUtcOffset = 8 * 3600;
    // Offsets further from UTC than this are no zone on Earth: ignored.
    static constexpr int64_t kMaxUtcOffset = 18 * 3600;

    static ViewerLocale& instance();

    // Asks the host for the viewer's language and switches the language
    // table to it. True when the table in use changed.
    bool refreshLanguage();
    // Asks the host for the current UTC offset.
    void refreshUtcOffset();

    // The host's last locale answer ("" when it gave none).
    const std::string& locale() const { return locale_; }
    // Seconds east of UTC for the clock: the host's, else UTC+8.
    int64_t utcOffsetSeconds() const { return utcOffset_.value_or(kDefaultUtcOffset); }
    bool twelveHourClock() const { return twelveHour_; }
    // The morning/afternoon mark stands before the time (Korean, Chinese).
    bool markBeforeTime() const { return markBefore_; }

    // The seconds east of UTC in a getUtcOffset reply: an optional sign and
    // decimal digits, within +-18 h; none for anything else.
    static std::optional<int64_t> parseUtcOffset(const std::string& reply);

    // Back to the defaults (tests start each case afresh).
    void reset();

private:
    ViewerLocale() = default;

    std::string locale_;
    std::optional<int64_t> utcOffset_;
    bool twelveHour_ = false;
    bool markBefore_ = false;
};

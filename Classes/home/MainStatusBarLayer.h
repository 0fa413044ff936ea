#pragma once
// The clock, date and network indicator in the top-left corner of the home
// screen: four large digits with a colon, the month and day in small type,
// and a Wi-Fi or Ethernet icon.
//
// Zone and style follow the viewer (Data/ViewerLocale.h): the host's UTC
// offset (UTC+8 without one), 24 hours, or 12 hours with the table's
// clock_am / clock_pm mark in a smaller type on the digits' baseline, before
// or after the time as the language writes it; a 12-hour clock leaves the
// hour's tens out below 10 ("9:05 PM"), and the row closes up. The date is
// the table's date_format with {month}, {day} and {mon} (month_short_N),
// one label per piece, so zh-CN reads "3" "月" "31" "日" as it always did.
//
// Each digit position has two labels: the shown one (tags 1 to 4) hangs
// from y = 106, the waiting one (tags 5 to 8) sits one label height higher,
// out of the 100-unit viewport that the home screen puts around the bar.
// When a digit changes, the waiting label rolls down into place while the
// shown one rolls down out of view and goes back up; the two swap tags, so
// the tag, not the label, says which one is shown.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class MainStatusBarLayer : public engine::Layer {
public:
    static constexpr float kHeight = 166;
    static constexpr float kDigitTop = 106;  // 166 - 60
    static constexpr float kDateTop = 50;    // 106 - 56
    static constexpr int kClockZone = 8;     // hours east of UTC when the host names no zone
    static constexpr float kRollDur = 1.0f;
    // Shown tags of the hour tens, hour ones, minute tens and minute ones;
    // the waiting tag of each is 4 more.
    enum { TAG_HOUR_TENS = 1, TAG_HOUR_ONES = 2, TAG_MINUTE_TENS = 3, TAG_MINUTE_ONES = 4, TAG_WAITING_OFFSET = 4 };

    static MainStatusBarLayer* create() { return engine::create<MainStatusBarLayer>(); }
    MainStatusBarLayer() = default;
    ~MainStatusBarLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "MainStatusBarLayer"; }

    // The time last shown; owned, released when replaced.
    virtual tm* getCurTime() const { return curTime_; }
    virtual void setCurTime(tm* time);

    // Builds the bar for a host time (seconds since 1970) and network status.
    void showView(int64_t time, std::string status);
    // Rolls the digits that differ from the time shown.
    void showTimeAnimation(int64_t time);
    void updateWifiStatus(std::string status);
    static std::string getFileNameByString(std::string status);
    void twoLabelAction(engine::Label* incoming, int incomingTag, engine::Label* outgoing, int outgoingTag, int digit);

    engine::Sprite* getWifiIcon() const { return wifiIcon_; }
    // The morning/afternoon mark of a 12-hour clock, else null.
    engine::Label* getClockMark() const { return mark_; }
    // The date's labels, left to right.
    const std::vector<engine::Label*>& getDateLabels() const { return dateLabels_; }

    // The date of a table's date_format ("{month}月{day}日") as the pieces
    // it is drawn in: each placeholder filled, each run of other text kept.
    static std::vector<std::string> datePieces(const std::string& format, int month, int day);

private:
    engine::Label* addLabel(const std::string& text, bool digit, float x, float y, int z, int tag);
    static float rightOf(const engine::Label* label, float gap);
    // The four digits shown for a time; -1 is a blank (a 12-hour clock's
    // hour tens below 10).
    void digitsOf(const tm& time, int digits[4]) const;
    const char* markText(const tm& time) const;
    // Places the row left to right for the digits about to be shown.
    void layoutRow(const int digits[4]);

    tm* curTime_ = nullptr;
    engine::Sprite* wifiIcon_ = nullptr;
    engine::Label* colon_ = nullptr;
    engine::Label* mark_ = nullptr;
    std::vector<engine::Label*> dateLabels_;
    int64_t utcOffset_ = kClockZone * 3600;
    bool twelveHour_ = false;
    bool markBefore_ = false;
};

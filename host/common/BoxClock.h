#pragma once
// BoxClock: the box's wall clock. It starts at a given time (the box file's
// `clock`, else the system clock when the box opens) and runs with a time
// source: a function giving elapsed seconds, the Director's total time when
// the launcher runs headless (simulated time) or a steady clock when it runs
// in a window.
//
// Call only on the UI thread: the Director's time is not thread-safe.

#include <cstdint>
#include <functional>
#include <optional>

namespace desktop {

class BoxClock {
public:
    using TimeSource = std::function<double()>;

    // No time source: a steady clock from now.
    BoxClock(std::optional<int64_t> startMs, TimeSource source);

    double elapsedSeconds() const;
    int64_t nowMs() const;
    // True once each time the clock has entered a new minute since the last
    // call (or since it started). Several minutes crossed at once count once.
    bool crossedMinute();

    static TimeSource steadyClock();
    static int64_t systemNowMs();

private:
    int64_t startMs_;
    TimeSource source_;
    double sourceStart_;
    int64_t lastMinute_;
};

}  // namespace desktop

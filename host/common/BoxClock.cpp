/*
 * Computes box time as a fixed start in milliseconds plus the seconds its time source has gained
 * since construction. nowMs builds on elapsedSeconds, and crossedMinute compares the current
 * minute number with the last one it reported.
 */
#include "host/common/BoxClock.h"

#include <chrono>
#include <cmath>

namespace desktop {

BoxClock::BoxClock(std::optional<int64_t> startMs, TimeSource source)
    : startMs_(startMs ? *startMs : systemNowMs()),
      source_(source ? std::move(source) : steadyClock()),
      sourceStart_(source_()),
      lastMinute_(startMs_ / 60000) {}

double BoxClock::elapsedSeconds() const {
    double elapsed = source_() - sourceStart_;
    // A source that steps back or gives NaN counts as zero, so time never falls below the start.
    return std::isfinite(elapsed) && elapsed > 0 ? elapsed : 0.0;
}

int64_t BoxClock::nowMs() const { return startMs_ + static_cast<int64_t>(std::floor(elapsedSeconds() * 1000.0)); }

bool BoxClock::crossedMinute() {
    int64_t minute = nowMs() / 60000;
    if (minute <= lastMinute_) return false;
    lastMinute_ = minute;
    return true;
}

BoxClock::TimeSource BoxClock::steadyClock() {
    auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

int64_t BoxClock::systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace desktop

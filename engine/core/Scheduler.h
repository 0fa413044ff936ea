#pragma once
// Scheduler: timers that call back on the UI thread as the Director's clock
// advances. A timer belongs to a target (usually a node) and a key; scheduling
// the same key again on the same target replaces the timer.
//
// Timing is exact in simulated time: a timer with delay 1.5 s fires on the
// frame during which 1.5 s has passed, with the elapsed time as dt. A timer
// whose interval is shorter than a frame fires once per frame.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Calls `callback` every `interval` seconds after a first `delay`;
    // `repeat` extra times after the first call (0: once), or forever.
    void schedule(std::function<void(float)> callback, const void* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    size_t timerCount() const;

    // Advances every timer by dt; called by the Director once per frame.
    void update(float dt);
    // Seconds until the next timer fires (for a loop that sleeps), or a
    // negative number when no timer is waiting.
    double secondsUntilNextTimer() const;

private:
    struct Timer {
        std::function<void(float)> callback;
        const void* target;
        std::string key;
        double interval;
        unsigned repeat;   // calls left after the next one (kRepeatForever: endless)
        double untilNext;  // seconds until the next call
        double sinceLast;  // seconds since the last call (or since scheduling)
        bool removed = false;
        unsigned id;
    };
    Timer* find(const std::string& key, const void* target);
    const Timer* find(const std::string& key, const void* target) const;

    std::vector<Timer> timers_;
    unsigned nextId_ = 1;
    int updating_ = 0;
};

}  // namespace engine

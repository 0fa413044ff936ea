#pragma once
// BoxTimeline: things the box does later in its own time (the steps of a
// Wi-Fi join, a download that takes a few seconds, the next scan). Times are
// the box clock's elapsed seconds, so a headless run with simulated time
// sees the same sequence as a windowed one. UI thread only: the box's
// update() runs what is due.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace desktop {

class BoxTimeline {
public:
    using Id = uint64_t;

    // Runs `task` at `when` (elapsed seconds); tasks due at the same time run
    // in the order they were added.
    Id at(double when, std::function<void()> task);
    void cancel(Id id);
    // Runs every task due at or before `now`, including ones that those
    // tasks add for a time already passed.
    void runDue(double now);
    bool empty() const { return tasks_.empty(); }
    // The earliest due time; negative when nothing waits.
    double nextDue() const;

private:
    std::multimap<std::pair<double, Id>, std::function<void()>> tasks_;
    Id nextId_ = 1;
};

}  // namespace desktop

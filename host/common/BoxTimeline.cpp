/*
 * Keeps waiting tasks in a map ordered by due time and then by id. The first entry is thus the
 * next to run, and since ids only grow, tasks with equal times keep their order.
 */
#include "host/common/BoxTimeline.h"

namespace desktop {

BoxTimeline::Id BoxTimeline::at(double when, std::function<void()> task) {
    Id id = nextId_++;
    tasks_.emplace(std::make_pair(when, id), std::move(task));
    return id;
}

// The map is ordered by time, so an id takes a full search; one that has already run or is unknown
// changes nothing.
void BoxTimeline::cancel(Id id) {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->first.second == id) {
            tasks_.erase(it);
            return;
        }
    }
}

void BoxTimeline::runDue(double now) {
    while (!tasks_.empty() && tasks_.begin()->first.first <= now) {
        // Taken out and erased before it runs, so a task may add or cancel others without
        // disturbing this loop.
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        task();
    }
}

double BoxTimeline::nextDue() const { return tasks_.empty() ? -1.0 : tasks_.begin()->first.first; }

}  // namespace desktop

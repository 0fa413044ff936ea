#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Frame steps are sums of 1/60 s floats; a timer due within this much counts
// as due, so "after 1.5 s" fires on the 90th frame and not the 91st.
constexpr double kEpsilon = 1e-5;
}  // namespace

Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) {
    for (Timer& t : timers_) {
        if (!t.removed && t.target == target && t.key == key) {
            return &t;
        }
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->find(key, target);
}

void Scheduler::schedule(std::function<void(float)> callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay) {
    if (Timer* existing = find(key, target)) {
        existing->removed = true;
    }
    // An interval that is not positive (NaN included) means every frame: a
    // NaN would otherwise hide the timer from secondsUntilNextTimer.
    const double every = interval > 0 ? interval : 0;
    Timer timer{std::move(callback),
                target,
                key,
                every,
                repeat,
                delay > 0 ? static_cast<double>(delay) : every,
                0,
                false,
                nextId_++};
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = find(key, target)) {
        t->removed = true;
        t->callback = nullptr;  // frees captured state at once
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& t : timers_) {
        if (t.target == target) {
            t.removed = true;
        }
    }
}

void Scheduler::unscheduleAll() {
    for (Timer& t : timers_) {
        t.removed = true;
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const { return find(key, target) != nullptr; }

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.removed; }));
}

void Scheduler::update(float dt) {
    ++updating_;
    // Timers added during this update wait for the next frame; walk by id so
    // that a vector reallocation in a callback does not invalidate the loop.
    const unsigned lastId = nextId_;
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].removed || timers_[i].id >= lastId) {
            continue;
        }
        timers_[i].untilNext -= dt;
        timers_[i].sinceLast += dt;
        if (timers_[i].untilNext > kEpsilon) {
            continue;
        }
        float elapsed = static_cast<float>(timers_[i].sinceLast);
        timers_[i].sinceLast = 0;
        if (timers_[i].repeat == 0) {
            timers_[i].removed = true;
        } else {
            if (timers_[i].repeat != kRepeatForever) {
                --timers_[i].repeat;
            }
            // Keep the rhythm: the next call is one interval after this one
            // was due, but never more than one call per frame.
            timers_[i].untilNext = std::max(timers_[i].untilNext + timers_[i].interval, 0.0);
        }
        std::function<void(float)> callback = timers_[i].callback;  // may unschedule itself
        if (callback) {
            callback(elapsed);
        }
    }
    --updating_;
    if (updating_ == 0) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.removed; }),
                      timers_.end());
    }
}

double Scheduler::secondsUntilNextTimer() const {
    double best = std::numeric_limits<double>::infinity();
    for (const Timer& t : timers_) {
        if (!t.removed) {
            best = std::min(best, t.untilNext);
        }
    }
    return best == std::numeric_limits<double>::infinity() ? -1.0 : std::max(best, 0.0);
}

}  // namespace engine

#include "engine/platform/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FramePacing.h"
#include "engine/platform/RemoteInput.h"

namespace engine {

struct RunLoop::WakeState {
    std::mutex mutex;
    std::condition_variable woken;
    // Counted, never reset: a turn notes the counts before it decides how
    // long to sleep, and any wake-up after that ends the sleep, whenever it
    // comes. (A flag that the sleeper clears loses a wake-up that lands
    // between the decision and the clearing.)
    Counts counts;
    bool quit = false;
    uint32_t eventType = static_cast<uint32_t>(-1);

    Counts current() {
        std::lock_guard<std::mutex> lock(mutex);
        return counts;
    }
    // Ends a wait on the condition variable.
    void notify(bool sdlEvent) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++(sdlEvent ? counts.sdlEvents : counts.wakeUps);
        }
        woken.notify_all();
    }
    // Ends either kind of wait. The SDL event is queued before the
    // condition variable is told, so a sleeper woken here finds it.
    void wake() {
        if (eventType != static_cast<uint32_t>(-1)) {
            SDL_Event event{};
            event.type = eventType;
            SDL_PushEvent(&event);  // thread-safe; ends an SDL wait
        }
        notify(false);
    }

    // Every other event that enters SDL's queue (input, SDL_QUIT on a
    // signal, an event pushed by a script) ends a condition-variable wait
    // too. SDL runs watches just before it queues the event. Its own poll
    // sentinel is no news, and the loop's own event has told already.
    static int onEvent(void* self, SDL_Event* event) {
        auto* state = static_cast<WakeState*>(self);
        if (event->type != SDL_POLLSENTINEL && event->type != state->eventType) state->notify(true);
        return 1;
    }
};

RunLoop::RunLoop(RemoteInput& input, std::function<void()> drawFrame, Options options)
    : input_(input), drawFrame_(std::move(drawFrame)), options_(options), wake_(std::make_shared<WakeState>()) {
    wake_->eventType = SDL_RegisterEvents(1);
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    sdlWaitBlocks_ = name != "offscreen" && name != "dummy";
    if (!sdlWaitBlocks_) SDL_AddEventWatch(&WakeState::onEvent, wake_.get());
    Director::getInstance()->setWakeUpHandler([wake = wake_] { wake->wake(); });
    start_ = lastTick_ = now();
}

RunLoop::~RunLoop() {
    if (!sdlWaitBlocks_) SDL_DelEventWatch(&WakeState::onEvent, wake_.get());
    if (Director* director = Director::getInstanceIfExists()) director->setWakeUpHandler(nullptr);
}

double RunLoop::now() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void RunLoop::quit() {
    {
        std::lock_guard<std::mutex> lock(wake_->mutex);
        wake_->quit = true;
    }
    wake_->wake();
}

double RunLoop::waitSeconds(bool frameWanted, double untilWork, double untilLongPress, double untilFrameSlot) {
    const double slot = std::max(0.0, untilFrameSlot);
    if (frameWanted) return slot;
    double wait = -1;
    for (double t : {untilWork, untilLongPress}) {
        if (t >= 0) wait = wait < 0 ? t : std::min(wait, t);
    }
    // Work due at once (a timer every frame) still comes at most once an interval.
    if (wait < 0) return -1;
    return std::min(std::max(wait, slot), kLongestTimedWaitSeconds);
}

double RunLoop::frameDt(double elapsed, double plannedWait, double maxFrameDt) {
    return FramePacing::step(elapsed, plannedWait, maxFrameDt);
}

bool RunLoop::waitForEvent(SDL_Event& event, double seconds, const Counts& seen) {
    if (sdlWaitBlocks_) {
        if (seconds < 0) return SDL_WaitEvent(&event) == 1;
        if (seconds == 0) return SDL_PollEvent(&event) == 1;
        // SDL times a wait in whole milliseconds from a truncated start, so
        // it may end up to a millisecond early; one more keeps a timer due
        // when the loop wakes for it.
        return SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(seconds * 1000)) + 1) == 1;
    }
    if (SDL_PollEvent(&event) == 1) return true;
    WakeState& w = *wake_;
    std::unique_lock<std::mutex> lock(w.mutex);
    const auto wokenSince = [&w, &seen] {
        return w.counts.wakeUps != seen.wakeUps || w.counts.sdlEvents != seen.sdlEvents;
    };
    if (seconds < 0) {
        w.woken.wait(lock, wokenSince);
    } else if (seconds > 0) {
        w.woken.wait_for(lock, std::chrono::duration<double>(seconds), wokenSince);
    }
    const bool eventComing = w.counts.sdlEvents != seen.sdlEvents;
    lock.unlock();
    if (SDL_PollEvent(&event) == 1) return true;
    // The watch saw an event that another thread is still queueing: give it
    // a moment to land rather than sleep past it next turn.
    return eventComing && SDL_WaitEventTimeout(&event, kEventInFlightMs) == 1;
}

bool RunLoop::runOnce(double maxWaitSeconds) {
    // Before anything that decides how long to sleep: a wake-up from here
    // on ends the sleep.
    const Counts seen = wake_->current();
    Director* director = Director::getInstance();
    ++turns_;
    const double interval = std::max(0.001, director->getAnimationInterval());
    double t = now();
    double wait = waitSeconds(options_.alwaysRedraw || director->needsRedraw(), director->secondsUntilNextWork(),
                              input_.secondsUntilDue(t), lastTick_ + interval - t);
    if (options_.runSeconds >= 0) {
        const double left = std::max(0.0, start_ + options_.runSeconds - t);
        wait = wait < 0 ? left : std::min(wait, left);
    }
    if (maxWaitSeconds >= 0) wait = wait < 0 ? maxWaitSeconds : std::min(wait, maxWaitSeconds);

    SDL_Event event;
    bool got = waitForEvent(event, wait, seen);
    t = now();
    director->tick(static_cast<float>(frameDt(t - lastTick_, wait, options_.maxFrameDt)));
    lastTick_ = t;
    bool quitNow = false;
    while (got) {
        if (event.type == SDL_QUIT) quitNow = true;
        input_.handle(event, t);
        got = SDL_PollEvent(&event) == 1;
    }
    input_.update(t);
    {
        std::lock_guard<std::mutex> lock(wake_->mutex);
        quitNow = quitNow || wake_->quit;
    }
    if (options_.runSeconds >= 0 && t - start_ >= options_.runSeconds) quitNow = true;
    if (quitNow) return false;
    if (options_.alwaysRedraw || director->needsRedraw()) {
        drawFrame_();
        ++framesDrawn_;
    }
    return true;
}

void RunLoop::run() {
    while (runOnce()) {}
}

}  // namespace engine

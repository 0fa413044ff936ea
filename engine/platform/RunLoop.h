#pragma once
// RunLoop: the real-time loop that renders on demand.
//
// Each turn waits for the first of: input, the next timer
// (Director::secondsUntilNextWork), a pending long press or game-pad repeat
// (RemoteInput::secondsUntilDue), or a worker result (the Director's
// wake-up handler pushes an SDL user event). It then ticks
// the Director with the wall-clock time that passed, handles the events, and
// draws a frame only when the Director says the picture may have changed.
// A still screen costs no frames and no busy waiting; while something moves,
// frames come at most once per animation interval (vsync paces them further
// where the renderer has it). `alwaysRedraw` draws every interval instead,
// for comparison.
//
//   RunLoop loop(input, [&] { window->drawFrame(*Director::getInstance()); });
//   loop.run();   // until the window closes or quit() is called

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/FramePacing.h"

namespace engine {

class RemoteInput;

class RunLoop {
public:
    struct Options {
        bool alwaysRedraw = false;
        // Longest step of time one tick may take beyond a planned sleep, so a
        // stall (a debugger, a suspended process) does not jump animations.
        double maxFrameDt = FramePacing::kMaxFrameDt;
        // Ends run() after this many seconds; negative: run until quit.
        double runSeconds = -1;
    };

    RunLoop(RemoteInput& input, std::function<void()> drawFrame, Options options);
    RunLoop(RemoteInput& input, std::function<void()> drawFrame) : RunLoop(input, std::move(drawFrame), Options{}) {}
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Runs until SDL_QUIT, quit() or the run time is over.
    void run();
    // One turn, waiting at most `maxWaitSeconds` (negative: as long as the
    // loop would). False once the loop should end.
    bool runOnce(double maxWaitSeconds = -1);
    // Safe from any thread.
    void quit();

    unsigned framesDrawn() const { return framesDrawn_; }
    unsigned turns() const { return turns_; }

    // The longest timed wait: a timer further away is waited for in turns of
    // this (an extra turn a minute costs nothing, and SDL and the clock take
    // waits in ints and nanoseconds that a far timer would overflow).
    static constexpr double kLongestTimedWaitSeconds = 60;

    // ---- the loop's decisions, for tests ----
    // How long to wait: negative means until an event. `untilWork` and
    // `untilLongPress` are negative when nothing is pending; `untilFrameSlot`
    // is the time left of the current animation interval.
    static double waitSeconds(bool frameWanted, double untilWork, double untilLongPress, double untilFrameSlot);
    // The time step for a tick after `elapsed` seconds of a turn that planned
    // to wait `plannedWait` (negative: until an event): FramePacing's rule.
    static double frameDt(double elapsed, double plannedWait, double maxFrameDt);

private:
    struct WakeState;
    // Wake-ups so far: the loop's own (a worker result, quit) and SDL events
    // seen going into the queue (on drivers where SDL cannot wait).
    struct Counts {
        uint64_t wakeUps = 0;
        uint64_t sdlEvents = 0;
    };
    // The longest wait for an event that another thread is queueing.
    static constexpr int kEventInFlightMs = 20;

    double now() const;
    // Waits `seconds` (negative: until woken) for an event; a wake-up
    // counted after `seen` ends the wait.
    bool waitForEvent(SDL_Event& event, double seconds, const Counts& seen);

    RemoteInput& input_;
    std::function<void()> drawFrame_;
    Options options_;
    // Shared with the Director's wake-up handler, which a worker thread may
    // still be running while the loop goes away.
    std::shared_ptr<WakeState> wake_;
    // SDL waits without polling only on drivers that can; on the offscreen
    // and dummy drivers no input can come, so the loop sleeps on its own
    // condition variable until woken.
    bool sdlWaitBlocks_ = true;
    double start_ = 0;
    double lastTick_ = 0;
    unsigned framesDrawn_ = 0;
    unsigned turns_ = 0;
};

}  // namespace engine

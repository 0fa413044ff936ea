#pragma once
// FramePacing: how far the Director steps in a real-time frame, for every
// real-time session (the window's run loop, the box's renderer entries).
//
// The step is the wall time since the last tick, never negative, and at most
// the wait the loop had planned plus one longest frame (kMaxFrameDt): a loop
// that slept until a timer was due steps the whole sleep, while a stall (the
// process stopped, a debugger, a slow disk) never jumps animations ahead by
// more than a frame. With no planned wait (plannedWait < 0: waiting for
// input only) the step is at most one longest frame.

namespace engine {

class FramePacing {
public:
    static constexpr double kMaxFrameDt = 0.1;

    static double step(double elapsed, double plannedWait, double maxFrameDt = kMaxFrameDt);
};

}  // namespace engine

#pragma once
// RendererSession: the launcher as the host's renderer view drives it, one
// per process. Every call comes on the host's GL thread, which is the
// engine's UI thread, with the host's EGL context current.
//
//   init(w, h, resources)  first call: starts the launcher (resource folder,
//                          stored settings in the host's files directory,
//                          start hook, home scene); later calls: a new
//                          context replaced a lost one, so the GPU state is
//                          made again and the running launcher drawn anew,
//                          or (a new surface around the kept context) the
//                          GPU state stays and the launcher is drawn anew
//   resize(w, h)           the surface changed size
//   render()               steps the engine by the real time since the last
//                          call and draws only when the picture may have
//                          changed; answers the milliseconds until the next
//                          frame is needed (0: the next vsync, -1: not until
//                          input or a message)
//   pause(), resume()      the application's background and foreground hooks
//   touch(action, x, y)    0 down, 1 move, 2 up, 3 cancel; view pixels,
//                          origin top left
//   catchUp()              before keys and host messages (the JNI entries
//                          call it)
//
// A result from a worker thread (a decoded image, an HTTP reply) arrives
// while the host may be waiting for input; the wake-up handler (the JNI
// layer calls the renderer object's requestRender()) tells it to render.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/FramePacing.h"
#include "engine/core/TouchTracker.h"

namespace engine {
class GlesCanvas;
}  // namespace engine
class LumoApplication;

class RendererSession {
public:
    // Longest time step beyond a planned wait, so a stall (the host paused
    // the view, a debugger) does not make animations jump.
    static constexpr double kMaxFrameDt = engine::FramePacing::kMaxFrameDt;
    // The longest answer of render(): a timer further away is asked about again.
    static constexpr int kLongestWaitMs = 60000;

    static RendererSession& instance();

    void init(int width, int height, const std::string& resourceDir);
    void resize(int width, int height);
    int render();
    void pause();
    void resume();
    void touch(int action, float x, float y);
    // Brings the engine's clock up to now before input or a host message
    // is handled, so what they start begins at this moment and the next
    // frame steps only the time since (not the idle time before them).
    void catchUp();

    // Draws at every render() call, as if something moved: for comparison
    // in benchmarks only.
    void setAlwaysRedraw(bool on) { alwaysRedraw_ = on; }

    // Called from any thread when a worker posts a result to the UI thread.
    void setWakeUpHandler(std::function<void()> handler);

    bool isStarted() const { return application_ != nullptr; }
    bool isPaused() const { return paused_; }
    // The canvas (counters for tests and benchmarks), or nullptr.
    const engine::GlesCanvas* canvas() const { return canvas_.get(); }
    // Frames drawn since the launcher started.
    unsigned framesDrawn() const { return framesDrawn_; }
    // Ends the launcher and frees its GPU state (with the context current),
    // so a later init() starts a new one; the GL thread is forgotten.
    void shutdown();

    // ---- the decisions, for tests ----
    // The answer of render() after a frame: 0 while something moves, the
    // time to the next timer, -1 with nothing waiting.
    static int answerFor(bool frameWanted, double secondsUntilWork);
    // The time step for a call `elapsed` seconds after the last, which had
    // answered `plannedWaitMs`.
    static double stepFor(double elapsed, int plannedWaitMs);

private:
    RendererSession() = default;
    ~RendererSession() = default;
    double now() const;
    void start(const std::string& resourceDir);
    void applySize(int width, int height);

    std::unique_ptr<LumoApplication> application_;
    std::unique_ptr<engine::GlesCanvas> canvas_;
    engine::TouchTracker touches_;
    std::function<void()> wakeUp_;
    const void* context_ = nullptr;  // the EGL context of the last init
    int width_ = 0;
    int height_ = 0;
    double lastTick_ = 0;
    int plannedWaitMs_ = -1;
    bool paused_ = false;
    bool alwaysRedraw_ = false;
    unsigned framesDrawn_ = 0;
};

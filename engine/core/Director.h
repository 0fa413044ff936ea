#pragma once
// Director: the engine's clock and frame. It owns the running scene, the
// scheduler, the action manager, the event dispatcher and the UI-thread task
// queue, and decides whether a frame needs drawing.
//
// One frame, tick(dt):
//   1. run the tasks queued for the UI thread (worker results, host messages);
//   2. advance timers, then actions, by dt;
//   3. drain the autorelease pool, and give the memory back to the system
//      when much was freed (MemoryTrim).
// Drawing is separate (drawScene), so tests run the whole engine headless and
// step time by hand: advance(1.5) is exactly 90 frames of 1/60 s.
//
// Design resolution: 1920 x 1080 with a fixed-width policy, so the window
// size in design units is 1920 wide and as high as the frame's aspect gives.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class ActionManager;
class Canvas;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;
class Texture2D;

class Director {
public:
    static Director* getInstance();
    static Director* getInstanceIfExists();
    // Ends the scene, frees every node, timer, action, listener and cached
    // texture, and forgets the instance; the next getInstance() starts anew.
    static void destroyInstance();

    // ---- display ----
    // The frame is the drawable in pixels; the design resolution is kept
    // 1920 wide and the height follows the frame's aspect (fixed width).
    // A size with a side that is not finite and positive is ignored.
    void setFrameSize(Size framePixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design unit.
    float getFrameScale() const;
    // Seconds a frame lasts; a value that is not a positive finite time is ignored.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- scenes ----
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // ---- time ----
    // One frame of dt seconds; a dt that is negative, infinite or NaN counts as 0.
    void tick(float dt);
    // Whole frames of getAnimationInterval() until `seconds` have passed.
    void advance(double seconds);
    double getTotalTime() const { return totalTime_; }
    unsigned getFrameCount() const { return frames_; }

    // ---- drawing ----
    void drawScene(Canvas& canvas);
    // True when the picture may have changed since the last drawScene: a node
    // changed, an action runs, or input or a worker result arrived.
    bool needsRedraw() const;
    void setNeedsRedraw() { needsRedraw_ = true; }
    // Asks the renderer to have `texture` on the GPU by the end of the next
    // frame, so that the frame that first shows it does not pay for the
    // upload (images decoded ahead of a screen). Kept until then.
    void prepareTexture(Texture2D* texture);
    // The textures asked for since the last call, each retained once: the
    // caller releases them (the renderer, at the start of a frame).
    std::vector<Texture2D*> takeTexturesToPrepare();
    // Seconds until something will change by itself (next timer), 0 when an
    // action runs, negative when nothing is waiting: a real-time loop may
    // sleep that long (or until woken).
    double secondsUntilNextWork() const;

    // ---- UI-thread tasks ----
    // Safe from any thread; the task runs at the start of the next frame.
    void postToUiThread(std::function<void()> task);
    // Runs the queued tasks now (tests call this instead of a whole tick).
    void drainUiTasks();
    bool hasPendingUiTasks() const;
    // Called (from the posting thread) whenever a task is posted, so that a
    // sleeping real-time loop can wake up.
    void setWakeUpHandler(std::function<void()> handler);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const { return textureCache_.get(); }

    ~Director();

private:
    Director();
    void updateWinSize();

    Size frameSize_{1920, 1080};
    Size designSize_{1920, 1080};
    Size winSize_{1920, 1080};
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;

    Scene* runningScene_ = nullptr;  // retained
    double totalTime_ = 0;
    unsigned frames_ = 0;
    bool needsRedraw_ = true;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<TextureCache> textureCache_;

    mutable std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::function<void()> wakeUp_;
    std::vector<Texture2D*> toPrepare_;  // retained
};

}  // namespace engine

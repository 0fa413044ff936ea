#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ActionManager.h"
#include "engine/core/Canvas.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/HttpClient.h"
#include "engine/core/MemoryTrim.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace engine {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance() {
    if (!g_director) {
        g_director = new Director();
    }
    return g_director;
}

Director* Director::getInstanceIfExists() { return g_director; }

void Director::destroyInstance() {
    delete g_director;  // the destructor clears g_director first
    // Objects autoreleased while no Director existed (a test that never
    // ran a frame) go too.
    AutoreleasePool::current().drain();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      textureCache_(std::make_unique<TextureCache>()) {
    MemoryTrim::configureAllocator();
}

Director::~Director() {
    // The shared HTTP client posts its results to this Director: stop its
    // threads before the task queue goes.
    HttpClient::destroyInstance();
    // So does the texture cache's decoder: a decode finishing during the
    // teardown would post into the queue while it is being cleared.
    textureCache_->stopBackgroundLoads();
    for (Texture2D* texture : toPrepare_) texture->release();
    toPrepare_.clear();
    // Tear down in an order that lets node destructors still reach the
    // scheduler, action manager and dispatcher.
    if (runningScene_) {
        Scene* scene = runningScene_;
        runningScene_ = nullptr;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    tasks_.clear();
    AutoreleasePool::current().drain();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    AutoreleasePool::current().drain();
    textureCache_.reset();
    AutoreleasePool::current().drain();
    if (g_director == this) g_director = nullptr;
    actionManager_.reset();
    eventDispatcher_.reset();
    scheduler_.reset();
}

// ---- display ----

namespace {
// A size every layout can be computed from: both sides finite and positive.
bool isUsableSize(Size s) { return s.width > 0 && s.height > 0 && std::isfinite(s.width) && std::isfinite(s.height); }
}  // namespace

void Director::setFrameSize(Size framePixels) {
    if (!isUsableSize(framePixels)) return;
    frameSize_ = framePixels;
    updateWinSize();
}

void Director::setDesignResolutionSize(Size design) {
    if (!isUsableSize(design)) return;
    designSize_ = design;
    updateWinSize();
}

void Director::updateWinSize() {
    // Fixed width: the design width always spans the frame; the visible
    // height follows the frame's aspect ratio.
    winSize_ = {designSize_.width, designSize_.width * frameSize_.height / frameSize_.width};
    needsRedraw_ = true;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) animationInterval_ = seconds;
}

float Director::getFrameScale() const { return frameSize_.width / designSize_.width; }

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    if (!runningScene_) replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == runningScene_) return;
    scene->retain();
    Scene* old = runningScene_;
    runningScene_ = scene;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    scene->onEnter();
    needsRedraw_ = true;
}

// ---- time ----

void Director::tick(float dt) {
    // A step that is not a finite, non-negative time (a broken clock) would
    // leave timers and actions stuck on NaN for good: it counts as no time.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    drainUiTasks();
    scheduler_->update(dt);
    actionManager_->update(dt);
    totalTime_ += dt;
    ++frames_;
    AutoreleasePool::current().drain();
    // Pixels decoded for nodes that went before drawing them.
    textureCache_->dropReleasedPixels();
    // After a screen of images went: its memory back to the system.
    MemoryTrim::trimIfDue();
}

void Director::advance(double seconds) {
    const double frame = animationInterval_;
    const long frames = std::lround(std::ceil(seconds / frame - 1e-6));
    for (long i = 0; i < frames; ++i) tick(static_cast<float>(frame));
}

// ---- drawing ----

void Director::drawScene(Canvas& canvas) {
    if (runningScene_) {
        // Nothing past the design frame or the window shows: the walk skips it.
        canvas.setFrame(
            Rect(0, 0, std::max(designSize_.width, winSize_.width), std::max(designSize_.height, winSize_.height)));
        runningScene_->visit(canvas, AffineTransform::identity());
    }
    needsRedraw_ = false;
}

void Director::prepareTexture(Texture2D* texture) {
    if (!texture) return;
    texture->retain();
    toPrepare_.push_back(texture);
    needsRedraw_ = true;
}

std::vector<Texture2D*> Director::takeTexturesToPrepare() {
    std::vector<Texture2D*> taken;
    taken.swap(toPrepare_);
    return taken;
}

bool Director::needsRedraw() const {
    return needsRedraw_ || actionManager_->getNumberOfRunningActions() > 0 || hasPendingUiTasks();
}

double Director::secondsUntilNextWork() const {
    if (actionManager_->getNumberOfRunningActions() > 0 || hasPendingUiTasks()) return 0;
    return scheduler_->secondsUntilNextTimer();
}

// ---- UI-thread tasks ----

void Director::postToUiThread(std::function<void()> task) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.push_back(std::move(task));
        wake = wakeUp_;
    }
    if (wake) wake();
}

void Director::drainUiTasks() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        batch.swap(tasks_);
    }
    if (!batch.empty()) needsRedraw_ = true;
    for (auto& task : batch) task();
}

bool Director::hasPendingUiTasks() const {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    return !tasks_.empty();
}

void Director::setWakeUpHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    wakeUp_ = std::move(handler);
}

}  // namespace engine

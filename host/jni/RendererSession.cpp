#include "host/jni/RendererSession.h"

#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Classes/Data/PlatformInterface.h"
#include "Classes/home/LumoApplication.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/gles/GlesCanvas.h"
#include "host/jni/GlThread.h"
#include "host/jni/JniRenderServices.h"

namespace {

enum TouchAction { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

}  // namespace

RendererSession& RendererSession::instance() {
    static RendererSession session;
    return session;
}

double RendererSession::now() const {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void RendererSession::init(int width, int height, const std::string& resourceDir) {
    const void* context = eglGetCurrentContext();
    if (!application_) {
        canvas_ = std::make_unique<engine::GlesCanvas>();
        applySize(width, height);
        start(resourceDir);
    } else if (context && context == context_ && canvas_->holdsCurrentContext()) {
        // A new surface around the same context: its textures and program
        // are alive and stay in use (forgetting them would leak them all).
        applySize(width, height);
    } else {
        // The old context and everything in it are gone.
        canvas_->contextLost();
        applySize(width, height);
    }
    context_ = context;
    engine::Director::getInstance()->setNeedsRedraw();
    lastTick_ = now();
    plannedWaitMs_ = 0;
}

void RendererSession::start(const std::string& resourceDir) {
    engine::FileUtils::getInstance()->setSearchPaths({resourceDir});
    installJniRenderServices();
    // The stored settings live beside the host's other files; without a
    // files directory they stay in memory for the run.
    const std::string filesDir = PlatformInterface::getInstance()->getFilesDir();
    if (!filesDir.empty() && !engine::StoredSettings::getInstance()->open(filesDir + "/settings.db")) {
        LUMO_LOGW("RendererSession: cannot open %s/settings.db; settings last for this run only", filesDir.c_str());
    }
    engine::Director::getInstance()->setWakeUpHandler(wakeUp_);
    application_ = std::make_unique<LumoApplication>();
    application_->attachView(LumoApplication::kViewTitle);
    if (!application_->onLaunched()) {
        LUMO_LOGE("RendererSession: the launcher did not start");
    }
}

void RendererSession::applySize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize({static_cast<float>(width_), static_cast<float>(height_)});
    // Fixed width: the design window has the surface's aspect and fills it.
    canvas_->setFramebufferSize(width_, height_);
    canvas_->setViewport({0, 0, width_, height_}, director->getWinSize());
    director->setNeedsRedraw();
}

void RendererSession::resize(int width, int height) {
    if (!canvas_) return;
    applySize(width, height);
}

int RendererSession::answerFor(bool frameWanted, double secondsUntilWork) {
    if (frameWanted || secondsUntilWork == 0) return 0;
    if (secondsUntilWork < 0 || std::isnan(secondsUntilWork)) return -1;
    const double ms = std::ceil(secondsUntilWork * 1000);
    return static_cast<int>(std::min(ms, static_cast<double>(kLongestWaitMs)));
}

double RendererSession::stepFor(double elapsed, int plannedWaitMs) {
    return engine::FramePacing::step(elapsed, plannedWaitMs >= 0 ? plannedWaitMs / 1000.0 : -1.0, kMaxFrameDt);
}

void RendererSession::catchUp() {
    if (!application_) return;
    const double t = now();
    engine::Director* director = engine::Director::getInstance();
    // Until the first frame is drawn no animation time passes, however long
    // the host takes from init to its first render: the viewer saw nothing
    // yet, and the first frame shows every animation at its start (the same
    // pixels on every host and machine, as in headless runs).
    const double step = framesDrawn_ == 0 ? 0 : stepFor(t - lastTick_, plannedWaitMs_);
    director->tick(static_cast<float>(step));
    lastTick_ = t;
}

int RendererSession::render() {
    if (!application_) return -1;
    engine::Director* director = engine::Director::getInstance();
    catchUp();
    if (alwaysRedraw_ || director->needsRedraw()) {
        canvas_->drawFrame(*director);
        ++framesDrawn_;
    }
    plannedWaitMs_ = answerFor(alwaysRedraw_ || director->needsRedraw(), director->secondsUntilNextWork());
    return plannedWaitMs_;
}

void RendererSession::pause() {
    if (!application_ || paused_) return;
    paused_ = true;
    application_->onEnteredBackground();
}

void RendererSession::resume() {
    if (!application_ || !paused_) return;
    paused_ = false;
    // The time away is no animation time.
    lastTick_ = now();
    plannedWaitMs_ = 0;
    application_->onEnteringForeground();
    engine::Director::getInstance()->setNeedsRedraw();
}

void RendererSession::touch(int action, float x, float y) {
    if (!application_) return;
    catchUp();
    engine::Director* director = engine::Director::getInstance();
    const float scale = director->getFrameScale() > 0 ? director->getFrameScale() : 1;
    const engine::Vec2 at{x / scale, director->getWinSize().height - y / scale};
    director->setNeedsRedraw();
    switch (action) {
    case kDown: touches_.press(at); break;
    case kMove: touches_.move(at); break;
    case kUp: touches_.lift(at); break;
    case kCancel: touches_.cancel(at); break;
    default: break;
    }
}

void RendererSession::setWakeUpHandler(std::function<void()> handler) {
    wakeUp_ = std::move(handler);
    if (application_) engine::Director::getInstance()->setWakeUpHandler(wakeUp_);
}

void RendererSession::shutdown() {
    if (engine::Director* director = engine::Director::getInstanceIfExists()) director->setWakeUpHandler(nullptr);
    touches_.forget();
    // The scene (and its textures) goes while the canvas can still free
    // their GPU copies.
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
    application_.reset();
    canvas_.reset();
    context_ = nullptr;
    engine::StoredSettings::getInstance()->close();
    framesDrawn_ = 0;
    paused_ = false;
    GlThread::release();
}

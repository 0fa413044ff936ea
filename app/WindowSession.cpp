/*
 * Runs the launcher in an on-screen window. create() hands out a session only once its window
 * exists; run() then turns the event loop, which calls drawFrame() back for a picture, and between
 * turns updates the host and the keyboard focus. Key-ups and long presses arrive from the input
 * object, whose handler is the session, and go on to the launcher's key functions. setHost()
 * belongs before run(): without a host the loop still turns but updates none.
 */
#include "app/WindowSession.h"

#include <cstdlib>

#include "Classes/Data/RemoteKeyInput.h"
#include "app/HostLoop.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/BareXFocus.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

namespace lumo {

namespace {

// A variable set to the empty string counts as unset: DISPLAY="" gives false, DISPLAY=":0" gives
// true.
bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool WindowSession::displayNamed() { return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY"); }

std::unique_ptr<WindowSession> WindowSession::create(const LauncherOptions& options, std::string* error) {
    std::unique_ptr<WindowSession> session(new WindowSession);
    engine::Window::Options windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    session->window_ = engine::Window::create(windowOptions, error);
    if (!session->window_) return nullptr;
    session->title_ = windowOptions.title;
    session->focus_ = engine::BareXFocus::attach(session->window_->sdlWindow());
    session->alwaysRedraw_ = options.alwaysRedraw;
    // The input keeps calling this address; moving the unique_ptr to the caller leaves the session
    // where it is.
    session->input_.setHandler(session.get());
    // A game pad is a second remote; without one the keyboard still is.
    std::string padError;
    if (!session->input_.enableGamepads(&padError)) LUMO_LOGW("WindowSession: %s", padError.c_str());
    return session;
}

// Defined here because the unique_ptr members need the complete Window and BareXFocus types to
// delete them.
WindowSession::~WindowSession() = default;

void WindowSession::drawFrame() {
    // The window may have been resized since the last frame: touches map
    // through the letterbox of the size it has now.
    input_.setLetterbox(window_->letterbox(), window_->pixelsPerPointX(), window_->pixelsPerPointY());
    window_->drawFrame(*engine::Director::getInstance());
}

void WindowSession::run() {
    engine::RunLoop::Options loopOptions;
    loopOptions.alwaysRedraw = alwaysRedraw_;
    engine::RunLoop loop(
        input_, [this] { drawFrame(); }, loopOptions);
    // Input may arrive in the first turn, before any drawFrame() has set the letterbox.
    input_.setLetterbox(window_->letterbox(), window_->pixelsPerPointX(), window_->pixelsPerPointY());
    while (loop.runOnce(kBoxUpdateSeconds)) {
        if (host_) host_->update();
        if (focus_) focus_->update();
    }
}

void WindowSession::keyUp(int androidKeyCode) { lumoKeyUp(androidKeyCode); }

void WindowSession::longPress() { lumoKeyLongPress(); }

}  // namespace lumo

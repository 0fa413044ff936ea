/*
 * Carries out script commands one after another by feeding input to the engine and the host
 * entries, then asking the stage for frames. Most commands end with a frame, so their effect is
 * taken up before the next one starts. No clock is read: durations become frame counts through
 * framesIn, which makes a run depend on the frame interval alone. A command that cannot be carried
 * out throws ScriptError through `fail`, and the commands after it do not run.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <filesystem>

#include "Classes/Data/HostChannel.h"
#include "Classes/Data/RemoteKeyInput.h"
#include "app/TreeDump.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/TextInputBox.h"
#include "engine/core/TouchTracker.h"

namespace lumo {

namespace {

// Frame times are sums of 1/60; this keeps "at 0.4 s" from slipping a frame.
constexpr double kEpsilon = 1e-6;

engine::Director* director() { return engine::Director::getInstance(); }

// Shots and dumps may name a folder that does not exist yet.
void makeParentFolder(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;  // a failure shows when the file is written
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
}

}  // namespace

// The stage and the report stream are kept by reference and pointer, not owned, so they must
// outlive the runner. `report` may be null.
ScriptRunner::ScriptRunner(ScriptStage& stage, std::string scriptName, std::ostream* report)
    : stage_(stage), scriptName_(std::move(scriptName)), report_(report) {}

void ScriptRunner::run(const Script& script) {
    for (const ScriptCommand& command : script.commands()) run(command);
}

void ScriptRunner::run(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
    case Kind::Key:
        press(keyOf(command));
        // The frame between the halves lets the engine handle the key-down before the key-up
        // arrives.
        stage_.frame();
        release(keyOf(command));
        stage_.frame();
        break;
    case Kind::KeyDown:
        press(keyOf(command));
        stage_.frame();
        break;
    case Kind::KeyUp:
        release(keyOf(command));
        stage_.frame();
        break;
    case Kind::Hold: hold(keyOf(command), command.seconds); break;
    case Kind::Wait: wait(command.seconds); break;
    case Kind::Host:
        lumoHostMessage(command.argument);
        stage_.frame();
        break;
    case Kind::Type: type(command); break;
    case Kind::Background:
    case Kind::Foreground: lifecycle(command.kind == Kind::Foreground); break;
    case Kind::Touch: touch(command.x, command.y); break;
    // Shot and dump ask for no frame of their own, so they record the state the previous command
    // left.
    case Kind::Shot: shot(command); break;
    case Kind::Dump: dump(command); break;
    }
}

void ScriptRunner::press(const ScriptKey& key) {
    engine::EventKeyboard event(key.engineKey, true);
    director()->getEventDispatcher()->dispatchEvent(&event);
    director()->setNeedsRedraw();
}

void ScriptRunner::release(const ScriptKey& key) {
    lumoKeyUp(key.androidKeyCode);
    director()->setNeedsRedraw();
}

// Held keys behave as on the box: the key-down repeats while held, and OK,
// Enter and Menu become a long press once held long enough.
void ScriptRunner::hold(const ScriptKey& key, double seconds) {
    const double dt = director()->getAnimationInterval();
    press(key);
    double nextRepeat = kFirstRepeatSeconds;
    // Cleared once the long press is sent, so a hold reports it a single time however long it
    // lasts.
    bool longPressDue = ScriptKeys::hasLongPress(key);
    const int frames = framesIn(seconds);
    // With a 1/60 s frame, "hold ok 1" runs 60 frames. The first repeat comes at frame 24 (0.4 s),
    // the next ones 3 frames apart, and the long press at frame 48 (0.8 s). A hold of 0 skips the
    // loop, so the release follows the press with no frame between.
    for (int i = 1; i <= frames; ++i) {
        stage_.frame();
        // Multiplied out from the frame number rather than summed, so rounding errors do not build
        // up over a long hold.
        const double held = i * dt + kEpsilon;
        // A loop, because a frame longer than the repeat interval can make several repeats due at
        // once.
        while (nextRepeat <= held) {
            press(key);
            nextRepeat += kRepeatSeconds;
        }
        if (longPressDue && kLongPressSeconds <= held) {
            longPressDue = false;
            lumoKeyLongPress();
            director()->setNeedsRedraw();
        }
    }
    release(key);
    stage_.frame();
}

void ScriptRunner::wait(double seconds) {
    const int frames = framesIn(seconds);
    for (int i = 0; i < frames; ++i) stage_.frame();
}

// The same entry the window's text input uses.
void ScriptRunner::type(const ScriptCommand& command) {
    if (!engine::TextInputBox::insertText(command.argument)) {
        fail(command, "no text box has the keyboard to type into (OK on a box opens it)");
    }
    director()->setNeedsRedraw();
    stage_.frame();
}

// The host going away and coming back, as a box's renderer or the desktop
// window reports it.
void ScriptRunner::lifecycle(bool foreground) {
    // With no application object the call is skipped, but the frame below still passes.
    if (engine::Application* application = engine::Application::getInstance()) {
        if (foreground) {
            application->enterForeground();
        } else {
            application->enterBackground();
        }
    }
    director()->setNeedsRedraw();
    stage_.frame();
}

void ScriptRunner::touch(float x, float y) {
    // The point goes in as the script gave it, in design coordinates.
    engine::TouchTracker().tap({x, y});
    director()->setNeedsRedraw();
    stage_.frame();
}

void ScriptRunner::shot(const ScriptCommand& command) {
    makeParentFolder(command.argument);
    std::string error;
    if (!stage_.saveShot(command.argument, &error)) {
        fail(command, "cannot write the screenshot " + command.argument + ": " + error);
    }
    if (report_) *report_ << "wrote " << command.argument << "\n";
}

void ScriptRunner::dump(const ScriptCommand& command) {
    makeParentFolder(command.argument);
    // With no running scene the file holds a JSON null, which is not an error.
    if (!dumpTreeToFile(director()->getRunningScene(), command.argument)) {
        fail(command, "cannot write the tree dump " + command.argument);
    }
    if (report_) *report_ << "wrote " << command.argument << "\n";
}

ScriptKey ScriptRunner::keyOf(const ScriptCommand& command) const {
    std::optional<ScriptKey> key = ScriptKeys::find(command.argument);
    // Script::parse admits only known names; a hand-made command may not.
    if (!key) fail(command, "unknown key \"" + command.argument + "\"");
    return *key;
}

void ScriptRunner::fail(const ScriptCommand& command, const std::string& message) const {
    throw ScriptError(scriptName_ + ":" + std::to_string(command.line) + ": " + message);
}

// Rounds up, so at least the time asked for passes: 0.41 s at 1/60 s is 24.6 frames and becomes
// 25. Taking off the epsilon keeps 0.4 s at 24 when the division lands a hair above it. The
// negated tests also send NaN to 0. The script limit of 86400 s makes 5,184,000 such frames, well
// within an int.
int ScriptRunner::framesIn(double seconds) {
    const double dt = director()->getAnimationInterval();
    if (!(seconds > 0) || !(dt > 0)) return 0;
    return static_cast<int>(std::ceil(seconds / dt - kEpsilon));
}

}  // namespace lumo

// lumo-launcher: the TV launcher on a simulated set-top box. See
// LauncherOptions.h for the command line and ScriptRunner.h for scripts.

#include <iostream>
#include <memory>
#include <optional>

#include "app/DemoScript.h"
#include "app/HeadlessSession.h"
#include "app/LaunchError.h"
#include "app/Launcher.h"
#include "app/LauncherOptions.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WindowSession.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

using namespace lumo;

namespace {

// Plays a script to its end on the session's simulated clock. The host is started first, as the
// session needs its loop before the scene launches and the script begins to send it input. The
// demo gives the runner no output stream and prints the screenshot folder instead.
int runHeadless(Launcher& launcher, HeadlessSession& session, const Script& script, const std::string& scriptName,
                bool demo) {
    launcher.startHost(&HeadlessSession::simulatedSeconds);
    session.setHost(launcher.hostLoop());
    launcher.launch();
    ScriptRunner runner(session, scriptName, demo ? nullptr : &std::cout);
    try {
        runner.run(script);
    } catch (const ScriptError& e) {
        // Turned into a LaunchError so that a failing script ends in main() with a message and
        // exit code 1.
        throw LaunchError(e.what());
    }
    if (demo) std::cout << "lumo-launcher: the demo's screenshots are in " << launcher.options().shotsDir << "\n";
    return 0;
}

// Picks one of two paths: a window in real time, or a headless session that plays a script or the
// built-in demo.
int run(LauncherOptions options) {
    engine::setLogLevel(options.logLevel());
    const bool scripted = !options.scriptFile.empty();
    Script script;
    try {
        // Loaded before the defaults are filled in and the launcher is built, so a bad script file
        // ends the run early.
        if (scripted) script = Script::load(options.scriptFile);
    } catch (const ScriptError& e) {
        throw LaunchError(e.what());
    }

    // True when the demo is already the choice: no script, and either headless or no display. With
    // DISPLAY=":0" and neither option given it is false.
    options.fillDefaults(!scripted && (options.headless || !WindowSession::displayNamed()));
    if (options.dataDir.empty()) throw LaunchError("cannot make a data directory in the temporary folder");

    // Declared before the launcher, so that the scene and its textures go
    // before the renderer that drew them.
    std::unique_ptr<WindowSession> window;
    std::unique_ptr<HeadlessSession> headless;
    auto launcher = std::make_unique<Launcher>(options);

    // A script takes the headless path even where a display is named.
    if (!options.headless && !scripted && WindowSession::displayNamed()) {
        // The launcher starts (its host's clock in real time) while the
        // window opens.
        std::string error;
        // The lambda fills `window` and `error` by reference; both are read only after this call
        // returns.
        launcher->startAlongside([&] { window = WindowSession::create(options, &error); },
                                 engine::Window::Options().title);
        if (window) {
            window->setHost(launcher->hostLoop());
            window->run();
            return 0;
        }
        std::cerr << "lumo-launcher: no window (" << error << "); running headless\n";
        // Started for a window: start again, on simulated time.
        launcher.reset();
        launcher = std::make_unique<Launcher>(options);
    }
    launcher->prepare();
    // The demo's text depends on the screenshot folder, so it is made only here, once the options
    // are complete.
    if (!scripted) script = Script::parse(DemoScript::text(options.shotsDir), "the built-in demo");
    std::string error;
    headless = HeadlessSession::create(&error);
    if (!headless) throw LaunchError("cannot draw offscreen: " + error);
    return runHeadless(*launcher, *headless, script, scripted ? options.scriptFile : "the built-in demo", !scripted);
}

}  // namespace

// The exit code is the parser's own when it yields no options, otherwise run()'s result, or 1
// after an exception.
int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<LauncherOptions> options = LauncherOptions::parse(argc, argv, std::cout, std::cerr, &exitCode);
    if (!options) return exitCode;
    try {
        return run(*options);
    } catch (const LaunchError& e) {
        std::cerr << "lumo-launcher: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "lumo-launcher: " << e.what() << "\n";
    }
    return 1;
}

#pragma once
// LauncherOptions: the lumo-launcher command line.
//
//   --headless            no window: simulated time, frames drawn offscreen
//   --host box|system     the simulated box (default) or the system host of
//                         a real Linux box
//   --box FILE.json       the simulated box (default: the demo box)
//   --data-dir DIR        the host's files directory (default: per user)
//   --script FILE         run a script headless, then exit
//   --requests-log FILE   host requests, replies and messages as JSON lines
//   --shots DIR           where the built-in demo writes its screenshots
//   --wallpapers DIR      pictures the box serves as its hot wallpapers
//   --fullscreen          a full-screen window
//   --window WxH          the window's size (default 1280x720)
//   --always-redraw       draw every frame, not only when something changed
//   --verbose             info lines in the log too (warnings and errors
//                         always go to stderr)
//
// A file or folder option given an empty name is a bad command line.

#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"

namespace lumo {

struct LauncherOptions {
    bool headless = false;
    std::string host = "box";  // "box" or "system"
    std::string boxFile;
    std::string dataDir;
    std::string scriptFile;
    std::string requestsLog;
    std::string shotsDir;
    std::string wallpapersDir;
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool alwaysRedraw = false;
    bool verbose = false;

    // The options as given (see fillDefaults); nothing after --help (help
    // on `out`, exit code 0) or a bad command line (the reason on `err`,
    // exit code 2).
    static std::optional<LauncherOptions> parse(int argc, const char* const argv[], std::ostream& out,
                                                std::ostream& err, int* exitCode);
    // Fills in what was not given: the demo box; the per-user data
    // directory, or for the built-in demo a fresh one in the temporary
    // folder, so that every demo starts from the box file; its "shots"
    // folder for the demo's screenshots.
    void fillDefaults(bool demo);

    // The lowest level of log line the run shows.
    engine::LogLevel logLevel() const;
    bool systemHost() const { return host == "system"; }

    // "1280x720" into its two numbers, each 64 to 16384; false otherwise.
    static bool parseWindowSize(const std::string& text, int* width, int* height);
};

}  // namespace lumo

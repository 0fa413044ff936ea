/*
 * Turns the command line into a LauncherOptions value, or into a message and an exit code. `parse`
 * lets CLI11 write straight into the fields, then makes the checks that span options or need their
 * own wording: empty names, options that clash with the system host, and the window size. Paths
 * that were not given are still empty at that point. The caller fills them with `fillDefaults` as
 * a second step, once it knows whether this is the demo run.
 */
#include "app/LauncherOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/InstallPaths.h"

namespace lumo {

namespace {

// Reads one side of a window size, and leaves `out` alone unless the whole text passes. from_chars
// takes no leading space or "+", reports empty or overflowing text through `ec`, and stops at the
// first odd character, so "720p" fails because `ptr` is not at the end.
bool parseDimension(const std::string& text, int* out) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 64 || value > 16384) return false;
    *out = value;
    return true;
}

}  // namespace

void LauncherOptions::fillDefaults(bool demo) {
    if (boxFile.empty()) boxFile = InstallPaths::demoBoxFile();
    // Settled before `shotsDir`, whose default is built from it below.
    if (dataDir.empty()) dataDir = demo ? InstallPaths::freshTemporaryDir("lumo-demo") : InstallPaths::defaultDataDir();
    // Made absolute once: the host hands out paths inside it (the blurred
    // wallpaper is stored as one), which must name the same file whatever
    // the working folder of a later run.
    if (!dataDir.empty()) {
        std::error_code ignored;
        // The error_code form gives an empty path on failure instead of throwing, and `dataDir`
        // then stays as given. Run in /home/tv, "data/../box/" becomes "/home/tv/box/" here, and
        // the loop below drops the last slash. A bare "/" is kept by the size check.
        const std::filesystem::path absolute = std::filesystem::absolute(dataDir, ignored);
        if (!absolute.empty()) dataDir = absolute.lexically_normal().string();
        while (dataDir.size() > 1 && dataDir.back() == '/') dataDir.pop_back();
    }
    if (shotsDir.empty()) shotsDir = dataDir + "/shots";
}

engine::LogLevel LauncherOptions::logLevel() const {
    return verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
}

// Splits at the first "x" or "X". In "1280x720x2" the second part is "720x2", which parseDimension
// refuses because it stops at the "x". Both numbers go into locals first, so a bad height does not
// leave a new width behind.
bool LauncherOptions::parseWindowSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseDimension(text.substr(0, x), &w) || !parseDimension(text.substr(x + 1), &h)) return false;
    *width = w;
    *height = h;
    return true;
}

// CLI11 keeps references to the fields of the local `options` and fills them during app.parse, so
// the checks after it can read either the fields or the app's own record of what was given. Each
// return sets `exitCode` first.
std::optional<LauncherOptions> LauncherOptions::parse(int argc, const char* const argv[], std::ostream& out,
                                                      std::ostream& err, int* exitCode) {
    LauncherOptions options;
    std::string windowSize;
    CLI::App app(
        "The TV launcher on a simulated set-top box. With a display it opens a window;\n"
        "without one, or with --headless, it runs in simulated time and plays a demo\n"
        "(or the --script) that writes screenshots.",
        "lumo-launcher");
    app.add_flag("--headless", options.headless, "No window: simulated time, frames drawn offscreen");
    // IsMember turns down any other word, which lets systemHost() tell the two hosts apart by one
    // comparison.
    app.add_option("--host", options.host,
                   "The host: box, the simulated box (default); system, this Linux machine's\n"
                   "own apps and settings")
        ->type_name("box|system")
        ->check(CLI::IsMember({"box", "system"}));
    app.add_option("--box", options.boxFile, "The simulated box file (default: the demo box)")->type_name("FILE");
    app.add_option("--data-dir", options.dataDir,
                   "The host's files directory: settings, box state, wallpapers\n"
                   "(default: $XDG_DATA_HOME/lumo-launcher or ~/.local/share/lumo-launcher;\n"
                   "the built-in demo: a fresh folder in $TMPDIR or /tmp)")
        ->type_name("DIR");
    app.add_option("--script", options.scriptFile, "Run this script headless, then exit")->type_name("FILE");
    app.add_option("--requests-log", options.requestsLog,
                   "Append every host request, reply and message to FILE as JSON lines")
        ->type_name("FILE");
    app.add_option("--shots", options.shotsDir, "Folder of the demo's screenshots (default: DATA-DIR/shots)")
        ->type_name("DIR");
    app.add_option("--wallpapers", options.wallpapersDir,
                   "Folder of JPEG or PNG pictures the box serves as its hot wallpapers\n"
                   "(instead of the box file's \"wallpapers\" folder)")
        ->type_name("DIR");
    app.add_flag("--fullscreen", options.fullscreen, "Full-screen window");
    app.add_option("--window", windowSize, "Window size (default 1280x720)")->type_name("WxH");
    app.add_flag("--always-redraw", options.alwaysRedraw, "Draw every frame at 60 fps, for comparison");
    app.add_flag("--verbose", options.verbose, "Log info lines too (warnings and errors always go to stderr)");

    try {
        // Throws for --help as well as for mistakes, so both leave through the handler below.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 answers 0 for --help; every other failure is a usage error.
        *exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
        return std::nullopt;
    }
    // An empty name would quietly mean the default (or nothing at all).
    for (const char* name : {"--box", "--data-dir", "--script", "--requests-log", "--shots"}) {
        // The count is needed because an option left out and one given as "" both leave the field
        // empty.
        if (app.count(name) > 0 && app[name]->as<std::string>().empty()) {
            err << "lumo-launcher: " << name << ": expected a name, got \"\"\n";
            *exitCode = 2;
            return std::nullopt;
        }
    }
    // The system host has no box file and serves no wallpaper folder.
    if (options.systemHost()) {
        // Stops at the first clash, so with both options given only --box is named.
        for (const char* name : {"--box", "--wallpapers"}) {
            if (app.count(name) == 0) continue;
            err << "lumo-launcher: " << name << " is for the simulated box; it does not go with --host system\n";
            *exitCode = 2;
            return std::nullopt;
        }
    }
    // Without --window the text is empty and the fields keep their 1280 and 720.
    if (!windowSize.empty() && !parseWindowSize(windowSize, &options.windowWidth, &options.windowHeight)) {
        err << "lumo-launcher: --window: expected WIDTHxHEIGHT such as 1280x720 (64 to 16384 each), got \""
            << windowSize << "\"\n";
        *exitCode = 2;
        return std::nullopt;
    }
    *exitCode = 0;
    return options;
}

}  // namespace lumo

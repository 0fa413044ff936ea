#include "host/linux/AppIcon.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "host/linux/SvgRaster.h"

extern char** environ;

namespace fs = std::filesystem;

namespace linux {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The modification time in nanoseconds, -1 when it cannot be read.
long long stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// The icon theme search path, user first.
std::vector<fs::path> dataDirs() {
    std::vector<fs::path> dirs{g_get_user_data_dir()};
    for (const gchar* const* d = g_get_system_data_dirs(); *d; ++d) dirs.emplace_back(*d);
    return dirs;
}

// "48x48" -> 48, "scalable" -> 0, anything else -> -1.
int folderSize(const std::string& name) {
    if (name == "scalable") return 0;
    size_t x = name.find('x');
    if (x == std::string::npos || x == 0) return -1;
    try {
        return std::stoi(name.substr(0, x));
    } catch (...) {
        return -1;
    }
}

// Every icon of one theme folder (e.g. .../icons/hicolor), each name's best
// file: a scalable SVG, else the largest PNG.
void readTheme(const fs::path& theme, std::map<std::string, std::string>& into) {
    std::error_code ec;
    if (!fs::is_directory(theme, ec)) return;
    struct Best {
        std::string svg, png;
        int pngSize = -1;
    };
    std::map<std::string, Best> found;
    for (const auto& sizeDir : fs::directory_iterator(theme, ec)) {
        const int size = folderSize(sizeDir.path().filename().string());
        if (size < 0) continue;
        std::error_code inner;
        for (const auto& context : fs::directory_iterator(sizeDir.path(), inner)) {
            std::error_code files;
            for (const auto& file : fs::directory_iterator(context.path(), files)) {
                const std::string name = file.path().filename().string();
                std::error_code type;
                if (!file.is_regular_file(type)) continue;
                if (size == 0 && endsWith(name, ".svg")) {
                    Best& b = found[name.substr(0, name.size() - 4)];
                    if (b.svg.empty()) b.svg = file.path().string();
                } else if (endsWith(name, ".png")) {
                    Best& b = found[name.substr(0, name.size() - 4)];
                    if (size > b.pngSize) {
                        b.png = file.path().string();
                        b.pngSize = size;
                    }
                }
            }
        }
    }
    for (const auto& [name, best] : found) into.emplace(name, best.svg.empty() ? best.png : best.svg);
}

// Written by the drawing child: the SVG drawn into `partial`, its exit status
// saying whether that worked. Only what the drawing needs runs here.
// The budget is processor time: on a loaded machine a plain icon may take
// long on the clock yet little of the processor, while an SVG bomb uses the
// processor all along. The kernel stops the child when it has used its share.
[[noreturn]] void drawInChild(const std::string& svg, const std::string& partial, int size, int budgetMs) {
    const rlim_t seconds = static_cast<rlim_t>((budgetMs + 999) / 1000);
    const rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    _exit(AppIcon::rasterise(svg, partial, size) ? 0 : 1);
}

constexpr const char* kSvgConverter = "/usr/bin/rsvg-convert";  // librsvg's own command
constexpr const char* kLimiter = "/usr/bin/prlimit";            // util-linux

// Starts the drawing of `svg` into `partial` in a process of its own; its pid,
// or -1. Where librsvg's command is installed it is started afresh (under
// prlimit's processor limit): a child forked from this process, whose GLib
// threads may hold the type system's lock at that moment, can wait on that
// lock for ever. Without the command the drawing is forked as a last resort.
pid_t startDrawing(const std::string& svg, const std::string& partial, int size, int budgetMs) {
    if (::access(kSvgConverter, X_OK) == 0 && ::access(kLimiter, X_OK) == 0) {
        const int seconds = (budgetMs + 999) / 1000;
        const std::string cpu = "--cpu=" + std::to_string(seconds) + ":" + std::to_string(seconds + 1);
        const std::string side = std::to_string(size);
        const char* argv[] = {
            kLimiter,     cpu.c_str(),           "--",       kSvgConverter, "--width",  side.c_str(),    "--height",
            side.c_str(), "--keep-aspect-ratio", "--format", "png",         "--output", partial.c_str(), svg.c_str(),
            nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, kLimiter, &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    const pid_t child = fork();
    if (child == 0) drawInChild(svg, partial, size, budgetMs);
    return child;
}

}  // namespace

IconTheme IconTheme::read() {
    IconTheme theme;
    for (const fs::path& dir : dataDirs()) {
        std::map<std::string, std::string> here;
        readTheme(dir / "icons" / "hicolor", here);
        for (auto& [name, file] : here) theme.hicolor_.emplace(name, std::move(file));
    }
    for (const fs::path& dir : dataDirs()) {
        for (const char* ext : {".png", ".svg"}) {
            for (const char* folder : {"icons", "pixmaps"}) {
                std::error_code ec;
                for (const auto& file : fs::directory_iterator(dir / folder, ec)) {
                    const std::string name = file.path().filename().string();
                    std::error_code type;
                    if (!endsWith(name, ext) || !file.is_regular_file(type)) continue;
                    theme.loose_.emplace(name.substr(0, name.size() - 4), file.path().string());
                }
            }
        }
    }
    return theme;
}

std::string IconTheme::find(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos) return "";
    if (auto it = hicolor_.find(name); it != hicolor_.end()) return it->second;
    if (auto it = loose_.find(name); it != loose_.end()) return it->second;
    return "";
}

std::string AppIcon::sourceFor(GIcon* icon, const IconTheme& theme) {
    if (!icon) return "";
    if (G_IS_FILE_ICON(icon)) {
        GFile* file = g_file_icon_get_file(G_FILE_ICON(icon));
        char* path = file ? g_file_get_path(file) : nullptr;
        std::string found = path ? path : "";
        g_free(path);
        const bool usable = endsWith(found, ".png") || endsWith(found, ".svg");
        return usable && isFile(found) ? found : "";
    }
    if (G_IS_THEMED_ICON(icon)) {
        // The names run from the most specific to the most general.
        for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon)); n && *n; ++n) {
            std::string found = theme.find(*n);
            if (!found.empty()) return found;
        }
    }
    return "";
}

std::string AppIcon::drawnPathFor(const std::string& svg) const {
    // One drawn copy per source file, named after it and its full path.
    const std::string stem = fs::path(svg).stem().string();
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(svg));
    return cacheDir_ + "/" + stem + "-" + hash + ".png";
}

std::string AppIcon::cachedPng(const std::string& source) const {
    if (source.empty()) return "";
    if (endsWith(source, ".png")) return source;
    if (!endsWith(source, ".svg")) return "";  // XPM and others: the tile shows no icon
    const std::string png = drawnPathFor(source);
    const long long drawn = stamp(png);
    return drawn >= 0 && drawn >= stamp(source) ? png : "";
}

bool AppIcon::needsDrawing(const std::string& source) const {
    if (!endsWith(source, ".svg") || !cachedPng(source).empty()) return false;
    auto failed = failed_.find(source);
    return failed == failed_.end() || failed->second != stamp(source);
}

std::string AppIcon::draw(const std::string& source) {
    if (!needsDrawing(source)) return cachedPng(source);
    ++drawingsStarted_;
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    const long long version = stamp(source);
    const std::string png = drawnPathFor(source);
    const std::string partial = png + ".part";
    fs::remove(partial, ec);
    // librsvg cannot be interrupted, and a small SVG can take minutes: the
    // drawing runs in a process of its own that is stopped when it overruns.
    const pid_t child = startDrawing(source, partial, kSvgSize, drawBudgetMs_);
    bool ok = false;
    if (child < 0) {
        LUMO_LOGW("system host: icon %s: cannot start its drawing", source.c_str());
    } else {
        // On the clock a child may take longer than its processor budget (the
        // machine is busy), but not for ever: one that waits on something
        // (a lock, a file) is stopped too.
        const auto deadline =
            std::chrono::steady_clock::now() + kWallClockFactor * std::chrono::milliseconds(drawBudgetMs_);
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            LUMO_LOGW("system host: icon %s: drawing it took over %d ms; the app keeps the default icon",
                      source.c_str(), kWallClockFactor * drawBudgetMs_);
        } else {
            ok = done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!ok && done == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
                LUMO_LOGW(
                    "system host: icon %s: drawing it took over %d ms of processor time; the app keeps "
                    "the default icon",
                    source.c_str(), drawBudgetMs_);
            } else if (!ok && done == child && WIFSIGNALED(status)) {
                LUMO_LOGW("system host: icon %s: its drawing ended by signal %d", source.c_str(), WTERMSIG(status));
            }
        }
    }
    if (ok) fs::rename(partial, png, ec);
    if (!ok || ec) {
        fs::remove(partial, ec);
        failed_[source] = version;
        return "";
    }
    return png;
}

bool AppIcon::rasterise(const std::string& svg, const std::string& png, int size) {
    return SvgRaster::toPng(svg, png, size, size, SvgRaster::kTransparent, "icon");
}

}  // namespace linux

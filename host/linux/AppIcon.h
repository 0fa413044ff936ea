#pragma once
// AppIcon: an app's icon as a PNG file the engine can load.
//
// A themed icon name is looked up in the icon theme search path (IconTheme):
// the "icons" folder of the user's data directory and of every system data
// directory (hicolor theme, then the theme folders' own files), then the
// "pixmaps" folders. Among the sizes found the largest PNG is taken, unless
// a scalable SVG is there; an icon given as a file is used as it is.
//
// SVG icons are drawn by librsvg at kSvgSize pixels into the cache folder,
// once (again only when the SVG is newer than the drawn copy). A drawing
// runs in a child process with a time budget: one that overruns is killed.
// A drawing that overran or failed is remembered (with the SVG's time
// stamp), so the entry keeps the default icon and the same file is not tried
// again until it changes.
//
// Not thread-safe: one thread (the host's entry scanner) uses an AppIcon.

#include <gio/gio.h>

#include <map>
#include <string>
#include <vector>

namespace linux {

// The icon files of the search path, read once: name -> best file.
class IconTheme {
public:
    // Walks the search path of the current XDG data directories.
    static IconTheme read();
    // The icon file (PNG or SVG) a themed icon name resolves to; "".
    std::string find(const std::string& name) const;

private:
    std::map<std::string, std::string> hicolor_;  // the first data dir's hicolor match wins
    std::map<std::string, std::string> loose_;    // icons/NAME.ext and pixmaps/NAME.ext
};

class AppIcon {
public:
    static constexpr int kSvgSize = 256;
    // Processor time a drawing may take; on the clock it may take this many
    // times as long before it is stopped.
    static constexpr int kDrawBudgetMs = 2000;
    static constexpr int kWallClockFactor = 5;

    // `cacheDir`: where drawn SVG icons are kept (made when missing).
    explicit AppIcon(std::string cacheDir, int drawBudgetMs = kDrawBudgetMs)
        : cacheDir_(std::move(cacheDir)), drawBudgetMs_(drawBudgetMs) {}

    // The source file (PNG or SVG) for `icon` (may be null); "" when none.
    static std::string sourceFor(GIcon* icon, const IconTheme& theme);
    // The PNG for a source file without drawing anything: the file itself,
    // or the SVG's drawn copy when it is up to date; "" otherwise.
    std::string cachedPng(const std::string& source) const;
    // True when `source` is an SVG that still has to be drawn (and did not
    // fail before in its present version).
    bool needsDrawing(const std::string& source) const;
    // Draws the SVG `source` (within the budget); its PNG, or "" when the
    // drawing failed or overran (remembered).
    std::string draw(const std::string& source);

    // `svg` drawn at size x size into `png` in this process; false when it cannot be.
    static bool rasterise(const std::string& svg, const std::string& png, int size);
    int drawingsStarted() const { return drawingsStarted_; }

private:
    std::string drawnPathFor(const std::string& svg) const;

    std::string cacheDir_;
    int drawBudgetMs_;
    std::map<std::string, long long> failed_;  // SVG -> its time stamp when it failed
    int drawingsStarted_ = 0;
};

}  // namespace linux

#pragma once
// AppIcon: an app's icon as a PNG file the engine can load.
//
// A themed icon name is looked up in the icon theme search path: the
// "icons" folder of the user's data directory and of every system data
// directory (hicolor theme, then the theme folders' own files), then the
// "pixmaps" folders. Among the sizes found the largest PNG is taken, unless
// a scalable SVG is there; an icon given as a file is used as it is. SVG
// icons are drawn by librsvg at kSvgSize pixels into the cache folder, once
// (again only when the SVG is newer than the drawn copy).

#include <gio/gio.h>

#include <string>

namespace linux {

class AppIcon {
public:
    static constexpr int kSvgSize = 256;

    // `cacheDir`: where drawn SVG icons are kept (made when missing).
    explicit AppIcon(std::string cacheDir) : cacheDir_(std::move(cacheDir)) {}

    // The PNG for `icon` (may be null); "" when none is found or it cannot
    // be drawn.
    std::string pngFor(GIcon* icon) const;
    // The icon file (PNG or SVG) a themed icon name resolves to; "".
    static std::string findThemed(const std::string& name);
    // `svg` drawn at size x size into `png`; false when it cannot be.
    static bool rasterise(const std::string& svg, const std::string& png, int size);

private:
    std::string usable(const std::string& file) const;

    std::string cacheDir_;
};

}  // namespace linux

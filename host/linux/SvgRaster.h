#pragma once
// SvgRaster: an SVG file drawn with librsvg into a PNG of a given size, for
// the app icons and the desktop's wallpaper artwork.
//
//   SvgRaster::toPng("/usr/share/…/app.svg", "/tmp/app.png", 256, 256, SvgRaster::kTransparent, "icon");

#include <string>

namespace linux {

class SvgRaster {
public:
    enum Background { kTransparent, kOpaque };

    // Draws `svg` to fill width x height and writes the picture to `png`
    // (written in place: callers write to a temporary name and rename it).
    // False, with a warning naming `what` and the file, when the SVG cannot
    // be read or drawn or the PNG cannot be written.
    static bool toPng(const std::string& svg, const std::string& png, int width, int height, Background background,
                      const char* what);
};

}  // namespace linux

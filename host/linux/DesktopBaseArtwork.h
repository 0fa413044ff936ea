#pragma once
// DesktopBaseArtwork: the desktop wallpapers of Debian's desktop-base
// themes (/usr/share/desktop-base/THEME-theme/wallpaper/contents/images/
// 1920x1080.svg), drawn once into PNG pictures that the wallpaper service
// can serve like any other ("Emerald.png", "Joy.png", ...).
//
// Drawing all of them takes a few seconds: the system host does it on its
// worker thread, at start, only when the box has no other pictures. A
// picture already drawn from an unchanged source is kept.
//
//   DesktopBaseArtwork::draw("/usr/share/desktop-base", dataDir + "/cache/desktop-base");

#include <string>
#include <vector>

namespace linux {

class DesktopBaseArtwork {
public:
    static constexpr const char* kRoot = "/usr/share/desktop-base";
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    struct Artwork {
        std::string svg;   // the theme's 1920 x 1080 wallpaper
        std::string name;  // "Emerald" for emerald-theme
    };
    // The themes' wallpapers, by theme name.
    static std::vector<Artwork> find(const std::string& root);
    // Draws it into `folder` as NAME.png, unless that is drawn from the
    // source as it is; false (with a warning) when it cannot be drawn.
    static bool draw(const Artwork& artwork, const std::string& folder);
    // All of them; the number of pictures the folder then holds.
    static int draw(const std::string& root, const std::string& folder);
};

}  // namespace linux

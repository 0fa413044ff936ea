#pragma once
// LocalWallpapers: the folder of the box's own pictures that the system
// host serves as its hot-wallpaper list (through host/common's
// WallpaperService, which the simulated box serves its pictures with, so the
// store lists them as it lists the box's).
//
// The folder is the one the settings name ("wallpapers"), else the first of
// these that holds a JPEG or PNG picture, directly or in one of its
// sub-folders (the first by name that does):
//
//   the user's pictures folder's "Wallpapers" (XDG_PICTURES_DIR, else
//   ~/Pictures), /usr/share/backgrounds, /usr/share/wallpapers
//
// and, when none does, desktop-base's artwork, which is SVG: the system
// host draws it into pictures first (DesktopBaseArtwork).
//
//   std::string dir = LocalWallpapers::folder(LocalWallpapers::candidates(settings));

#include <string>
#include <vector>

#include "host/linux/SystemSettings.h"

namespace linux {

class LocalWallpapers {
public:
    // The folders to look in, in order: only the settings' one when they
    // name one.
    static std::vector<std::string> candidates(const SystemSettings& settings);
    // The first candidate, or sub-folder of one, that holds a picture; ""
    // when none does.
    static std::string folder(const std::vector<std::string>& candidates);
};

}  // namespace linux

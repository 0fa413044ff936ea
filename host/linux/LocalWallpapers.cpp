/*
 * Picks one folder to serve pictures from: candidates() gives the places to look, and folder()
 * tries them in turn, first directly and then one level of sub-folders down. A folder whose
 * reading fails with BoxFileError counts as holding no pictures.
 */
#include "host/linux/LocalWallpapers.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>

#include "host/common/BoxFileError.h"
#include "host/common/WallpaperFolder.h"

namespace fs = std::filesystem;

namespace linux {
namespace {

bool holdsPictures(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    try {
        return !desktop::WallpaperFolder::read(dir).empty();
    } catch (const desktop::BoxFileError&) {
        return false;  // unreadable: the next one
    }
}

std::vector<std::string> subFolders(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_directory(ec)) out.push_back(entry.path().string());
    }
    // Directory iteration has no set order; sorting keeps the choice the same while the folders
    // are unchanged.
    std::sort(out.begin(), out.end());
    return out;
}

std::string picturesFolder() {
    const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    if (xdg && *xdg) return xdg;
    return std::string(g_get_home_dir()) + "/Pictures";
}

}  // namespace

std::vector<std::string> LocalWallpapers::candidates(const SystemSettings& settings) {
    // A named folder is the sole candidate, so the system folders are not tried even when it holds
    // no picture.
    if (!settings.wallpapers.empty()) return {settings.wallpapers};
    return {picturesFolder() + "/Wallpapers", "/usr/share/backgrounds", "/usr/share/wallpapers"};
}

std::string LocalWallpapers::folder(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        if (holdsPictures(dir)) return dir;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (const std::string& sub : subFolders(dir)) {
            if (holdsPictures(sub)) return sub;
        }
    }
    return "";
}

}  // namespace linux

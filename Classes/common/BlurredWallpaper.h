#pragma once
// BlurredWallpaper: which picture the settings screens and the wallpaper
// store draw under their content.
//
// The stored setting "main_bg_image_tag" names the blurred copy of the
// applied wallpaper, as the host reported it (a path). That file may have
// gone (the data folder moved, the file deleted) or be no picture; a screen
// then shows the plain wallpaper ("main_bg_image_normal_tag"), and failing
// that the package's "blur_bg.jpg", never an empty sprite through which the
// home screen shows.

#include <string>

class BlurredWallpaper {
public:
    static constexpr const char* kSettingKey = "main_bg_image_tag";
    static constexpr const char* kDefaultFile = "blur_bg.jpg";
    static constexpr const char* kPlainSettingKey = "main_bg_image_normal_tag";
    static constexpr const char* kPlainDefaultFile = "bg.jpg";

    // The first usable of: the stored blurred file, the stored plain
    // wallpaper, "blur_bg.jpg".
    static std::string fileName();
    // Start-up: stores fileName() in place of a stored blurred file that is
    // not usable. True when it changed the setting.
    static bool repairStoredSetting();
    // A file (a name on the search path, or a path) that is there and is a
    // whole picture of a size the engine takes.
    static bool isUsable(const std::string& nameOrPath);
};

#pragma once
// The blurred wallpaper that the settings screens draw under their content.
// Its file name is the stored setting "main_bg_image_tag" (written by the
// home screen when a wallpaper is applied); when that file is missing or no
// picture, the plain wallpaper or the package's "blur_bg.jpg"
// (common/BlurredWallpaper).

#include <string>

#include "engine/core/Sprite.h"

class SettingBackground {
public:
    static constexpr const char* kSettingKey = "main_bg_image_tag";
    static constexpr const char* kDefaultFile = "blur_bg.jpg";

    // The stored file name when it can be shown, else its fallback.
    static std::string fileName();
    // A sprite of the blurred wallpaper stretched over the whole window and
    // centred in it.
    static engine::Sprite* create();
    // Loads the stored wallpaper again into `sprite` and stretches it anew.
    static void reload(engine::Sprite* sprite);

private:
    static void fillWindow(engine::Sprite* sprite);
};

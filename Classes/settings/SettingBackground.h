#pragma once
// The blurred wallpaper that the settings screens draw under their content.
// Its file name is the stored setting "main_bg_image_tag" (written by the
// home screen when a wallpaper is applied); a missing file gives an empty
// sprite, so the screen is still built.

#include <string>

#include "engine/core/Sprite.h"

class SettingBackground {
public:
    static constexpr const char* kSettingKey = "main_bg_image_tag";
    static constexpr const char* kDefaultFile = "blur_bg.jpg";

    // The stored file name, or the package default when none is stored.
    static std::string fileName();
    // A sprite of the blurred wallpaper stretched over the whole window and
    // centred in it.
    static engine::Sprite* create();
    // Loads the stored wallpaper again into `sprite` and stretches it anew.
    static void reload(engine::Sprite* sprite);

private:
    static void fillWindow(engine::Sprite* sprite);
};

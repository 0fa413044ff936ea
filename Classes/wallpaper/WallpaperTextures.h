#pragma once
// Dropping the wallpaper screens' images from the texture cache.
//
// Thumbnails and full-size wallpapers are large and many, so a screen that
// stops showing one removes it from the cache. The same file may still be on
// screen elsewhere, though (the built-in "bg.jpg" is the home wallpaper, an
// applied wallpaper stays on the home screen): such a texture stays cached,
// so that the next look-up shares it instead of decoding a second copy.

#include <string>

namespace engine {
class Sprite;
}

class WallpaperTextures {
public:
    // Removes the texture cached under `name`, unless something besides the
    // cache and `own` (the caller's sprite, which may be null or show
    // another image) still holds it.
    static void release(const std::string& name, const engine::Sprite* own);
};

/*
 * Uses the reference count to decide whether a cached wallpaper texture can go.
 */
#include "Classes/wallpaper/WallpaperTextures.h"

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

void WallpaperTextures::release(const std::string& name, const engine::Sprite* own) {
    engine::Director* director = engine::Director::getInstanceIfExists();
    if (!director || name.empty()) return;
    engine::TextureCache* cache = director->getTextureCache();
    engine::Texture2D* texture = cache->getTextureForKey(name);
    if (!texture) return;
    // The cache counts as 1 and the caller's sprite, if it shows this texture, as 1 more: then a
    // count of 2 allows removal and 3 does not.
    const unsigned ours = 1 + (own && own->getTexture() == texture ? 1 : 0);
    if (texture->getReferenceCount() > ours) return;  // still drawn elsewhere
    cache->removeTexture(texture);
}

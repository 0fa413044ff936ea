#pragma once
// Sprite helpers shared by every screen: a missing image must never take a
// screen down, so a file that cannot be loaded gives an empty sprite (it
// draws nothing and keeps its place in the tree).

#include <string>

#include "engine/core/Sprite.h"

class ScreenSprite {
public:
    // A sprite of the image, or an empty sprite when it cannot be loaded.
    static engine::Sprite* create(const std::string& fileName);
    // Scales the sprite uniformly so that its image is `width` units wide;
    // an empty sprite keeps its scale.
    static void scaleToWidth(engine::Sprite* sprite, float width);
    // Scales the sprite so that its image fills width x height exactly,
    // without keeping the aspect ratio.
    static void scaleToFill(engine::Sprite* sprite, float width, float height);
};

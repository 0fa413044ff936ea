#pragma once
// RenderTexture: a texture of a given size made at run time, filled with one
// colour by clear(). Its sprite (a child of this node) shows it; the texture
// can also back any other sprite:
//
//   RenderTexture* rt = RenderTexture::create(750, 6);
//   rt->clear(Color4B(101, 191, 97, 255));
//   Sprite* bar = Sprite::createWithTexture(rt->getTexture());

#include "engine/core/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    RenderTexture();
    ~RenderTexture() override;
    // A transparent texture of width x height pixels; nullptr when a side is
    // not positive or larger than Texture2D::kMaxSide.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);
    const char* getTypeName() const override { return "RenderTexture"; }

    // Fills the whole texture with `color` (straight alpha).
    void clear(const Color4B& color);

    Texture2D* getTexture() const { return texture_; }
    Sprite* getSprite() const { return sprite_; }

private:
    Texture2D* texture_ = nullptr;  // retained
    Sprite* sprite_ = nullptr;      // a child
};

}  // namespace engine

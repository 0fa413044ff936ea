/*
 * Builds a texture filled with one colour, and a child sprite that shows it. The node owns the
 * texture through the reference from new, and gives that up in its destructor. clear() writes into
 * the texture's pixels directly, so it needs a successful initWithSize() first.
 */
#include "engine/core/RenderTexture.h"

#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

namespace engine {

RenderTexture::RenderTexture() { anchorPoint_ = {0.5f, 0.5f}; }

RenderTexture::~RenderTexture() {
    if (texture_) texture_->release();
}

RenderTexture* RenderTexture::create(int width, int height) {
    return createWith<RenderTexture>([&](RenderTexture* rt) { return rt->initWithSize(width, height); });
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
        // Refused before anything is allocated, so the destructor finds texture_ still null.
        return false;
    }
    texture_ = new Texture2D();
    texture_->initWithColor(width, height, Color4B(0, 0, 0, 0));
    sprite_ = Sprite::createWithTexture(texture_);
    setContentSize(texture_->getContentSize());
    // The sprite fills this node: centred on its centre.
    sprite_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
    addChild(sprite_);
    return true;
}

void RenderTexture::clear(const Color4B& color) {
    std::vector<uint8_t>& pixels = texture_->editPixels();  // bumps the revision: re-upload
    // Four bytes make one pixel, in the order red, green, blue, alpha.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    markDirty();
}

}  // namespace engine

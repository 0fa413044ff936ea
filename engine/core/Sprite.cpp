/*
 * Holds one retained texture, sizes the node to it and draws it tinted and, when asked, mirrored.
 * The factories that take an image yield a sprite only if a texture was found for it. Both
 * setTexture overloads end in the pointer one, which swaps the reference, forgets the file name
 * and resets the size. A pixel request belongs to the current texture_ and is tracked by
 * pixelRequest_, so it is given back before that texture changes.
 */
#include "engine/core/Sprite.h"

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/TextureCache.h"

namespace engine {

Sprite::Sprite() { anchorPoint_ = {0.5f, 0.5f}; }

Sprite::~Sprite() {
    // Must precede the release below: it hands texture_ to the cache.
    releasePixels();
    if (texture_) texture_->release();
}

Sprite* Sprite::create() { return engine::create<Sprite>(); }

Sprite* Sprite::create(const std::string& fileName) {
    return createWith<Sprite>([&](Sprite* sprite) { return sprite->initWithFile(fileName); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith<Sprite>([&](Sprite* sprite) { return sprite->initWithTexture(texture); });
}

Sprite* Sprite::createOnDemand(const std::string& fileName) {
    return createWith<Sprite>([&](Sprite* sprite) {
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImageOnDemand(fileName);
        if (!texture) return false;
        sprite->setTexture(texture);
        sprite->fileName_ = fileName;
        return true;
    });
}

void Sprite::requestPixels(std::function<void(bool)> done) {
    if (!texture_) return;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (pixelRequest_) {
        // Already open: only the callback wants an answer.
        if (done) {
            // Paired at once with a release, so this sprite still has a single request to give
            // back later.
            cache->requestPixels(texture_, std::move(done));
            cache->releasePixels(texture_);
        }
        return;
    }
    pixelRequest_ = true;
    cache->requestPixels(texture_, std::move(done));
}

void Sprite::releasePixels() {
    if (!pixelRequest_) return;
    pixelRequest_ = false;
    // At shutdown the cache may be gone already, and the texture with it.
    Director* director = Director::getInstanceIfExists();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    if (cache && texture_) cache->releasePixels(texture_);
}

bool Sprite::initWithFile(const std::string& fileName) {
    if (!setTexture(fileName)) return false;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    releasePixels();  // the request was for the old image
    // Retained before the old one is released, so setting the texture already held cannot drop its
    // last reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    fileName_.clear();
    setContentSize(texture_ ? texture_->getContentSize() : Size());
}

bool Sprite::setTexture(const std::string& fileName) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileName);
    if (!texture) return false;
    setTexture(texture);
    // Stored last, because the overload called above clears the name.
    fileName_ = fileName;
    return true;
}

void Sprite::draw(Canvas& canvas, const AffineTransform& toWorld) {
    // Wholly transparent (an image about to fade in): nothing to see, and
    // its texture need not go to the GPU yet.
    if (!texture_ || getDisplayedOpacity() == 0) return;
    // A flipped axis starts at 1 and runs backwards: flippedX_ alone gives origin (1, 0) and size
    // (-1, 1).
    Rect tex(flippedX_ ? 1.f : 0.f, flippedY_ ? 1.f : 0.f, flippedX_ ? -1.f : 1.f, flippedY_ ? -1.f : 1.f);
    Color3B c = getDisplayedColor();
    canvas.drawTexturedRect(texture_, Rect(Vec2(), contentSize_), tex, Color4B(c, getDisplayedOpacity()), toWorld);
}

}  // namespace engine

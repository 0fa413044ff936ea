/*
 * Creates sprites that are never null for a missing image and scales them by target size over
 * image size. An empty sprite has no size to divide by, so both scaling helpers skip it.
 */
#include "Classes/common/ScreenSprite.h"

engine::Sprite* ScreenSprite::create(const std::string& fileName) {
    engine::Sprite* sprite = engine::Sprite::create(fileName);
    return sprite ? sprite : engine::Sprite::create();
}

void ScreenSprite::scaleToWidth(engine::Sprite* sprite, float width) {
    if (!sprite) return;
    const float imageWidth = sprite->getContentSize().width;
    if (imageWidth > 0) sprite->setScale(width / imageWidth);
}

void ScreenSprite::scaleToFill(engine::Sprite* sprite, float width, float height) {
    if (!sprite) return;
    const engine::Size image = sprite->getContentSize();
    if (image.width > 0) sprite->setScaleX(width / image.width);
    if (image.height > 0) sprite->setScaleY(height / image.height);
}

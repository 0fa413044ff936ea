/*
 * Releases the record's texture reference on replacement and destruction; the setter adds none, so
 * the caller hands one over.
 */
#include "Classes/Data/ServiceImage.h"

#include "engine/core/Texture2D.h"

ServiceImage::ServiceImage() = default;

ServiceImage::~ServiceImage() {
    if (texture2D_) {
        texture2D_->release();
    }
}

void ServiceImage::setTexture2D(engine::Texture2D* texture2D) {
    if (texture2D == texture2D_) {
        return;
    }
    if (texture2D_) {
        texture2D_->release();
    }
    texture2D_ = texture2D;
}

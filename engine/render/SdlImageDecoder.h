#pragma once
// SdlImageDecoder: PNG and JPEG files through SDL2_image, decoded to RGBA8
// with straight alpha, top row first, as Texture2D expects.
//
// Safe to call from several threads at once (it runs on the texture cache's
// worker thread): each call only touches its own surfaces.

#include <string>

#include "engine/core/TextureCache.h"

namespace engine {

class SdlImageDecoder : public ImageDecoder {
public:
    // Images larger than this on either side are refused.
    static constexpr int kMaxSide = Texture2D::kMaxSide;

    SdlImageDecoder();
    bool decode(const std::string& path, Image& out) override;
};

}  // namespace engine

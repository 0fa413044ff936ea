#pragma once
// PngImageDecoder: PNG files through libpng, every colour type and depth
// (palette, grey, grey + alpha, RGB, RGBA; 1 to 16 bits; interlaced)
// decoded to RGBA8 with straight alpha, top row first. A palette's or grey
// image's transparency chunk becomes alpha; 16-bit samples are scaled to 8.
//
// The header is read first and an image larger than the texture cache's
// limits (kMaxImageSide a side, kMaxImagePixels in all) is refused before any
// pixel memory is taken. Truncated or corrupt
// files fail. Safe on several threads at once: each call has its own state.

#include <cstdio>
#include <string>

#include "engine/core/TextureCache.h"

namespace engine {

class PngImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
    // The same from an open file positioned at its start.
    static bool decodeFile(std::FILE* file, const std::string& name, Image& out);
};

}  // namespace engine

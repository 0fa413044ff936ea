#pragma once
// JpegImageDecoder: JPEG files through libjpeg(-turbo): baseline and
// progressive, colour, grey and CMYK (Adobe's inverted form too), decoded to
// opaque RGBA8, top row first.
//
// The header is read first and an image larger than the texture cache's
// limits (kMaxImageSide a side, kMaxImagePixels in all) is refused before any
// pixel memory is taken. Truncated files fail
// rather than showing a half-grey picture. Safe on several threads at once.

#include <cstdio>
#include <string>

#include "engine/core/TextureCache.h"

namespace engine {

class JpegImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
    static bool decodeFile(std::FILE* file, const std::string& name, Image& out);
};

}  // namespace engine

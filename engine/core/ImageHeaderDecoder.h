#pragma once
// ImageHeaderDecoder: the core's default image decoder. It reads only what a
// PNG or JPEG file says about its size and gives a size-only Image (width and
// height set, no pixels), so that headless layout sees real image sizes.
//
// A PNG must be whole in structure (signature, IHDR first, every chunk inside
// the file, up to IEND); a JPEG must reach a frame header (SOF) through
// well-formed segments. Anything else, truncated or garbage, fails.
// The render layer installs a decoder with pixels in its place.

#include "engine/core/TextureCache.h"

namespace engine {

class ImageHeaderDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
};

}  // namespace engine

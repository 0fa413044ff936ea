#pragma once
// PortableImageDecoder: the image decoder of builds without SDL. It reads a
// file's signature and hands PNG files to PngImageDecoder and JPEG files to
// JpegImageDecoder, whatever the file's name says; anything else fails.

#include <string>

#include "engine/core/TextureCache.h"

namespace engine {

class PortableImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
};

}  // namespace engine

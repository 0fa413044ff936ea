#pragma once
// PortableImageDecoder: the image decoder of builds without SDL. It reads a
// file's signature and hands PNG files to PngImageDecoder and JPEG files to
// JpegImageDecoder, whatever the file's name says; anything else fails.

#include <cstdio>
#include <string>

#include "engine/core/TextureCache.h"

namespace engine {

class PortableImageDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override;
    // The same from an open file positioned at its start; `name` is for
    // log lines.
    static bool decodeFile(std::FILE* file, const std::string& name, Image& out);
};

}  // namespace engine

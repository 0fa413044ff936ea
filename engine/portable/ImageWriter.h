#pragma once
// ImageWriter: writes RGBA8 pixels (straight alpha, top row first) to a PNG
// file through libpng, or to a JPEG file through libjpeg (alpha dropped). The file is encoded in memory and written
// whole through FileUtils::writeStringToFile, so a full disk is an error and never leaves a truncated PNG under the
// name.

#include <string>

#include "engine/core/Texture2D.h"

namespace engine {

class ImageWriter {
public:
    // False, with the reason in `error` when given, when the image is empty
    // or the file cannot be written.
    static bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);
    // Quality 1 to 100.
    static bool saveJpeg(const Image& image, const std::string& path, int quality, std::string* error = nullptr);
    // The file's bytes in memory, for a writer that puts them in place
    // itself; false for an empty image or when the encoder gives up.
    static bool encodePng(const Image& image, std::string& out);
    static bool encodeJpeg(const Image& image, int quality, std::string& out);
};

}  // namespace engine

// The structure check every decoder runs first (engine/core's
// ImageHeaderDecoder: the whole PNG chunk walk, the JPEG segment and scan
// walk with its scan limit) on any bytes: it answers or refuses, and what it
// accepts declares a size.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/ImageHeaderDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::Image image;
    std::string reason;
    const bool ok = engine::ImageHeaderDecoder::readHeader(in, image, &reason);
    if (ok && (image.width <= 0 || image.height <= 0 || !image.rgba.empty())) __builtin_trap();
    if (!ok && reason.empty()) __builtin_trap();
    return 0;
}

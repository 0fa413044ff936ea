// The box's image decoders (libpng, libjpeg) on any bytes, as a downloaded
// wallpaper or an app's icon may hold: they decode or fail, and what they
// give is a whole RGBA image within the size limit.
#include <cstdio>
#include <string>

#include "engine/portable/PortableImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    engine::Image image;
    const bool ok = engine::PortableImageDecoder::decodeFile(file, "fuzz", image);
    std::fclose(file);
    if (ok && (image.width <= 0 || image.height <= 0 || image.width > engine::TextureCache::kMaxImageSide ||
               image.height > engine::TextureCache::kMaxImageSide ||
               static_cast<long long>(image.width) * image.height > engine::TextureCache::kMaxImagePixels ||
               image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)) {
        __builtin_trap();
    }
    if (!ok && !image.rgba.empty()) __builtin_trap();
    return 0;
}

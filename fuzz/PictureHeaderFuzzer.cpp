// The picture header reader: the size (and Exif orientation) a JPEG or PNG
// declares, read from any bytes (a wallpaper folder's files and downloaded
// images are outside input).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "host/common/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    desktop::PictureFile::Header header;
    if (desktop::PictureFile::readHeader(in, header) &&
        (header.width <= 0 || header.height <= 0 || header.orientation < 1 || header.orientation > 8)) {
        __builtin_trap();
    }
    return 0;
}

// The picture header reader: the size a JPEG or PNG declares, read from any
// bytes (a wallpaper folder's files and downloaded images are outside input).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "host/desktop/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int width = 0, height = 0;
    if (desktop::PictureFile::readSize(in, width, height) && (width <= 0 || height <= 0)) __builtin_trap();
    return 0;
}

#include "engine/portable/ImageWriter.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "engine/core/FileUtils.h"

namespace engine {

namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// Encodes into `out`; false when libpng gives up (out of memory).
bool encodePng(const Image& image, std::string& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    // Screenshots are written often by scripts: a fast level, still small.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.rgba.data() + row * static_cast<size_t>(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ImageWriter::savePng(const Image& image, const std::string& path, std::string* error) {
    const size_t need = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                        static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
    if (need == 0 || image.rgba.size() < need) {
        if (error) *error = "empty image";
        return false;
    }
    std::string png;
    if (!encodePng(image, png)) {
        if (error) *error = "cannot encode the PNG";
        return false;
    }
    // Written whole or not at all: a full disk fails here, not silently.
    errno = 0;
    if (!FileUtils::getInstance()->writeStringToFile(png, path)) {
        if (error) *error = errno ? std::strerror(errno) : "not a file that can be replaced";
        return false;
    }
    return true;
}

}  // namespace engine

/*
 * Encodes RGBA pixels as PNG or JPEG into a string and, for the save methods, hands the finished
 * bytes to FileUtils. The public methods first ask hasPixels() whether the buffer is large enough,
 * because the encoders read rows from it without checking again. The two libraries leave a failed
 * encode differently, libpng by a long jump and libjpeg by an exception thrown from its error
 * handler; both end as a false result. Encoding is complete before the target path is touched.
 */
#include "engine/portable/ImageWriter.h"

#include <png.h>
// libjpeg's header needs size_t and FILE first.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/FileUtils.h"

namespace engine {

namespace {

// The io pointer is the string pngBytes() gave to png_set_write_fn(). libpng calls this many times
// for one image, so the data is appended.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Given because libpng would otherwise use its default flush, which takes the io pointer for a
// FILE.
void flushNothing(png_structp) {}

// Encodes into `out`; false when libpng gives up (out of memory).
bool pngBytes(const Image& image, std::string& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng's errors come back here with a nonzero value, so this must be set before the calls
    // below. `out` may already hold part of a file by then.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToString, flushNothing);
    // Screenshots are written often by scripts: a fast level, still small.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.rgba.data() + row * static_cast<size_t>(y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct JpegFailure {};

// libjpeg expects error_exit never to return; the exception leads to the catch in jpegBytes().
[[noreturn]] void throwJpegError(j_common_ptr) { throw JpegFailure{}; }

// Encodes into `out`, dropping alpha; false when libjpeg gives up.
bool jpegBytes(const Image& image, int quality, std::string& out) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    // Replaces one of the handlers jpeg_std_error() has just filled in, so it comes after it, and
    // before jpeg_create_compress(), which can already raise an error.
    jerr.error_exit = throwJpegError;
    // Null makes jpeg_mem_dest() allocate the output buffer itself, with malloc.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = true;
    try {
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = static_cast<JDIMENSION>(image.width);
        cinfo.image_height = static_cast<JDIMENSION>(image.height);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // Reads in_color_space to pick the defaults, so the colour space is set before and the
        // quality after.
        jpeg_set_defaults(&cinfo);
        // Out-of-range quality is clamped: 0 becomes 1 and 150 becomes 100. TRUE keeps the
        // quantization tables within baseline JPEG.
        jpeg_set_quality(&cinfo, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * 3);
        const size_t row = static_cast<size_t>(image.width) * 4;
        // jpeg_write_scanlines() advances next_scanline, which both ends the loop and picks the
        // source row.
        while (cinfo.next_scanline < cinfo.image_height) {
            const uint8_t* src = image.rgba.data() + row * cinfo.next_scanline;
            for (int x = 0; x < image.width; ++x) {
                // Pixel 2 goes from bytes 8 to 10 of the source to bytes 6 to 8 of the row. Alpha
                // is skipped, not blended, so a transparent pixel shows its stored colour.
                rgb[static_cast<size_t>(x) * 3] = src[x * 4];
                rgb[static_cast<size_t>(x) * 3 + 1] = src[x * 4 + 1];
                rgb[static_cast<size_t>(x) * 3 + 2] = src[x * 4 + 2];
            }
            JSAMPROW rows[1] = {rgb.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        // The buffer and its size are final only once jpeg_finish_compress() has run.
        out.assign(reinterpret_cast<const char*>(buffer), size);
    } catch (const JpegFailure&) {
        ok = false;
    }
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return ok;
}

bool hasPixels(const Image& image) {
    // Negative sides count as 0, since a cast to size_t would make them huge. An image of 100 by
    // 50 needs 20000 bytes; a larger buffer passes too.
    const size_t need = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                        static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
    return need > 0 && image.rgba.size() >= need;
}

// Written whole or not at all: a full disk fails here, not silently.
bool writeWhole(const std::string& bytes, const std::string& path, std::string* error) {
    // Cleared so that an older error is not reported as the reason; if it is still 0 after a
    // failure, the fixed text is used.
    errno = 0;
    if (!FileUtils::getInstance()->writeStringToFile(bytes, path)) {
        if (error) *error = errno ? std::strerror(errno) : "not a file that can be replaced";
        return false;
    }
    return true;
}

}  // namespace

// An image without enough pixels is turned down before `out` is touched.
bool ImageWriter::encodePng(const Image& image, std::string& out) { return hasPixels(image) && pngBytes(image, out); }

bool ImageWriter::encodeJpeg(const Image& image, int quality, std::string& out) {
    return hasPixels(image) && jpegBytes(image, quality, out);
}

bool ImageWriter::saveJpeg(const Image& image, const std::string& path, int quality, std::string* error) {
    if (!hasPixels(image)) {
        if (error) *error = "empty image";
        return false;
    }
    std::string jpeg;
    if (!jpegBytes(image, quality, jpeg)) {
        if (error) *error = "cannot encode the JPEG";
        return false;
    }
    return writeWhole(jpeg, path, error);
}

bool ImageWriter::savePng(const Image& image, const std::string& path, std::string* error) {
    if (!hasPixels(image)) {
        if (error) *error = "empty image";
        return false;
    }
    // Starts empty because pngBytes() appends to it.
    std::string png;
    if (!pngBytes(image, png)) {
        if (error) *error = "cannot encode the PNG";
        return false;
    }
    return writeWhole(png, path, error);
}

}  // namespace engine

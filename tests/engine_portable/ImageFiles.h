#pragma once
// Image files written here with libpng and libjpeg, in the forms a decoder
// meets: every PNG colour type and depth, interlaced or not; JPEG in colour,
// grey and CMYK. Pixels are a pattern the test can predict (pixelAt).

#include <png.h>

#include <jpeglib.h>
#include <cstdio>

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace images {

// The reference picture, RGBA: red across, green down, blue and alpha from
// the position.
inline void pixelAt(int x, int y, int w, int h, uint8_t rgba[4]) {
    rgba[0] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
    rgba[1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
    rgba[2] = static_cast<uint8_t>((x + y) % 2 ? 200 : 40);
    rgba[3] = static_cast<uint8_t>(x < w / 2 ? 255 : 96);
}

struct PngSpec {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int depth = 8;
    bool interlaced = false;
    bool transparentPalette = false;  // a tRNS chunk for palette entries
};

// The picture in the spec's form; grey forms keep red as the grey level, a
// palette holds four colours.
inline bool writePng(const std::string& path, int w, int h, const PngSpec& spec) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), spec.depth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 4);
        if (spec.transparentPalette) {
            png_byte alpha[4] = {255, 128, 0, 255};
            png_set_tRNS(png, info, alpha, 4, nullptr);
        }
    }
    png_write_info(png, info);
    const int channels = spec.colorType == PNG_COLOR_TYPE_RGBA         ? 4
                         : spec.colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : spec.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    const size_t rowBytes = (static_cast<size_t>(w) * channels * spec.depth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(h), std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t p[4];
            pixelAt(x, y, w, h, p);
            uint8_t samples[4] = {p[0], p[1], p[2], p[3]};
            if (spec.colorType == PNG_COLOR_TYPE_GRAY || spec.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
                samples[1] = p[3];
            }
            if (spec.colorType == PNG_COLOR_TYPE_PALETTE) samples[0] = static_cast<uint8_t>((x + y) % 4);
            for (int c = 0; c < channels; ++c) {
                if (spec.depth == 16) {
                    rows[y][(static_cast<size_t>(x) * channels + c) * 2] = samples[c];
                    rows[y][(static_cast<size_t>(x) * channels + c) * 2 + 1] = 0x80;
                } else if (spec.depth == 8) {
                    rows[y][static_cast<size_t>(x) * channels + c] = samples[c];
                } else {  // 1, 2, 4 bits: one sample a pixel, the top bits
                    const int bit = x * spec.depth;
                    const int value =
                        spec.colorType == PNG_COLOR_TYPE_PALETTE ? samples[0] : samples[0] >> (8 - spec.depth);
                    rows[y][static_cast<size_t>(bit / 8)] |= static_cast<png_byte>(value << (8 - spec.depth - bit % 8));
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

enum class JpegKind { Rgb, Grey, Cmyk };

// The picture's colour (alpha dropped); CMYK stored inverted, as Adobe's
// files are, with an Adobe marker.
inline bool writeJpeg(const std::string& path, int w, int h, JpegKind kind, bool progressive = false) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = kind == JpegKind::Rgb ? 3 : kind == JpegKind::Grey ? 1 : 4;
    info.in_color_space = kind == JpegKind::Rgb ? JCS_RGB : kind == JpegKind::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * static_cast<size_t>(info.input_components));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < w; ++x) {
            uint8_t p[4];
            pixelAt(x, y, w, h, p);
            JSAMPLE* s = &row[static_cast<size_t>(x) * static_cast<size_t>(info.input_components)];
            if (kind == JpegKind::Rgb) {
                s[0] = p[0], s[1] = p[1], s[2] = p[2];
            } else if (kind == JpegKind::Grey) {
                s[0] = p[0];
            } else {  // inverted CMYK with no black: C = R, M = G, Y = B
                s[0] = p[0], s[1] = p[1], s[2] = p[2], s[3] = 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
    return true;
}

inline void putBigEndian(std::string& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// A whole, valid file whose header then claims another size: a PNG's IHDR
// (its checksum made right again) or a JPEG's frame header. Everything but
// the size check would accept it.
inline std::string withClaimedSize(const std::string& path, uint32_t width, uint32_t height) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.compare(1, 3, "PNG") == 0) {
        putBigEndian(bytes, 16, width, 4);  // IHDR data starts after the signature, length and type
        putBigEndian(bytes, 20, height, 4);
        const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
        putBigEndian(bytes, 29, static_cast<uint32_t>(crc32(0, chunk, 17)), 4);
        return bytes;
    }
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            putBigEndian(bytes, i + 5, height, 2);
            putBigEndian(bytes, i + 7, width, 2);
            break;
        }
    }
    return bytes;
}

// Writes RGBA pixels as a PNG (for looking at rasters).
inline bool writeRgbaPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace images

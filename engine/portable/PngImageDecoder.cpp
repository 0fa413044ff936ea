/*
 * Decodes a PNG to RGBA8 through libpng, which reports errors by a longjmp and not by a return
 * value. decode owns the FILE, decodeFile owns the libpng structs and clears the output on
 * failure, and readPng does the reading under its setjmp. They share one PngRead, which libpng
 * also hands to the error callback. The conversions depend on the header, so they are set after
 * png_read_info and before png_read_update_info.
 */
#include "engine/portable/PngImageDecoder.h"

#include <png.h>

#include <csetjmp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Whatever libpng may jump out of lives here, in the caller's frame, so
// nothing with a destructor sits between setjmp and longjmp.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    Image* out = nullptr;
    const std::string* name = nullptr;
};

void onError(png_structp png, png_const_charp message) {
    const auto* read = static_cast<const PngRead*>(png_get_error_ptr(png));
    LUMO_LOGW("PngImageDecoder: %s: %s", read->name->c_str(), message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool readPng(PngRead& r, std::FILE* file) {
    // A libpng error in a call below comes back here with a nonzero value. No local set after this
    // point is read on that path.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, file);
    // Refused while the header is read, before anything is allocated for it.
    png_set_user_limits(r.png, TextureCache::kMaxImageSide, TextureCache::kMaxImageSide);
    png_set_chunk_malloc_max(r.png, 8u << 20);
    png_read_info(r.png, r.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // Widened before multiplying: in 32 bits, 65536 x 65536 would wrap to 0.
    if (width == 0 || height == 0 || static_cast<long long>(width) * height > TextureCache::kMaxImagePixels) {
        LUMO_LOGW("PngImageDecoder: %s is %ux%u, refused", r.name->c_str(), width, height);
        return false;
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    const bool transparency = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(r.png);
    if (depth == 16) png_set_scale_16(r.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    // Without an alpha channel or a tRNS chunk the fourth byte is filled with opaque alpha.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<size_t>(width) * 4) return false;

    r.out->width = static_cast<int>(width);
    r.out->height = static_cast<int>(height);
    r.out->rgba.resize(static_cast<size_t>(width) * height * 4);
    r.rows.resize(height);
    // Rows point into the output, 400 bytes apart at a width of 100, so rgba must not be resized
    // after this.
    for (png_uint_32 y = 0; y < height; ++y) r.rows[y] = r.out->rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(r.png, r.rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels fails too.
    png_read_end(r.png, nullptr);
    return true;
}

}  // namespace

bool PngImageDecoder::decode(const std::string& path, Image& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out = Image{};
        return false;
    }
    const bool ok = decodeFile(file, path, out);
    std::fclose(file);
    return ok;
}

bool PngImageDecoder::decodeFile(std::FILE* file, const std::string& name, Image& out) {
    out = Image{};
    PngRead read;
    read.out = &out;
    read.name = &name;
    // The name must be set by now, because onError reads it through the pointer given here.
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, onError, onWarning);
    if (!read.png) return false;
    read.info = png_create_info_struct(read.png);
    const bool ok = read.info && readPng(read, file);
    png_destroy_read_struct(&read.png, read.info ? &read.info : nullptr, nullptr);
    if (!ok) out = Image{};
    return ok;
}

}  // namespace engine

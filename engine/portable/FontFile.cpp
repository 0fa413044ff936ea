/*
 * Measures and rasterises the glyphs of a single font face. open() prepares the HarfBuzz side,
 * which hasGlyph(), shapingFont(), ascent() and descent() use without touching FreeType.
 * drawGlyph() has openForDrawing() create the FreeType face on demand, then renders an outline
 * itself or hands a bitmap-only face to drawBitmapGlyph(), which resizes a strike through
 * scaleRgba(). The HarfBuzz font and the FreeType face each hold one current size, changed in
 * place by whichever call needs another. The FT_Library must outlive the object, whose destructor
 * closes the FreeType face.
 */
#include "engine/portable/FontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// FreeType's 26.6 fixed point for a size in pixels.
long toF26Dot6(float pixels) { return std::lround(pixels * 64.0f); }

// Scales premultiplied RGBA by area sampling (each destination pixel
// averages the source pixels it covers): emoji strikes are drawn smaller.
void scaleRgba(const std::vector<uint8_t>& src, int sw, int sh, std::vector<uint8_t>& dst, int dw, int dh) {
    // Both target dimensions must be at least 1, since they divide below; drawBitmapGlyph() clamps
    // them.
    dst.assign(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4, 0);
    // Source pixels per target pixel. From 136 to 32 wide this is 4.25: target column 0 takes
    // source columns 0 to 3 whole and a quarter of column 4, and the sum is divided by the area
    // covered.
    const double fx = static_cast<double>(sw) / dw;
    const double fy = static_cast<double>(sh) / dh;
    for (int y = 0; y < dh; ++y) {
        const double y0 = y * fy, y1 = (y + 1) * fy;
        for (int x = 0; x < dw; ++x) {
            const double x0 = x * fx, x1 = (x + 1) * fx;
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            // The bound on sh, like the one on sw below, keeps a rounding error in y1 or x1 from
            // reading past the source.
            for (int sy = static_cast<int>(y0); sy < sh && sy < y1; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < sw && sx < x1; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const uint8_t* p =
                        &src[(static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)) * 4];
                    // Channels can be averaged separately because the colour is premultiplied;
                    // otherwise the colour of transparent pixels would bleed into the edges.
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                    area += w;
                }
            }
            uint8_t* d = &dst[(static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(area > 0 ? std::lround(sum[c] / area) : 0);
        }
    }
}

}  // namespace

std::unique_ptr<FontFile> FontFile::open(FT_Library library, const std::string& path, int index, bool bold) {
    std::unique_ptr<FontFile> font(new FontFile());
    font->path_ = path;
    font->index_ = index;
    font->library_ = library;
    font->bold_ = bold;
    // From here on an early return leaves the cleanup to the destructor, which skips handles that
    // are still null.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return nullptr;
    font->hbFace_ = hb_face_create(blob, static_cast<unsigned>(index));
    // The HarfBuzz face holds its own reference to the blob, so this only drops ours.
    hb_blob_destroy(blob);
    // hb_face_create() does not return null for bad data or an index out of range; it gives a face
    // without glyphs, so the count is the test.
    if (hb_face_get_glyph_count(font->hbFace_) == 0) return nullptr;
    font->hbFont_ = hb_font_create(font->hbFace_);
    hb_ot_font_set_funcs(font->hbFont_);
    return font;
}

bool FontFile::openForDrawing() {
    if (ft_) return true;
    // A failure is remembered, so a face that cannot be drawn does not go back to the disk for
    // every glyph.
    if (ftFailed_ || !library_ || FT_New_Face(library_, path_.c_str(), index_, &ft_) != 0) {
        ft_ = nullptr;
        ftFailed_ = true;
        return false;
    }
    scalable_ = FT_IS_SCALABLE(ft_);
    color_ = FT_HAS_COLOR(ft_);
    // With neither outlines nor strikes there is nothing to draw from, so this counts as a failed
    // opening.
    if (!scalable_ && ft_->num_fixed_sizes <= 0) {
        FT_Done_Face(ft_);
        ft_ = nullptr;
        ftFailed_ = true;
        return false;
    }
    return true;
}

FontFile::~FontFile() {
    if (hbFont_) hb_font_destroy(hbFont_);
    if (hbFace_) hb_face_destroy(hbFace_);
    if (ft_) FT_Done_Face(ft_);
}

bool FontFile::hasGlyph(char32_t c) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing character" shape, so a mapping to it counts as not having the
    // character.
    return hb_font_get_nominal_glyph(hbFont_, c, &glyph) && glyph != 0;
}

hb_font_t* FontFile::shapingFont(float size) {
    // At 16 pixels the scale is 16384. The pointer returned is the same for every size, so a later
    // call with another size, also through ascent() or descent(), rescales the font for whoever
    // holds it.
    const int scale = static_cast<int>(std::lround(size * kUnitsPerPixel));
    if (scale != hbScale_) {
        hb_font_set_scale(hbFont_, scale, scale);
        hbScale_ = scale;
    }
    return hbFont_;
}

int FontFile::ascent(float size) {
    hb_font_extents_t extents{};
    hb_font_get_h_extents(shapingFont(size), &extents);
    // Stays 0 when the font gives no extents, because the struct starts zeroed.
    return std::max(0, static_cast<int>(extents.ascender));
}

int FontFile::descent(float size) {
    hb_font_extents_t extents{};
    hb_font_get_h_extents(shapingFont(size), &extents);
    // HarfBuzz counts downwards as negative: a descender of -4096 comes back as 4096, four pixels.
    return std::max(0, static_cast<int>(-extents.descender));
}

bool FontFile::drawGlyph(uint32_t glyph, float size, float subpixelX, bool embolden, GlyphBitmap& out) {
    // Clears what an earlier glyph left behind; the contents count only when the result is true.
    out = GlyphBitmap{};
    if (!openForDrawing()) return false;
    // Bitmap strikes take neither the subpixel shift nor the thickening.
    if (!scalable_) return drawBitmapGlyph(glyph, size, out);
    const long ftSize = toF26Dot6(size);
    if (ftSize != ftSize_) {
        // At 72 dpi a point equals a pixel, so 16 pixels go in as 1024; a width of 0 means the
        // same as the height.
        if (FT_Set_Char_Size(ft_, 0, ftSize, 72, 72) != 0) return false;
        ftSize_ = ftSize;
    }
    // Hinting would move outlines off the unhinted advances used for shaping, and a strike
    // embedded in an outline face must not replace the outline.
    FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    if (color_) flags |= FT_LOAD_COLOR;
    if (FT_Load_Glyph(ft_, glyph, flags) != 0) return false;
    FT_GlyphSlot slot = ft_->glyph;
    // Both changes must come before rendering, while there is still an outline. At 24 pixels the
    // stroke is 1536 / 24 = 64 units, one whole pixel.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Synthetic bold as the desktop's text stack does it: a stroke of
        // 1/24 of the size, the advance left alone.
        if (embolden) FT_Outline_Embolden(&slot->outline, ftSize / 24);
        FT_Outline_Translate(&slot->outline, std::lround(subpixelX * 64.0f), 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) return false;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    const size_t w = bitmap.width, h = bitmap.rows;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        out.pixels.resize(w * h);
        // Rows in FreeType's buffer lie pitch bytes apart, which may exceed the width or be
        // negative; the output is packed tight.
        for (size_t y = 0; y < h; ++y) {
            std::memcpy(&out.pixels[y * w], bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, w);
        }
        return true;
    }
    // FreeType's colour pixels are already premultiplied, so only red and blue need swapping.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        out.color = true;
        out.pixels.resize(w * h * 4);
        for (size_t y = 0; y < h; ++y) {
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (size_t x = 0; x < w; ++x) {
                uint8_t* d = &out.pixels[(y * w + x) * 4];
                d[0] = row[x * 4 + 2];
                d[1] = row[x * 4 + 1];
                d[2] = row[x * 4 + 0];
                d[3] = row[x * 4 + 3];
            }
        }
        return true;
    }
    return false;
}

bool FontFile::drawBitmapGlyph(uint32_t glyph, float size, GlyphBitmap& out) {
    // The largest strike, scaled down: emoji fonts carry one large one.
    int best = 0;
    for (int i = 1; i < ft_->num_fixed_sizes; ++i) {
        if (ft_->available_sizes[i].y_ppem > ft_->available_sizes[best].y_ppem) best = i;
    }
    if (FT_Select_Size(ft_, best) != 0) return false;
    // Selecting a strike replaced the face's size, so the remembered outline size no longer holds.
    ftSize_ = 0;
    if (FT_Load_Glyph(ft_, glyph, FT_LOAD_COLOR) != 0) return false;
    FT_GlyphSlot slot = ft_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    // y_ppem is in 26.6 fixed point, so 64 units make a pixel.
    const double ppem = ft_->available_sizes[best].y_ppem / 64.0;
    if (bitmap.width == 0 || bitmap.rows == 0 || ppem <= 0) return false;
    GlyphBitmap strike;
    strike.width = static_cast<int>(bitmap.width);
    strike.height = static_cast<int>(bitmap.rows);
    const size_t w = bitmap.width, h = bitmap.rows;
    strike.pixels.resize(w * h * 4);
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (size_t x = 0; x < w; ++x) {
            uint8_t* d = &strike.pixels[(y * w + x) * 4];
            if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                d[0] = row[x * 4 + 2];
                d[1] = row[x * 4 + 1];
                d[2] = row[x * 4 + 0];
                d[3] = row[x * 4 + 3];
            } else {
                // Monochrome rows hold eight pixels a byte, leftmost in the top bit: x = 10 is
                // byte 1 shifted right by 5. An unhandled format becomes transparent.
                const uint8_t a = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x]
                                  : bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                      ? static_cast<uint8_t>((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                      : 0;
                // Coverage fills all four channels so one scaler serves both kinds; the alpha is
                // picked out again at the end.
                d[0] = d[1] = d[2] = d[3] = a;
            }
        }
    }
    // For size 32 and a 128-pixel strike the scale is 0.25: a 136 x 128 bitmap becomes 34 x 32,
    // and its offsets shrink alike to keep it in place on the baseline.
    const double scale = size / ppem;
    out.color = bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
    out.width = std::max(1, static_cast<int>(std::lround(strike.width * scale)));
    out.height = std::max(1, static_cast<int>(std::lround(strike.height * scale)));
    out.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
    out.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
    std::vector<uint8_t> scaled;
    scaleRgba(strike.pixels, strike.width, strike.height, scaled, out.width, out.height);
    if (out.color) {
        out.pixels = std::move(scaled);
    } else {
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
        for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = scaled[i * 4 + 3];
    }
    return true;
}

}  // namespace engine

#pragma once
// FontFile: one face of a font file, opened twice over: HarfBuzz shapes and
// measures with it (unhinted, so widths scale exactly with the font size) and
// FreeType draws its glyphs, opened only when the first glyph is drawn (asking
// whether a face has a character, as the fallback search does of many faces,
// costs a mapped file and its character map). Outline faces draw at any size;
// colour bitmap faces (emoji) draw their largest strike scaled to the size.
//
// Sizes are pixels; shaping positions come in units of 1/1024 pixel.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using FT_Library = struct FT_LibraryRec_*;
using FT_Face = struct FT_FaceRec_*;
using hb_face_t = struct hb_face_t;
using hb_font_t = struct hb_font_t;

namespace engine {

// A drawn glyph: its pixels and where they sit against the pen position
// (left: pixels right of it; top: pixels above the baseline).
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool color = false;  // premultiplied RGBA; otherwise one coverage byte a pixel
    std::vector<uint8_t> pixels;
};

class FontFile {
public:
    static constexpr int kUnitsPerPixel = 1024;

    // Null when the file cannot be read or has no such face. `bold`: the
    // face is a bold one (no thickening needed).
    static std::unique_ptr<FontFile> open(FT_Library library, const std::string& path, int index, bool bold);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const std::string& path() const { return path_; }
    bool isBold() const { return bold_; }
    bool hasGlyph(char32_t c) const;

    // HarfBuzz's font, scaled to `size` pixels (positions in 1/1024 pixel).
    hb_font_t* shapingFont(float size);
    // Line ascent and descent at `size`, in 1/1024 pixel, both positive.
    int ascent(float size);
    int descent(float size);

    // The glyph drawn at `size` with the pen `subpixelX` (0..1) right of a
    // whole pixel; `embolden` thickens an outline that lacks a bold face.
    // False when it has no pixels (a space) or cannot be drawn.
    bool drawGlyph(uint32_t glyph, float size, float subpixelX, bool embolden, GlyphBitmap& out);

private:
    FontFile() = default;
    bool openForDrawing();
    bool drawBitmapGlyph(uint32_t glyph, float size, GlyphBitmap& out);

    std::string path_;
    int index_ = 0;
    FT_Library library_ = nullptr;
    FT_Face ft_ = nullptr;
    bool ftFailed_ = false;
    hb_face_t* hbFace_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    int hbScale_ = 0;
    long ftSize_ = 0;  // the FreeType size last set, 26.6
    bool scalable_ = true;
    bool bold_ = false;
    bool color_ = false;
};

}  // namespace engine

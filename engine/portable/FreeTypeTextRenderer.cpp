/*
 * Turns styled text into pixels. measure() and rasterize() build a TextLayout from the same
 * cleaned font size and wrap width, so the box measured and the text drawn agree. rasterize() then
 * sends the layout through forEachGlyph(), once for a visible shadow and once for the text; that
 * method places the glyphs and takes their bitmaps from the cache behind glyph(). Drawing happens
 * in premultiplied RGBA and becomes straight alpha only at the end. Fonts are reached through
 * fonts(), which makes the library on first use and may close idle faces on each call.
 */
#include "engine/portable/FreeTypeTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AlphaBlur.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

constexpr float kDefaultFontSize = 24;
constexpr char32_t kEllipsis = U'…';
// Drawn glyphs kept for reuse, at most this many bytes of pixels.
constexpr size_t kGlyphCacheBytes = 8u << 20;

// The negated test also catches NaN, which fails every comparison. So 0, -5, NaN and infinity give
// 24, and 5000 gives 1000.
float saneFontSize(float size) {
    if (!(size > 0) || !std::isfinite(size)) return kDefaultFontSize;
    return std::min(size, 1000.0f);
}

// Outside bytes that are not UTF-8 become U+FFFD, as they draw.
std::string validUtf8(const std::string& text) { return utf8::encode(utf8::decode(text)); }

// Zero stands for "no box width". A given width is capped at the largest raster side, and
// rasterize() caps its align width the same way.
float wrapWidth(const TextStyle& style) {
    return style.dimensions.width > 0
               ? std::min(style.dimensions.width, static_cast<float>(TextRenderer::kMaxRasterSide))
               : 0.0f;
}

// Premultiplied "over" of one 8-bit channel.
uint8_t over(uint8_t src, uint8_t srcAlpha, uint8_t dst) {
    // Adding 127 rounds the division to nearest: src 128 with alpha 128 over dst 200 gives 128 +
    // 100 = 228. The sum stays within 255 as long as src is not above srcAlpha, which
    // premultiplied input ensures.
    return static_cast<uint8_t>(src + (dst * (255 - srcAlpha) + 127) / 255);
}

// A raster being drawn: one byte a pixel (a coverage mask) or four
// (premultiplied RGBA).
struct Pixels {
    int width;
    int height;
    // Rows are packed without padding: in a raster 10 wide, pixel (3, 2) has index 23, which is
    // byte 23 of a mask and byte 92 of an RGBA canvas.
    std::vector<uint8_t> bytes;
};

// Calls draw(pixel index in the glyph, pixel index in the raster) for every
// pixel of a glyph placed with its top left at (left, top) that lands inside.
template <class Draw>
void forEachPixel(const Pixels& into, const GlyphBitmap& g, int left, int top, Draw draw) {
    // Clips in the glyph's own coordinates. A glyph 10 wide at left 95 in a raster 100 wide draws
    // columns 0 to 4; at left -3 it starts with column 3. A glyph wholly outside gives an empty
    // range.
    const int x0 = std::max(0, -left), x1 = std::min(g.width, into.width - left);
    const int y0 = std::max(0, -top), y1 = std::min(g.height, into.height - top);
    for (int gy = y0; gy < y1; ++gy) {
        for (int gx = x0; gx < x1; ++gx) {
            draw(static_cast<size_t>(gy) * static_cast<size_t>(g.width) + static_cast<size_t>(gx),
                 static_cast<size_t>(top + gy) * static_cast<size_t>(into.width) + static_cast<size_t>(left + gx));
        }
    }
}

// A glyph's alpha into a coverage mask (the shadow's shape).
void coverGlyph(Pixels& mask, const GlyphBitmap& g, int left, int top) {
    forEachPixel(mask, g, left, top, [&](size_t from, size_t to) {
        const uint8_t a = g.color ? g.pixels[from * 4 + 3] : g.pixels[from];
        // Overlapping glyphs add up without passing 255: coverage 128 over 128 gives 128 + 64 =
        // 192.
        mask.bytes[to] = over(a, a, mask.bytes[to]);
    });
}

// A glyph over premultiplied RGBA: white coverage, or its own colours.
void paintGlyph(Pixels& canvas, const GlyphBitmap& g, int left, int top) {
    forEachPixel(canvas, g, left, top, [&](size_t from, size_t to) {
        uint8_t* d = &canvas.bytes[to * 4];
        if (g.color) {
            const uint8_t* src = &g.pixels[from * 4];
            for (int k = 0; k < 4; ++k) d[k] = over(src[k], src[3], d[k]);
        } else {
            const uint8_t a = g.pixels[from];
            // White at coverage a is a in all four channels once premultiplied, so one value
            // serves colour and alpha.
            for (int k = 0; k < 4; ++k) d[k] = over(a, a, d[k]);
        }
    });
}

// A colour through a coverage mask, onto an empty canvas.
void fillThroughMask(Pixels& canvas, const Pixels& mask, Color4B c) {
    // Assigns instead of blending, so it has to run before any glyph is painted. Coverage 128 with
    // colour alpha 128 gives a = 64, and a red of 200 is then stored as 50.
    for (size_t i = 0; i < mask.bytes.size(); ++i) {
        const int a = mask.bytes[i] * c.a / 255;
        uint8_t* d = &canvas.bytes[i * 4];
        d[0] = static_cast<uint8_t>(c.r * a / 255);
        d[1] = static_cast<uint8_t>(c.g * a / 255);
        d[2] = static_cast<uint8_t>(c.b * a / 255);
        d[3] = static_cast<uint8_t>(a);
    }
}

// Premultiplied to straight alpha, as Texture2D takes it.
void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k) {
            // Half the alpha is added to round to nearest: 64 at alpha 128 becomes 128. Alpha 0
            // gives 0 instead of a division by zero, and the minimum holds a channel that rounding
            // left above its alpha.
            rgba[i + k] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (rgba[i + k] * 255u + a / 2) / a) : 0);
        }
    }
}

}  // namespace

size_t FreeTypeTextRenderer::GlyphKeyHash::operator()(const GlyphKey& k) const {
    size_t h = std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(k.face)) << 32) | k.glyph);
    // Bold takes bit 0, the phase (0 to 3) bits 1 and 2, and the size the bits above, so different
    // combinations never share a number before hashing. Size 1536, phase 3, bold gives 12288 + 6 +
    // 1 = 12295.
    h ^= std::hash<long>()(k.size * 8 + k.phase * 2 + (k.bold ? 1 : 0)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// Only notes that the default folders are wanted; fonts() asks for the list when the library is
// made.
FreeTypeTextRenderer::FreeTypeTextRenderer() : defaultFolders_(true) {}

FreeTypeTextRenderer::FreeTypeTextRenderer(std::vector<std::string> fontFolders) : folders_(std::move(fontFolders)) {}

FreeTypeTextRenderer::~FreeTypeTextRenderer() = default;

FontLibrary& FreeTypeTextRenderer::fonts() {
    // Made on first use: the resource search paths are set after start-up.
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>(defaultFolders_ ? FontCatalog::defaultFolders() : folders_);
    // Faces unused for a while let their files go (FontLibrary).
    fonts_->closeUnused();
    return *fonts_;
}

Size FreeTypeTextRenderer::measure(const TextStyle& style) {
    // A box given in both directions is the answer as it stands, with no layout and no rounding.
    if (style.dimensions.width > 0 && style.dimensions.height > 0) return style.dimensions;
    const float size = saneFontSize(style.fontSize);
    TextLayout layout(fonts(), style.text, fonts().resolve(style.font), size, wrapWidth(style));
    const float width = style.dimensions.width > 0 ? style.dimensions.width : layout.width();
    const float height = style.dimensions.height > 0 ? style.dimensions.height : layout.height();
    // Rounded up so that a fraction of a pixel is not cut off: 80.2 becomes 81.
    return {std::ceil(width), std::ceil(height)};
}

bool FreeTypeTextRenderer::rasterize(const TextStyle& style, Image& out) {
    out = Image{};
    if (style.text.empty()) return false;
    const float size = saneFontSize(style.fontSize);
    TextLayout layout(fonts(), style.text, fonts().resolve(style.font), size, wrapWidth(style));
    const bool boxWidth = style.dimensions.width > 0;
    const float width = boxWidth ? style.dimensions.width : std::ceil(layout.width());
    const float textHeight = std::ceil(layout.height());
    const float height = style.dimensions.height > 0 ? style.dimensions.height : textHeight;

    const float dx = style.shadow ? style.shadowOffset.width : 0;
    const float dy = style.shadow ? -style.shadowOffset.height : 0;  // y up -> y down
    const int blur = style.shadow ? std::clamp(style.shadowBlur, 0, 64) : 0;
    // The margin covers the larger offset plus the blur, and is the same on every side so the text
    // keeps its place in the middle. Offset (2, -3) with blur 4 gives 3 + 4 = 7, so each side of
    // the raster grows by 14.
    const int pad = style.shadow ? static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))) + blur : 0;
    const int w = rasterSide(width + 2.0f * static_cast<float>(pad));
    const int h = rasterSide(height + 2.0f * static_cast<float>(pad));
    if (w <= 0 || h <= 0) return false;
    // Negative when the text is taller than its box: centred text then runs over both edges,
    // bottom-aligned text over the top. A box of 100 with text of 60 leaves 40, so the text starts
    // at 20 when centred.
    const float spare = height - textHeight;
    const float v = style.vAlignment == TextVAlignment::CENTER   ? spare / 2
                    : style.vAlignment == TextVAlignment::BOTTOM ? spare
                                                                 : 0.0f;
    const float x = static_cast<float>(pad);
    const float y = std::round(v) + static_cast<float>(pad);
    // Capped like wrapWidth(), so lines align in the width they were wrapped to. Without a box the
    // unrounded layout width is used.
    const float alignWidth = boxWidth ? std::min(width, static_cast<float>(kMaxRasterSide)) : layout.width();

    // Premultiplied RGBA while drawing: the shadow, then the glyphs over it.
    Pixels canvas{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0)};
    // The shadow goes through a mask of its own so that it can be blurred as one shape before it
    // is coloured. A fully transparent shadow is skipped, but its margin stays in the raster.
    if (style.shadow && style.shadowColor.a > 0) {
        Pixels mask{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h), 0)};
        forEachGlyph(layout, style, alignWidth, x + dx, y + dy,
                     [&](const GlyphBitmap& g, int left, int top) { coverGlyph(mask, g, left, top); });
        AlphaBlur::blur(mask.bytes.data(), w, h, w, blur);
        fillThroughMask(canvas, mask, style.shadowColor);
    }
    forEachGlyph(layout, style, alignWidth, x, y,
                 [&](const GlyphBitmap& g, int left, int top) { paintGlyph(canvas, g, left, top); });
    out.width = w;
    out.height = h;
    out.rgba = std::move(canvas.bytes);
    // Must come last, since over() works only on premultiplied values.
    unpremultiply(out.rgba);
    return true;
}

// The style must be the one the layout was built with, because the font choice and size are worked
// out from it again here.
void FreeTypeTextRenderer::forEachGlyph(const TextLayout& layout, const TextStyle& style, float width, float x, float y,
                                        const GlyphVisitor& visit) {
    const FontChoice choice = fonts().resolve(style.font);
    const float size = saneFontSize(style.fontSize);
    float lineTop = y;
    for (const TextLine& line : layout.lines()) {
        const float spare = width - line.width;
        const float lineX = x + (style.hAlignment == TextHAlignment::CENTER  ? spare / 2
                                 : style.hAlignment == TextHAlignment::RIGHT ? spare
                                                                             : 0.0f);
        // Whole rows only: the glyph key has a phase for x but none for y.
        const float baseline = std::round(lineTop + line.ascent);
        for (const PlacedGlyph& placed : line.glyphs) {
            const float penX = lineX + placed.x;
            const float whole = std::floor(penX);
            // Rounds to a quarter pixel, so a glyph needs at most four cached drawings across.
            // 10.3 gives pixel 10, phase 1; 10.9 rounds to phase 4, which becomes pixel 11, phase
            // 0. Because of floor(), -0.25 gives pixel -1, phase 3.
            int phase = static_cast<int>(std::lround((penX - whole) * 4));
            float pixelX = whole;
            if (phase == 4) {
                phase = 0;
                pixelX += 1;
            }
            // Use this pointer before the next call to fonts(), which may close faces.
            FontFile* file = fonts().file(placed.face);
            // Decided for each glyph, since a fallback face may differ from the chosen one in
            // having real bold shapes.
            const bool embolden = choice.bold && file && !file->isBold();
            const GlyphBitmap* g = glyph({placed.face, placed.glyph, std::lround(size * 64), phase, embolden});
            // Blank or undrawable glyphs are skipped without moving the others, whose places come
            // from the layout.
            if (!g) continue;
            visit(*g, static_cast<int>(pixelX) + g->left, static_cast<int>(baseline - std::round(placed.y)) - g->top);
        }
        lineTop += line.ascent + line.descent;
    }
}

// The pointer is good only until the next call, which may empty the cache; forEachGlyph() finishes
// with each bitmap before asking for another.
const GlyphBitmap* FreeTypeTextRenderer::glyph(const GlyphKey& key) {
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.width > 0 ? &it->second : nullptr;
    FontFile* file = fonts().file(key.face);
    GlyphBitmap bitmap;
    if (!file ||
        !file->drawGlyph(key.glyph, static_cast<float>(key.size) / 64.0f, key.phase / 4.0f, key.bold, bitmap)) {
        // A failure is stored as an empty bitmap, so the same key returns null from then on
        // without being drawn again until the cache is emptied.
        bitmap = GlyphBitmap{};
    }
    // The whole cache is dropped when the new pixels would pass the limit; there is no order of
    // use to keep.
    if (glyphBytes_ + bitmap.pixels.size() > kGlyphCacheBytes) {
        glyphs_.clear();
        glyphBytes_ = 0;
    }
    // Counted before the move below empties the bitmap. The fixed part makes blank glyphs count
    // too, so they cannot pile up unnoticed.
    glyphBytes_ += bitmap.pixels.size() + sizeof(GlyphBitmap);
    auto& stored = glyphs_[key] = std::move(bitmap);
    return stored.width > 0 ? &stored : nullptr;
}

float FreeTypeTextRenderer::lineWidth(const std::string& text, const std::string& font, float fontSize) {
    // One line: line breaks measure as spaces.
    std::string line = text;
    // Replacing single bytes is fine in UTF-8, where these values never occur inside a longer
    // character.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return TextLayout(fonts(), line, fonts().resolve(font), saneFontSize(fontSize)).width();
}

std::string FreeTypeTextRenderer::cutWithEllipsis(const std::string& rawText, const std::string& font, float fontSize,
                                                  float width) {
    // Cleaned first, so text that fits and is returned whole is valid UTF-8 as well.
    const std::string text = validUtf8(rawText);
    if (text.empty() || lineWidth(text, font, fontSize) <= width) return text;
    const std::u32string chars = utf8::decode(text);
    auto candidate = [&](size_t count) {
        // Counts characters, not bytes, so none is split. Trailing blanks go before the ellipsis:
        // the first 6 characters of "Hello world" give "Hello…".
        std::u32string kept = chars.substr(0, count);
        while (!kept.empty() && (kept.back() == U' ' || kept.back() == U'\t' || kept.back() == U'\n')) kept.pop_back();
        kept.push_back(kEllipsis);
        return utf8::encode(kept);
    };
    // The longest prefix that fits with the ellipsis; widths grow with the
    // prefix, so a binary search finds it.
    if (lineWidth(candidate(0), font, fontSize) > width) return "";
    // Keeping 0 characters is known to fit and the whole text is known not to, so the answer lies
    // between 0 and one less than the length.
    size_t lo = 0, hi = chars.size() - 1;
    while (lo < hi) {
        // Rounded up so that the range always shrinks: with lo 3 and hi 4, mid is 4, while
        // rounding down would give 3 and loop forever when it fits.
        const size_t mid = (lo + hi + 1) / 2;
        if (lineWidth(candidate(mid), font, fontSize) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidate(lo);
}

std::string FreeTypeTextRenderer::resolvedFile(const std::string& font) {
    const FontEntry* e = fonts().entry(fonts().resolve(font).primary);
    return e ? e->path : "";
}

std::string FreeTypeTextRenderer::fileForCharacter(const std::string& font, char32_t c) {
    // Characters in this range are looked up as emoji, so colour faces come first; others follow
    // the ordinary order.
    const FontEntry* e = fonts().entry(fonts().faceFor(fonts().resolve(font), c, c >= 0x1F000 && c <= 0x1FAFF));
    return e ? e->path : "";
}

}  // namespace engine

/*
 * Keeps the current text renderer, limits how much text reaches it, and implements the font-free
 * default. cutToWidth and visibleText turn a width into a character budget through
 * charactersThatFit, then cut the string between UTF-8 characters, so a renderer receives a
 * bounded string. The default renderer adds up characterWidth per code point both to measure and
 * to cut, which keeps the two in agreement, and its rasterize reports a size without pixels.
 */
#include "engine/core/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {

namespace {
// Built on first use, so code that runs during static initialisation can already ask for a
// renderer. Returns a reference so that setCurrent can replace the pointer in place.
std::shared_ptr<TextRenderer>& slot() {
    static std::shared_ptr<TextRenderer> renderer = std::make_shared<FixedMetricsTextRenderer>();
    return renderer;
}
// The bounds are inclusive. U+4E00 lies in the second range and is wide; "…" (U+2026) lies in none
// and counts as half a font size.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}
}  // namespace

// Null brings the default back, so current() can dereference the slot without a check. A reference
// taken from current() earlier stays valid only while someone else owns the replaced renderer.
void TextRenderer::setCurrent(std::shared_ptr<TextRenderer> renderer) {
    slot() = renderer ? std::move(renderer) : std::make_shared<FixedMetricsTextRenderer>();
}

TextRenderer& TextRenderer::current() { return *slot(); }

int TextRenderer::rasterSide(float length) {
    // Clamped as a float first: converting a huge or NaN float to int is undefined.
    if (!(length > 0)) return 0;
    // 100.2 becomes 101; 9000 and infinity both become 8192.
    return static_cast<int>(std::ceil(std::min(length, static_cast<float>(kMaxRasterSide))));
}

namespace {

// Font sizes the renderers would replace anyway still bound the work.
float boundingFontSize(float fontSize) {
    // Zero, negative, NaN and infinite sizes count as 24, and sizes below 1 as 1, so the divisions
    // by this value stay finite and the character budget stays limited.
    if (!(fontSize > 0) || !std::isfinite(fontSize)) return 24;
    return std::max(fontSize, 1.0f);
}

// The byte length of the first `chars` UTF-8 characters of text[from, to)
// (a lead byte and its continuation bytes count as one).
size_t bytesOfCharacters(const std::string& text, size_t from, size_t to, size_t chars) {
    size_t i = from;
    for (size_t n = 0; i < to; ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        // Stops at the lead byte of the first character too many, so the last kept character keeps
        // its continuation bytes. For "a€b" and 2 characters it stops at byte 4, after the three
        // bytes of "€".
        if (!continuation && n++ == chars) break;
    }
    return i - from;
}

}  // namespace

size_t TextRenderer::charactersThatFit(float width, float fontSize) {
    if (!(width > 0)) return 1;
    const float side = std::min(width, static_cast<float>(kMaxRasterSide));
    // Width 100 at font size 20 gives 100 / (0.1 * 20) = 50, plus 1 for the rounding down. The
    // width is capped first, so an infinite one still converts to an integer.
    return static_cast<size_t>(side / (kNarrowestAdvance * boundingFontSize(fontSize))) + 1;
}

std::string TextRenderer::cutToWidth(const std::string& text, const std::string& font, float fontSize, float width) {
    const size_t chars = charactersThatFit(width, fontSize) + 1;  // one past: the cut then shows "…"
    // A text has at least as many bytes as characters, so one this short in bytes needs no walk to
    // find the cut.
    if (text.size() <= chars) return cutWithEllipsis(text, font, fontSize, width);
    return cutWithEllipsis(text.substr(0, bytesOfCharacters(text, 0, text.size(), chars)), font, fontSize, width);
}

std::string TextRenderer::visibleText(const TextStyle& style) {
    const float fontSize = boundingFontSize(style.fontSize);
    const bool wraps = style.dimensions.width > 0;
    const size_t perLine = charactersThatFit(wraps ? style.dimensions.width : kMaxRasterSide, fontSize);
    // With a box height the lines past it show only when the text is
    // aligned to the top; otherwise the raster's height bounds them.
    const bool clipsToBox = style.dimensions.height > 0 && style.vAlignment == TextVAlignment::TOP;
    const float height = std::min(clipsToBox ? style.dimensions.height : static_cast<float>(kMaxRasterSide),
                                  static_cast<float>(kMaxRasterSide));
    // Counts a line as only one font size high and adds one for a partly visible line: height 60
    // at size 24 gives 2 + 1 = 3.
    const size_t lines = static_cast<size_t>(height / fontSize) + 1;
    // A wrapped paragraph may fill every line; one that does not wrap, one.
    const size_t perParagraph = wraps ? perLine * lines : perLine;
    const std::string& text = style.text;
    // The byte count bounds both the characters and the newlines, so short texts return before any
    // scan.
    if (text.size() <= perParagraph && text.size() <= lines) return text;

    std::string shown;
    size_t begin = 0;
    // Newlines are kept, also the one after the last line taken: with 2 lines allowed, "a\nb\nc"
    // gives "a\nb\n".
    for (size_t paragraph = 0; paragraph < lines && begin <= text.size(); ++paragraph) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        shown.append(text, begin, bytesOfCharacters(text, begin, end, perParagraph));
        if (end == text.size()) break;
        shown += '\n';
        begin = end + 1;
    }
    return shown;
}

float FixedMetricsTextRenderer::characterWidth(char32_t c, float fontSize) {
    return isWide(c) ? fontSize : fontSize / 2;
}

// A full box is returned unmeasured. With only a width given, the height still counts just the
// "\n" lines, not wrapped ones. "AB\nC" at size 24 without a box measures 24 x 60; an empty text
// measures 0 x 30, since it has one line.
Size FixedMetricsTextRenderer::measure(const TextStyle& style) {
    if (style.dimensions.width > 0 && style.dimensions.height > 0) return style.dimensions;
    float widest = 0, line = 0;
    int lines = 1;
    for (char32_t c : utf8::decode(style.text)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += characterWidth(c, style.fontSize);
    }
    // The last line has no newline after it, so it is compared here.
    widest = std::max(widest, line);
    if (style.dimensions.width > 0) widest = style.dimensions.width;
    float height =
        style.dimensions.height > 0 ? style.dimensions.height : static_cast<float>(lines) * style.fontSize * 1.25f;
    return {std::ceil(widest), std::ceil(height)};
}

bool FixedMetricsTextRenderer::rasterize(const TextStyle& style, Image& out) {
    Size size = measure(style);
    out.width = rasterSide(size.width);
    out.height = rasterSide(size.height);
    out.rgba.clear();
    return out.width > 0 && out.height > 0;
}

// "ABCDE" at size 20 is 50 wide. For width 35 the loop keeps "AB" (20 plus 10 for the ellipsis)
// and stops at "C", which would need 40, giving "AB…". A width too small for even one character
// plus the ellipsis gives "…" alone.
std::string FixedMetricsTextRenderer::cutWithEllipsis(const std::string& text, const std::string&, float fontSize,
                                                      float width) {
    std::u32string chars = utf8::decode(text);
    float total = 0;
    for (char32_t c : chars) total += characterWidth(c, fontSize);
    if (total <= width) return text;
    const float ellipsis = characterWidth(U'…', fontSize);
    std::u32string kept;
    float used = 0;
    for (char32_t c : chars) {
        float w = characterWidth(c, fontSize);
        if (used + w + ellipsis > width) break;
        kept.push_back(c);
        used += w;
    }
    kept.push_back(U'…');
    return utf8::encode(kept);
}

}  // namespace engine

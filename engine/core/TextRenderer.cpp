#include "engine/core/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {

namespace {
std::shared_ptr<TextRenderer>& slot() {
    static std::shared_ptr<TextRenderer> renderer = std::make_shared<FixedMetricsTextRenderer>();
    return renderer;
}
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}
}  // namespace

void TextRenderer::setCurrent(std::shared_ptr<TextRenderer> renderer) {
    slot() = renderer ? std::move(renderer) : std::make_shared<FixedMetricsTextRenderer>();
}

TextRenderer& TextRenderer::current() { return *slot(); }

int TextRenderer::rasterSide(float length) {
    // Clamped as a float first: converting a huge or NaN float to int is undefined.
    if (!(length > 0)) return 0;
    return static_cast<int>(std::ceil(std::min(length, static_cast<float>(kMaxRasterSide))));
}

float FixedMetricsTextRenderer::characterWidth(char32_t c, float fontSize) {
    return isWide(c) ? fontSize : fontSize / 2;
}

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
    widest = std::max(widest, line);
    if (style.dimensions.width > 0) widest = style.dimensions.width;
    float height = style.dimensions.height > 0 ? style.dimensions.height
                                               : static_cast<float>(lines) * style.fontSize * 1.25f;
    return {std::ceil(widest), std::ceil(height)};
}

bool FixedMetricsTextRenderer::rasterize(const TextStyle& style, Image& out) {
    Size size = measure(style);
    out.width = rasterSide(size.width);
    out.height = rasterSide(size.height);
    out.rgba.clear();
    return out.width > 0 && out.height > 0;
}

std::string FixedMetricsTextRenderer::cutWithEllipsis(const std::string& text, const std::string&,
                                                      float fontSize, float width) {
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

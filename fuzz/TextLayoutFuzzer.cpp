// The box's text renderer on any text and style: app labels and release
// notes come from outside. The first bytes choose the size, box, alignment
// and font; the rest is the text. Measuring, drawing and cutting never fail,
// and a cut is never longer than its text plus the ellipsis.
#include <cstring>
#include <memory>
#include <string>

#include "engine/portable/FreeTypeTextRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* renderer = new engine::FreeTypeTextRenderer({"/usr/share/fonts"});
    if (size < 4) return 0;
    static const char* fonts[] = {"Arial", "Arial-BoldMT", "fonts/missing.ttf", ""};
    engine::TextStyle style;
    style.fontSize = 4.0f + static_cast<float>(data[0] % 60);
    style.dimensions = {static_cast<float>(data[1] % 4 == 0 ? 0 : data[1] * 3),
                        static_cast<float>(data[2] % 3 == 0 ? 0 : data[2])};
    style.hAlignment = static_cast<engine::TextHAlignment>(data[3] % 3);
    style.vAlignment = static_cast<engine::TextVAlignment>((data[3] / 3) % 3);
    style.font = fonts[(data[3] / 9) % 4];
    style.shadow = data[3] & 0x80;
    style.shadowOffset = {2, -2};
    style.shadowBlur = data[0] % 5;
    style.text.assign(reinterpret_cast<const char*>(data + 4), std::min<size_t>(size - 4, 2000));

    renderer->measure(style);
    engine::Image image;
    renderer->rasterize(style, image);
    const std::string cut = renderer->cutWithEllipsis(style.text, style.font, style.fontSize, data[1] * 2.0f);
    if (cut.size() > 3 * style.text.size() + 3) __builtin_trap();  // bad bytes may become U+FFFD
    return 0;
}

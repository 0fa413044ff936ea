#pragma once
// TextRenderer: measures and rasterises text for labels, and cuts a text to a
// width with an ellipsis.
//
// engine/portable installs the real one (FreeType + HarfBuzz, fonts from
// an ordered list of font folders). The core's default is deterministic and needs no fonts: each
// character is half the font size wide (CJK and other wide characters a whole
// font size), a line is 1.25 font sizes high, and it draws nothing. Tests rely
// on those numbers.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Texture2D.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    std::string text;
    std::string font = "Arial";  // a family name, or a font file name ("fonts/x.ttf")
    float fontSize = 24;
    Size dimensions;  // box size; 0 x 0: the text's own size (one line per "\n")
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Size shadowOffset;  // design units, y up
    int shadowBlur = 0;
};

class TextRenderer {
public:
    // Rasters are cut to this many pixels a side, however large the box.
    static constexpr int kMaxRasterSide = 8192;

    virtual ~TextRenderer() = default;

    // A raster side for a length in design units: rounded up, 0 for a length
    // that is not positive (or NaN), at most kMaxRasterSide.
    static int rasterSide(float length);

    static void setCurrent(std::shared_ptr<TextRenderer> renderer);
    static TextRenderer& current();

    // The size a label with this style takes: the box when one is given,
    // otherwise the measured text.
    virtual Size measure(const TextStyle& style) = 0;
    // White text with alpha coverage (the label tints it), the image as large
    // as measure() says. False when nothing can be drawn.
    virtual bool rasterize(const TextStyle& style, Image& out) = 0;
    // The text cut to at most `width` design units at the font size, with "…"
    // appended when it had to be cut; the text itself when it fits. Callers
    // use cutToWidth, which hands this only what can fit.
    virtual std::string cutWithEllipsis(const std::string& text, const std::string& font, float fontSize,
                                        float width) = 0;

    // cutWithEllipsis of a bounded prefix: no glyph is narrower than
    // kNarrowestAdvance font sizes, so the characters past
    // width / (kNarrowestAdvance * fontSize) can never show, and a text of
    // any length costs what a short one does.
    std::string cutToWidth(const std::string& text, const std::string& font, float fontSize, float width);

    // What of a label's text can show in its raster (at most kMaxRasterSide
    // a side) or box: each line cut to the characters that fit its width,
    // and no more lines than fit its height. The text itself when all of it
    // can show; labels hand the renderer this, never more.
    static std::string visibleText(const TextStyle& style);

    static constexpr float kNarrowestAdvance = 0.1f;

protected:
    // The most characters that can fit in `width` at `fontSize`.
    static size_t charactersThatFit(float width, float fontSize);
};

// The deterministic renderer described above.
class FixedMetricsTextRenderer : public TextRenderer {
public:
    Size measure(const TextStyle& style) override;
    bool rasterize(const TextStyle& style, Image& out) override;
    std::string cutWithEllipsis(const std::string& text, const std::string& font, float fontSize, float width) override;
    static float characterWidth(char32_t c, float fontSize);
};

}  // namespace engine

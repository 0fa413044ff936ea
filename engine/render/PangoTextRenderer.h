#pragma once
// PangoTextRenderer: the TextRenderer on Pango + Cairo, fonts through
// fontconfig (see FontResolver for how font names are found).
//
// Sizes are in design units, one unit a pixel at the font size: a label's
// content size is the text's logical box (line height included), or its box
// size when one is given; a box width wraps the text inside it. Characters
// that the chosen font lacks (Chinese in Arial) come from whichever installed
// font fontconfig offers for them.
//
// The raster is white glyphs with alpha, so the label's colour tints them;
// a shadow is drawn in its own colour below them. A shadow widens the raster
// by the same margin on every side, so the text stays where a centred
// raster puts it.
//
// Pango's context is not thread-safe: use this on the UI thread only.

#include <string>

#include "engine/core/TextRenderer.h"
#include "engine/render/FontResolver.h"

using PangoFontMap = struct _PangoFontMap;
using PangoContext = struct _PangoContext;
using PangoLayout = struct _PangoLayout;

namespace engine {

class PangoTextRenderer : public TextRenderer {
public:
    PangoTextRenderer();
    ~PangoTextRenderer() override;
    PangoTextRenderer(const PangoTextRenderer&) = delete;
    PangoTextRenderer& operator=(const PangoTextRenderer&) = delete;

    Size measure(const TextStyle& style) override;
    bool rasterize(const TextStyle& style, Image& out) override;
    std::string cutWithEllipsis(const std::string& text, const std::string& font, float fontSize,
                                float width) override;

    // The face that Pango actually loads for a font name: family as
    // fontconfig found it, and whether it is bold.
    FontFace loadedFace(const std::string& font);
    // Width in pixels of one line of text.
    float lineWidth(const std::string& text, const std::string& font, float fontSize);

private:
    struct Box;
    // A layout of the text in the font; the caller unrefs it.
    PangoLayout* makeLayout(const std::string& text, const std::string& font, float fontSize);
    PangoLayout* makeStyledLayout(const TextStyle& style);
    Box layoutBox(PangoLayout* layout, const TextStyle& style);

    FontResolver fonts_;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
};

}  // namespace engine

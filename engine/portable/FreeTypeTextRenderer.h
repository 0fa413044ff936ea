#pragma once
// FreeTypeTextRenderer: the TextRenderer on FreeType + HarfBuzz, for builds
// without fontconfig (the box's native library). Fonts come from an ordered
// list of folders (FontCatalog; by default the resource folders' "fonts",
// /system/fonts, then the machine's font folders); characters the chosen face
// lacks (Chinese in Arial, emoji) come from the first face in that order that
// has them.
//
// The content size is the text's logical box
// (line heights included), or the box size when one is given; a box width
// wraps the text inside it; lines align in the box and the text block sits
// at the top, middle or bottom of it.
//
// The raster is white glyphs with alpha (colour emoji keep their colours),
// so the label's colour tints them; a shadow is drawn in its own colour below
// them and widens the raster by the same margin on every side.
//
// UI thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/TextRenderer.h"
#include "engine/portable/FontLibrary.h"
#include "engine/portable/TextLayout.h"

namespace engine {

class FreeTypeTextRenderer : public TextRenderer {
public:
    FreeTypeTextRenderer();  // FontCatalog::defaultFolders(), read on first use
    explicit FreeTypeTextRenderer(std::vector<std::string> fontFolders);
    ~FreeTypeTextRenderer() override;

    Size measure(const TextStyle& style) override;
    bool rasterize(const TextStyle& style, Image& out) override;
    std::string cutWithEllipsis(const std::string& text, const std::string& font, float fontSize, float width) override;

    // Width in pixels of one line of text.
    float lineWidth(const std::string& text, const std::string& font, float fontSize);
    // The file of the face a font name resolves to ("" when there is none).
    std::string resolvedFile(const std::string& font);
    // The file of the face that draws a character in a font.
    std::string fileForCharacter(const std::string& font, char32_t c);

private:
    struct GlyphKey {
        int face;
        uint32_t glyph;
        long size;  // 1/64 pixel
        int phase;  // quarter pixels right of the whole one
        bool bold;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const;
    };
    using GlyphVisitor = std::function<void(const GlyphBitmap&, int left, int top)>;

    FontLibrary& fonts();
    const GlyphBitmap* glyph(const GlyphKey& key);
    // Every glyph of a layout drawn in a box `width` wide whose top left is
    // at (x, y) in the raster, lines aligned as the style says.
    void forEachGlyph(const TextLayout& layout, const TextStyle& style, float width, float x, float y,
                      const GlyphVisitor& visit);

    std::unique_ptr<FontLibrary> fonts_;
    std::vector<std::string> folders_;
    bool defaultFolders_ = false;
    std::unordered_map<GlyphKey, GlyphBitmap, GlyphKeyHash> glyphs_;
    size_t glyphBytes_ = 0;
};

}  // namespace engine

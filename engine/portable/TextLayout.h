#pragma once
// TextLayout: a text shaped and broken into lines with the faces of a
// FontLibrary. A line ends at every "\n" ("\r\n", "\r") and, with a wrap
// width, before the word that would cross it (between words, between CJK
// characters, after a hyphen; inside a word only when the word alone is too
// wide). Spaces at the end of a wrapped line hang: they take no width.
//
// Lengths are pixels at the font size. Advances are the unhinted ones, each
// rounded to a whole pixel (as Pango places glyphs), so a text measured here
// is as wide when drawn and as wide as under Pango. Lines run left to right.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/portable/FontLibrary.h"

namespace engine {

struct PlacedGlyph {
    int face = -1;
    uint32_t glyph = 0;
    float x = 0;  // from the line's start
    float y = 0;  // above the baseline
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

class TextLayout {
public:
    // `wrapWidth` 0: lines end only at line breaks.
    TextLayout(FontLibrary& fonts, const std::string& text, const FontChoice& choice, float fontSize,
               float wrapWidth = 0);

    const std::vector<TextLine>& lines() const { return lines_; }
    // The widest line, and the lines' heights added up.
    float width() const { return width_; }
    float height() const { return height_; }

private:
    struct Shaped;
    void layParagraph(const std::u32string& chars, float wrapWidth);
    void addLine(const Shaped& shaped, size_t begin, size_t end, bool wrapped);

    FontLibrary& fonts_;
    FontChoice choice_;
    float size_;
    std::vector<TextLine> lines_;
    float width_ = 0;
    float height_ = 0;
    long long widthUnits_ = 0;
    long long heightUnits_ = 0;
};

}  // namespace engine

#pragma once
// FontName: the rules that turn the font names labels use into a family and
// a style, shared by every text renderer.
//
//   "Arial"                      -> family "Arial"
//   "Arail"                      -> "Arial" (a misspelling found in layouts)
//   "ArialMT"                    -> "Arial" (PostScript vendor suffix)
//   "Arial-BoldMT", "Arial-Bold" -> "Arial", bold
//   "Arial-BoldItalicMT"         -> "Arial", bold and italic
//   "", "  "                     -> "Arial"
//
// A name ending in .ttf, .otf or .ttc is a font file instead, found on the
// resource search path by the renderer.

#include <string>

namespace engine {

struct FontFace {
    std::string family;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontFace&) const = default;
};

class FontName {
public:
    static constexpr const char* kDefaultFamily = "Arial";

    static bool isFontFileName(const std::string& name);
    // The family-name rules above; touches no files.
    static FontFace parseFamilyName(const std::string& name);
};

}  // namespace engine

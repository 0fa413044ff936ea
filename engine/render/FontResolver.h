#pragma once
// FontResolver: turns the font names that labels use into a face that
// fontconfig can find.
//
//   "Arial", "Arial-BoldMT", ... -> family and style by FontName's rules;
//                                   fontconfig maps "Arial" to an installed
//                                   metric-compatible sans
//   "fonts/weather_words_slim.ttf"
//                                -> the file, found on the resource search path
//                                   and registered with fontconfig; its own
//                                   family name. A missing or unreadable file
//                                   falls back to "Arial".
//
// Results are cached by name. UI thread only (like the text renderer).

#include <map>
#include <string>

#include "engine/core/FontName.h"

namespace engine {

class FontResolver {
public:
    static constexpr const char* kDefaultFamily = FontName::kDefaultFamily;

    FontFace resolve(const std::string& fontName);
    // True once after a font file was registered, so the caller reloads its
    // font map.
    bool takeFontsChanged();

    static bool isFontFileName(const std::string& name);
    // The family-name rules above, without touching files.
    static FontFace parseFamilyName(const std::string& name);

private:
    FontFace resolveFile(const std::string& name);

    std::map<std::string, FontFace> cache_;
    bool fontsChanged_ = false;
};

}  // namespace engine

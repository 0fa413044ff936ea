/*
 * Splits a label's font name into family and style by text rules alone. parseFamilyName() does not
 * look for font files, so callers test isFontFileName() first.
 */
#include "engine/core/FontName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

std::string lower(std::string s) {
    // Taken as unsigned char because tolower() is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first so the subtraction cannot wrap.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// PostScript names end in "MT" or "PSMT" ("ArialMT", "Arial-BoldMT").
std::string stripVendorSuffix(std::string s) {
    // The longer suffix goes first, or "ArialPSMT" would become "ArialPS". At least two characters
    // must remain: "AMT" stays whole.
    for (const char* suffix : {"PSMT", "MT"}) {
        if (s.size() > std::string(suffix).size() + 1 && endsWith(s, suffix)) {
            s.resize(s.size() - std::string(suffix).size());
            break;
        }
    }
    return s;
}

struct StyleWord {
    const char* word;
    bool bold;
    bool italic;
};
// Matched as whole lowercase words, so combined styles need their own entries. "regular" and
// "roman" set no flag but still get cut from the family.
constexpr std::array<StyleWord, 9> kStyles{{{"regular", false, false},
                                            {"roman", false, false},
                                            {"bold", true, false},
                                            {"italic", false, true},
                                            {"oblique", false, true},
                                            {"bolditalic", true, true},
                                            {"boldoblique", true, true},
                                            {"semibold", true, false},
                                            {"black", true, false}}};

}  // namespace

bool FontName::isFontFileName(const std::string& name) {
    const std::string l = lower(name);
    return endsWith(l, ".ttf") || endsWith(l, ".otf") || endsWith(l, ".ttc");
}

FontFace FontName::parseFamilyName(const std::string& rawName) {
    FontFace face;
    std::string name = trim(rawName);
    if (name.empty()) name = kDefaultFamily;
    // The last dash counts, so "Foo-Bar-Bold" gives "Foo-Bar", bold. An unknown word after it
    // stays in the family.
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos && dash > 0) {
        // Stripped before lowercasing, because the suffixes match in capitals only: "BoldMT",
        // "Bold", "bold".
        const std::string style = lower(stripVendorSuffix(name.substr(dash + 1)));
        for (const StyleWord& s : kStyles) {
            if (style == s.word) {
                face.bold = s.bold;
                face.italic = s.italic;
                name.resize(dash);
                break;
            }
        }
    }
    // Runs before the spelling check so that "ArailMT" is corrected too.
    name = stripVendorSuffix(name);
    if (lower(name) == "arail") name = "Arial";
    face.family = name;
    return face;
}

}  // namespace engine

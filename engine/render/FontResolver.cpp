#include "engine/render/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool endsWith(const std::string& s, const std::string& suffix) {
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

bool FontResolver::isFontFileName(const std::string& name) {
    const std::string l = lower(name);
    return endsWith(l, ".ttf") || endsWith(l, ".otf") || endsWith(l, ".ttc");
}

FontFace FontResolver::parseFamilyName(const std::string& rawName) {
    FontFace face;
    std::string name = trim(rawName);
    if (name.empty()) name = kDefaultFamily;
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos && dash > 0) {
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
    name = stripVendorSuffix(name);
    if (lower(name) == "arail") name = "Arial";
    face.family = name;
    return face;
}

FontFace FontResolver::resolve(const std::string& fontName) {
    if (auto it = cache_.find(fontName); it != cache_.end()) return it->second;
    FontFace face = isFontFileName(fontName) ? resolveFile(fontName) : parseFamilyName(fontName);
    cache_[fontName] = face;
    return face;
}

FontFace FontResolver::resolveFile(const std::string& name) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    FontFace fallback = parseFamilyName(kDefaultFamily);
    if (path.empty()) {
        // The package may leave an optional face out; the documented fallback
        // is normal running, not something to warn a viewer's log about.
        LUMO_LOGI("FontResolver: font file %s not found, using %s", name.c_str(), kDefaultFamily);
        return fallback;
    }
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    FcChar8* family = nullptr;
    if (!pattern || FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch || !family ||
        !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        LUMO_LOGW("FontResolver: %s is not a usable font, using %s", path.c_str(), kDefaultFamily);
        if (pattern) FcPatternDestroy(pattern);
        return fallback;
    }
    FontFace face;
    face.family = reinterpret_cast<const char*>(family);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    face.bold = weight >= FC_WEIGHT_BOLD;
    face.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(pattern);
    fontsChanged_ = true;
    return face;
}

bool FontResolver::takeFontsChanged() {
    bool changed = fontsChanged_;
    fontsChanged_ = false;
    return changed;
}

}  // namespace engine

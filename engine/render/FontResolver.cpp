/*
 * Resolves a label's font name to a family and style that fontconfig can match. Names of font
 * files go through resolveFile, which registers the file and raises a flag for takeFontsChanged;
 * other names are only parsed. Both results land in the cache.
 */
#include "engine/render/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

bool FontResolver::isFontFileName(const std::string& name) { return FontName::isFontFileName(name); }

FontFace FontResolver::parseFamilyName(const std::string& name) { return FontName::parseFamilyName(name); }

FontFace FontResolver::resolve(const std::string& fontName) {
    if (auto it = cache_.find(fontName); it != cache_.end()) return it->second;
    FontFace face = isFontFileName(fontName) ? resolveFile(fontName) : parseFamilyName(fontName);
    // Fallbacks are cached too, so a missing file is searched for and logged once, and one that
    // turns up later is not noticed.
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
    // The string belongs to the pattern, so it is taken before the pattern is destroyed.
    face.family = reinterpret_cast<const char*>(family);
    // These values stand when the pattern names no weight or slant.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    // Heavier weights such as black count as bold; demi-bold does not.
    face.bold = weight >= FC_WEIGHT_BOLD;
    face.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(pattern);
    fontsChanged_ = true;
    return face;
}

bool FontResolver::takeFontsChanged() {
    bool changed = fontsChanged_;
    // Cleared on reading, so one reload covers all files registered since the last call.
    fontsChanged_ = false;
    return changed;
}

}  // namespace engine

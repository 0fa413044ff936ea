#pragma once
// FontLibrary: the fonts a text renderer draws with. It turns a label's font
// name into a face of the catalog (FontName's rules for family names; a font
// file found on the resource search path, or "Arial" when it is missing or no
// font), and picks for every character the first face that has it: the
// chosen one, then the catalog's fallback order (so Chinese and emoji come
// from whatever face carries them).
//
// UI thread only.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/portable/FontCatalog.h"
#include "engine/portable/FontFile.h"

namespace engine {

// A resolved font name: the face to try first, and the style asked for.
struct FontChoice {
    int primary = -1;
    bool bold = false;
    bool italic = false;
};

class FontLibrary {
public:
    explicit FontLibrary(std::vector<std::string> folders);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FontChoice resolve(const std::string& fontName);
    // The face for a character (-1: no face at all). `emoji`: the character
    // is shown as an emoji, so colour faces come first.
    int faceFor(const FontChoice& choice, char32_t c, bool emoji);
    // The opened face; null when its file cannot be opened.
    FontFile* file(int face);
    const FontEntry* entry(int face);

private:
    FontChoice resolveFile(const std::string& name);

    FT_Library library_ = nullptr;
    std::unique_ptr<FontCatalog> catalog_;
    std::map<std::string, FontChoice> choices_;
    std::unordered_map<int, std::unique_ptr<FontFile>> files_;
    std::map<std::tuple<int, bool, bool, bool>, std::vector<int>> orders_;
    std::map<std::tuple<int, bool, bool, bool, char32_t>, int> faceCache_;
};

}  // namespace engine

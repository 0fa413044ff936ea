#pragma once
// FontLibrary: the fonts a text renderer draws with. It turns a label's font
// name into a face of the catalog (FontName's rules for family names; a font
// file found on the resource search path, or "Arial" when it is missing or no
// font), and picks for every character the first face that has it: the
// chosen one, then the catalog's fallback order (so Chinese and emoji come
// from whatever face carries them).
//
// Faces open on first use and close again once unused for kIdleSeconds
// (each open face keeps its file mapped): closeUnused(), which the text
// renderer calls as it starts work. A FontFile pointer stays valid while its
// face is in use, since every file() call renews the face's time; a closed
// face opens again on its next use.
//
// UI thread only.

#include <functional>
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
    static constexpr double kIdleSeconds = 30;
    // Seconds on a steady clock; tests give their own.
    using Clock = std::function<double()>;

    explicit FontLibrary(std::vector<std::string> folders, Clock clock = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    FontChoice resolve(const std::string& fontName);
    // The face for a character (-1: no face at all). `emoji`: the character
    // is shown as an emoji, so colour faces come first.
    int faceFor(const FontChoice& choice, char32_t c, bool emoji);
    // The opened face; null when its file cannot be opened. Valid until
    // the next closeUnused().
    FontFile* file(int face);
    const FontEntry* entry(int face);

    // Closes the faces no call to file() asked for in kIdleSeconds; looks
    // at most once a second.
    void closeUnused();
    size_t openFileCount() const;

private:
    FontChoice resolveFile(const std::string& name);

    FT_Library library_ = nullptr;
    std::unique_ptr<FontCatalog> catalog_;
    std::map<std::string, FontChoice> choices_;
    struct OpenFace {
        std::unique_ptr<FontFile> file;  // null: the file cannot be opened (not tried again)
        double lastUse = 0;
    };
    Clock clock_;
    double lastSweep_ = 0;
    std::unordered_map<int, OpenFace> files_;
    std::map<std::tuple<int, bool, bool, bool>, std::vector<int>> orders_;
    std::map<std::tuple<int, bool, bool, bool, char32_t>, int> faceCache_;
};

}  // namespace engine

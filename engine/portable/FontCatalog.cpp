/*
 * Keeps one flat list of font faces and answers each query with an index into it. entries(),
 * find(), addFile() and fallbackOrder() all call scan() first, which walks the folders once and
 * has addFaces() append the usable faces. The list only grows at its end, so an index handed out
 * earlier keeps naming the same face, while a reference to an entry may dangle once addFile() has
 * grown the vector. find() falls through ever looser matches made by findExact(), and
 * fallbackOrder() sorts the whole list for a character search.
 */
#include "engine/portable/FontCatalog.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "engine/core/FileUtils.h"
#include "engine/core/FontName.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Faces that stand in for a family with the same metrics, then the common
// sans-serif faces of boxes and Linux machines.
struct Alias {
    // Must be lower case, because find() compares it with the lowered family name.
    const char* family;
    // In order of preference; a null ends the list early.
    std::array<const char*, 3> standIns;
};
constexpr std::array<Alias, 3> kAliases{{{"arial", {"Liberation Sans", "Arimo", nullptr}},
                                         {"helvetica", {"Liberation Sans", "Arimo", nullptr}},
                                         {"times new roman", {"Liberation Serif", "Tinos", nullptr}}}};
constexpr std::array<const char*, 5> kSans{"Liberation Sans", "Roboto", "Noto Sans", "DejaVu Sans", "Arimo"};

// "DejaVu Sans Mono" contains "sans" but is turned away by "mono".
bool looksSans(const std::string& family) {
    const std::string f = lower(family);
    return (f.find("sans") != std::string::npos || f.find("roboto") != std::string::npos) &&
           f.find("mono") == std::string::npos;
}

// CJK collections (a box's NotoSansCJK) list a face per region, Japanese
// first; the launcher's Chinese is Simplified, so the other regions' faces,
// whose Han characters have other shapes, come after it.
bool otherCjkRegion(const std::string& family) {
    // The leading space and the match at the end make this a whole last word: "Noto Sans CJK JP"
    // matches, "Noto Sans CJK SC" does not.
    for (const char* region : {" JP", " KR", " TC", " HK", " Japanese", " Korean"}) {
        const std::string r = region;
        if (family.size() >= r.size() && family.compare(family.size() - r.size(), r.size(), r) == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> FontCatalog::defaultFolders() {
    std::vector<std::string> folders;
    for (const std::string& path : FileUtils::getInstance()->getSearchPaths()) {
        std::string dir = path;
        // The empty check comes first because back() on an empty string is undefined.
        if (!dir.empty() && dir.back() != '/') dir += '/';
        folders.push_back(dir + "fonts");
    }
    for (const char* dir : {"/system/fonts", "/usr/share/fonts", "/usr/local/share/fonts"}) folders.emplace_back(dir);
    return folders;
}

FontCatalog::FontCatalog(FT_Library library, std::vector<std::string> folders)
    : library_(library), folders_(std::move(folders)) {}

const std::vector<FontEntry>& FontCatalog::entries() {
    scan();
    return entries_;
}

void FontCatalog::scan() {
    if (scanned_) return;
    // Set before the walk, so the folders are read once even when they yield nothing.
    scanned_ = true;
    for (size_t rank = 0; rank < folders_.size(); ++rank) {
        // The error_code overloads report a missing or unreadable folder here instead of throwing.
        std::error_code ec;
        if (!fs::is_directory(folders_[rank], ec)) continue;
        std::vector<std::string> files;
        for (fs::recursive_directory_iterator it(folders_[rank], fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            const std::string path = it->path().string();
            if (it->is_regular_file(ec) && FontName::isFontFileName(path)) files.push_back(path);
        }
        // Directory iteration has no fixed order; sorting makes the indices, and every tie settled
        // by list position, the same on each run over the same files.
        std::sort(files.begin(), files.end());
        // Folder ranks start at 1, which leaves 0 for files that addFile() lists.
        for (const std::string& path : files) addFaces(path, static_cast<int>(rank) + 1);
    }
}

void FontCatalog::addFaces(const std::string& path, int folderRank) {
    // The real count is known only once face 0 is open, so the loop starts at one and is extended
    // from num_faces.
    FT_Long count = 1;
    for (FT_Long i = 0; i < count; ++i) {
        FT_Face face = nullptr;
        // A file that is no font fails at face 0 and adds nothing; a failure later in a collection
        // keeps the faces already added.
        if (FT_New_Face(library_, path.c_str(), i, &face) != 0) return;
        count = face->num_faces;
        if (face->family_name && (FT_IS_SCALABLE(face) || face->num_fixed_sizes > 0)) {
            FontEntry entry;
            entry.path = path;
            entry.index = static_cast<int>(i);
            entry.family = face->family_name;
            entry.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            entry.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            entry.color = FT_HAS_COLOR(face);
            entry.folderRank = folderRank;
            entries_.push_back(std::move(entry));
        }
        FT_Done_Face(face);
    }
}

int FontCatalog::addFile(const std::string& path) {
    scan();
    // Paths are compared as plain text. A file that the scan already listed keeps its place and
    // its folder's rank.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].path == path && entries_[i].index == 0) return static_cast<int>(i);
    }
    const size_t before = entries_.size();
    addFaces(path, 0);
    // With 12 entries listed, a collection of three usable faces lands at 12, 13 and 14, and 12 is
    // returned.
    return entries_.size() > before ? static_cast<int>(before) : -1;
}

int FontCatalog::findExact(const std::string& family, bool bold, bool italic) const {
    const std::string wanted = lower(family);
    int best = -1, bestScore = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const FontEntry& e = entries_[i];
        if (lower(e.family) != wanted) continue;
        // Weight outranks slant: for bold italic, a bold upright face scores 2 and a regular
        // italic one 1. A face with neither still scores 0 and beats the initial -1, so a family
        // that is present is always found. Equal scores keep the face listed first.
        const int score = (e.bold == bold ? 2 : 0) + (e.italic == italic ? 1 : 0);
        if (score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

int FontCatalog::find(const std::string& family, bool bold, bool italic) {
    scan();
    if (entries_.empty()) return -1;
    if (int i = findExact(family, bold, italic); i >= 0) return i;
    const std::string wanted = lower(family);
    for (const Alias& alias : kAliases) {
        if (wanted != alias.family) continue;
        for (const char* standIn : alias.standIns) {
            if (!standIn) break;
            if (int i = findExact(standIn, bold, italic); i >= 0) return i;
        }
    }
    for (const char* sans : kSans) {
        if (int i = findExact(sans, bold, italic); i >= 0) return i;
    }
    return 0;
}

std::vector<int> FontCatalog::fallbackOrder(int primary, bool bold, bool italic, bool emoji) {
    scan();
    std::vector<int> order;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // For ordinary text the primary face is left out here and put in front after the sort; for
        // an emoji it is ranked among the others.
        if (static_cast<int>(i) != primary || emoji) order.push_back(static_cast<int>(i));
    }
    auto key = [&](int i) {
        const FontEntry& e = entries_[static_cast<size_t>(i)];
        // Tuples compare left to right and false sorts before true, hence the negated tests.
        // Folder rank precedes style: when bold is wanted, a regular face of folder 1 comes before
        // a bold face of folder 2.
        return std::make_tuple(emoji ? !e.color : false, e.folderRank, e.bold != bold || e.italic != italic,
                               otherCjkRegion(e.family), !looksSans(e.family));
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    if (primary >= 0 && !emoji) order.insert(order.begin(), primary);
    return order;
}

}  // namespace engine

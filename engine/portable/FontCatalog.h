#pragma once
// FontCatalog: the font files a text renderer may use, in the order it
// prefers them, without fontconfig. Folders are searched in the order given
// (a box: the package's fonts, then its system font folder; a Linux machine:
// its font folders), each one recursively with its files sorted by path, and
// every face of every .ttf, .otf and .ttc file found is listed.
//
// Family names are matched case-insensitively. A family that is not there
// falls back through stand-ins that share its metrics ("Arial": Liberation
// Sans, Arimo), then to a common sans-serif face, then to the first face
// listed.
//
// Scanning happens on first use. UI thread only, like the text renderer.

#include <string>
#include <vector>

using FT_Library = struct FT_LibraryRec_*;

namespace engine {

struct FontEntry {
    std::string path;
    int index = 0;  // the face in a collection (.ttc)
    std::string family;
    bool bold = false;
    bool italic = false;
    bool color = false;  // colour glyphs (emoji)
    int folderRank = 0;  // the position of its folder in the search order
};

class FontCatalog {
public:
    // The folders a text renderer searches by default: "fonts" under every
    // resource search path, then /system/fonts, /usr/share/fonts,
    // /usr/local/share/fonts.
    static std::vector<std::string> defaultFolders();

    FontCatalog(FT_Library library, std::vector<std::string> folders);

    const std::vector<FontEntry>& entries();
    // The face to use for a family and style: -1 when the catalog is empty.
    int find(const std::string& family, bool bold, bool italic);
    // Lists a font file given by path (a label's font file) ahead of the
    // folders; the index of its first face, or -1 when it is no font.
    int addFile(const std::string& path);
    // Every face, in the order to try for a character: `primary` first, then
    // the folders in order, faces of the requested style first, Simplified
    // Chinese before other CJK regions, sans-serif before others. For an emoji, colour faces come before all others,
    // the primary one included.
    std::vector<int> fallbackOrder(int primary, bool bold, bool italic, bool emoji);

private:
    void scan();
    void addFaces(const std::string& path, int folderRank);
    int findExact(const std::string& family, bool bold, bool italic) const;

    FT_Library library_;
    std::vector<std::string> folders_;
    std::vector<FontEntry> entries_;
    bool scanned_ = false;
};

}  // namespace engine

#pragma once
// WallpaperFolder: the pictures in a folder that the box serves as its hot
// wallpaper list, in the list's order.
//
// Every JPEG or PNG file directly in the folder is a wallpaper (recognised by
// its header, whatever its extension says; other files are skipped). Its
// title is the file name without the extension, with "-" and "_" as spaces.
// Its hits come from the optional list "hits.json" beside the pictures, an
// object from file name to a whole number of hits:
//
//   {"misty-lake.jpg": 1520, "Dunes at dawn.png": 87}
//
// Pictures it does not name have 0 hits. The list is ordered by hits, most
// first, then by file name.
//
// Each picture's key names its current content (file name, size and time of
// last change), so a picture that is replaced gets a new key.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct WallpaperPicture {
    std::string path;    // the file
    std::string name;    // its file name
    std::string title;
    int hits = 0;
    std::string key;     // 16 hex digits
};

class WallpaperFolder {
public:
    static constexpr const char* kHitsFile = "hits.json";

    // Throws BoxFileError for a folder that cannot be listed, or a hits list
    // that is not such an object (naming the file and the member).
    static std::vector<WallpaperPicture> read(const std::string& folder);
    static std::string titleOf(const std::string& fileName);
};

}  // namespace desktop

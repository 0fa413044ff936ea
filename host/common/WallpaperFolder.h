#pragma once
// WallpaperFolder: the pictures in a folder that the box serves as its hot
// wallpaper list, in the list's order.
//
// Every whole JPEG or PNG file directly in the folder is a wallpaper
// (recognised by the engine's header check, whatever its extension says;
// other files, files cut short, anything but a regular file or a link to one,
// and files over kMaxPictureBytes are skipped). Its
// title is the file name without the extension, with "-" and "_" as spaces.
// Its hits come from the optional list "hits.json" beside the pictures, an
// object from file name to a whole number of hits:
//
//   {"misty-lake.jpg": 1520, "Dunes at dawn.png": 87}
//
// Pictures it does not name have 0 hits. The list must be a regular file of
// kMaxHitsBytes at most. The list is ordered by hits, most first, then by
// file name.
//
// Each picture's key names its current content (file name, size, times of
// last change and of the last change of its content or state, file identity),
// so a picture that is rewritten or replaced gets a new key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct WallpaperPicture {
    std::string path;  // the file
    std::string name;  // its file name
    std::string title;
    int hits = 0;
    std::string key;  // 16 hex digits
};

class WallpaperFolder {
public:
    static constexpr const char* kHitsFile = "hits.json";
    static constexpr size_t kMaxHitsBytes = 1024 * 1024;
    static constexpr size_t kMaxPictureBytes = 64 * 1024 * 1024;

    // Throws BoxFileError for a folder that cannot be listed, or a hits list
    // that is not such an object (naming the file and the member).
    static std::vector<WallpaperPicture> read(const std::string& folder);
    static std::string titleOf(const std::string& fileName);
};

}  // namespace desktop

#pragma once
// PictureFile: the box's reading and writing of JPEG and PNG pictures, with
// the engine's portable decoders and writer (libpng, libjpeg) and no window.
//
// readHeader() looks only at the file's header (PNG's IHDR, JPEG's first
// frame marker and its Exif orientation), so a folder can be listed, and a
// picture refused for its size, without decoding anything. decode() checks
// that size first: a file that declares more than kMaxPixels is refused
// before its pixels are made. It also turns a camera's JPEG upright, as its
// Exif orientation asks (a phone held upright stores its picture sideways).

#include <istream>
#include <string>

#include "engine/core/Texture2D.h"

namespace desktop {

class PictureFile {
public:
    // About 8000 x 6000: a large camera picture, 192 MB of RGBA pixels.
    static constexpr long long kMaxPixels = 48LL * 1000 * 1000;

    struct Header {
        int width = 0;  // as stored, before the orientation
        int height = 0;
        int orientation = 1;  // Exif: 1 upright, 2-8 mirrored and/or turned
    };

    // The header of a JPEG or PNG file; false for a file that is neither (or
    // is cut short before its size). `in` is read from its current position.
    static bool readHeader(std::istream& in, Header& header);
    // The width and height the file declares.
    static bool readSize(const std::string& path, int& width, int& height);
    // The pixels turned as an Exif orientation (1 to 8) asks; others leave
    // them as they are.
    static void orient(engine::Image& image, int orientation);
    // RGBA pixels, rows top to bottom. False with a reason in `error` for a
    // file that is not a JPEG or PNG, is too large, fails the engine's
    // structure check (ImageHeaderDecoder: cut short, too many scans) or
    // does not decode.
    static bool decode(const std::string& path, engine::Image& image, std::string& error);
    // Lays the picture over black and makes it opaque, as a JPEG (and a
    // wallpaper) is: what transparent pixels happen to hold does not show.
    static void flatten(engine::Image& image);
    // Writes a picture beside `path` (an exclusive temporary, engine::
    // TemporaryFile) and renames it into place once its close succeeded, so a
    // reader never sees half a file. False with a reason in `error`.
    enum class Format { Jpeg, Png };
    static bool save(const engine::Image& image, const std::string& path, Format format, int quality,
                     std::string& error);
    static bool saveJpeg(const engine::Image& image, const std::string& path, int quality, std::string& error);
};

}  // namespace desktop

#pragma once
// ImageHeaderDecoder: the core's default image decoder, and the structure
// check every decoder of the engine and the box makes before pixels.
//
// It reads what a PNG or JPEG file says about its size and gives a size-only
// Image (width and height set, no pixels), so that headless layout sees real
// image sizes. Before it answers it walks the whole file:
//
// - a PNG must be whole in structure: signature, IHDR first, every chunk
//   inside the file, up to IEND;
// - a JPEG must reach a frame header (SOF) through well-formed segments and
//   then its end marker (EOI): a file cut short is refused, not shown with
//   its lower rows grey;
// - a JPEG may hold at most kMaxJpegScans scans. Every scan of a progressive
//   file makes the decoder go over the whole picture again, so a small file
//   of thousands of tiny scans takes minutes to decode.
//
// Anything else, truncated or garbage, fails. engine/portable's
// PortableServices installs a decoder with pixels in its place; the
// TextureCache runs this check first whichever decoder is installed.

#include <istream>
#include <string>

#include "engine/core/TextureCache.h"

namespace engine {

class ImageHeaderDecoder : public ImageDecoder {
public:
    // An ordinary progressive JPEG has about ten scans, a finely tuned one
    // some twenty.
    static constexpr int kMaxJpegScans = 40;

    bool decode(const std::string& path, Image& out) override;

    // The check itself: true with the declared size in `out` (no pixels);
    // false with the reason in `reason` (when given), such as "ends before
    // its end marker".
    static bool readHeader(const std::string& path, Image& out, std::string* reason = nullptr);
    // The same for the bytes of a stream, from its current position to its
    // end (a download in memory, say).
    static bool readHeader(std::istream& in, Image& out, std::string* reason = nullptr);
};

}  // namespace engine

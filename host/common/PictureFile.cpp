/*
 * Reads picture headers, decodes pictures to upright RGBA, and encodes and saves them. The first
 * byte selects the PNG or JPEG header parser, and both fill the same Header. decode() runs from
 * cheap to costly: header, pixel limit, structure check, full decode, and last the turn that the
 * header's orientation asks for. save() goes the other way, encoding in memory first and touching
 * the disk only when there are bytes to write. Failures come back as false, with a text in the
 * caller's error string where the method takes one.
 */
#include "host/common/PictureFile.h"

#include "engine/core/ImageHeaderDecoder.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>

#include "engine/core/TemporaryFile.h"
#include "engine/portable/ImageWriter.h"
#include "engine/portable/PortableImageDecoder.h"

namespace desktop {
namespace {

int bigEndian16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

bool pngHeader(std::istream& in, PictureFile::Header& header) {
    // Signature (8), IHDR length and type (8), then width and height.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // The first byte is widened before its shift, since a byte of 0x80 or more moved up 24 bits
    // does not fit an int.
    auto word = [&](int at) {
        return (static_cast<unsigned long>(head[at]) << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    const unsigned long w = word(16), h = word(20);
    // PNG sizes are 31-bit and not zero. The upper bound also keeps the casts to int below from
    // changing the value.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    return true;
}

// The orientation tag of an Exif block ("Exif\0\0", then a TIFF header and
// its first directory); 1 when it has none.
int exifOrientation(const std::string& block) {
    // 14 bytes are the 6-byte Exif mark and the 8-byte TIFF header, the least that can hold a
    // directory offset.
    if (block.size() < 14 || block.compare(0, 6, std::string("Exif\0\0", 6)) != 0) return 1;
    const std::string tiff = block.substr(6);
    const bool little = tiff.compare(0, 2, "II") == 0;
    if (!little && tiff.compare(0, 2, "MM") != 0) return 1;
    // Reads past the end give 0, so a damaged offset ends in the default orientation instead of an
    // access outside the block.
    auto u16 = [&](size_t at) -> unsigned {
        if (at + 2 > tiff.size()) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(tiff.data() + at);
        return little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
    };
    auto u32 = [&](size_t at) -> unsigned long {
        return little ? u16(at) | (static_cast<unsigned long>(u16(at + 2)) << 16)
                      : (static_cast<unsigned long>(u16(at)) << 16) | u16(at + 2);
    };
    // Offsets in the block count from the byte order mark, which is why the Exif mark was cut off
    // first.
    const unsigned long directory = u32(4);
    if (directory + 2 > tiff.size()) return 1;
    const unsigned entries = u16(directory);
    for (unsigned i = 0; i < entries; ++i) {
        // A directory is a 2-byte count and then 12-byte entries: tag (2), type (2), count (4),
        // value (4). With the directory at 8, entry 1 starts at 8 + 2 + 12 = 22.
        const size_t entry = directory + 2 + size_t(i) * 12;
        if (entry + 12 > tiff.size()) break;
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {  // Orientation, a SHORT
            // A SHORT sits in the first two bytes of the 4-byte value field in either byte order,
            // so u16 is right here and u32 would not be.
            const unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// Walks the segments from the start marker to the first frame header, which holds the size. The
// walk ends there, so an Exif block counts only when it comes before the frame; otherwise the
// orientation keeps its default.
bool jpegHeader(std::istream& in, PictureFile::Header& header) {
    unsigned char soi[2];
    if (!in.read(reinterpret_cast<char*>(soi), 2) || soi[0] != 0xFF || soi[1] != 0xD8) return false;
    bool sawExif = false;
    for (;;) {
        int byte = in.get();
        if (byte != 0xFF) return false;
        int marker;
        do marker = in.get();
        while (marker == 0xFF);  // fill bytes
        if (marker == EOF) return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        unsigned char length[2];
        if (!in.read(reinterpret_cast<char*>(length), 2)) return false;
        const int size = bigEndian16(length);
        // A segment's length includes its own two bytes, so less than 2 is malformed and would
        // make size - 2 below negative.
        if (size < 2) return false;
        // Start-of-frame markers, all but DHT (C4), JPG (C8) and DAC (CC).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char f[5];  // precision, height, width
            if (size < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return false;
            header.height = bigEndian16(f + 1);
            header.width = bigEndian16(f + 3);
            return header.width > 0 && header.height > 0;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // scan data before any frame
        // Other data, such as XMP, also uses this marker, so sawExif is set only once a block
        // really starts with "Exif". The first such block wins. Reading the block already moves
        // the stream to the next marker, hence the continue past the seek.
        if (marker == 0xE1 && !sawExif) {
            std::string block(static_cast<size_t>(size - 2), '\0');
            if (!in.read(block.data(), static_cast<std::streamsize>(block.size()))) return false;
            if (block.compare(0, 4, "Exif") == 0) {
                sawExif = true;
                header.orientation = exifOrientation(block);
            }
            continue;
        }
        in.seekg(size - 2, std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

bool PictureFile::readHeader(std::istream& in, Header& header) {
    // peek() leaves the byte in the stream, since both parsers check the signature from its start.
    const int first = in.peek();
    if (first == 0x89) return pngHeader(in, header);
    if (first == 0xFF) return jpegHeader(in, header);
    return false;
}

bool PictureFile::readSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    Header header;
    // On failure the caller's width and height stay untouched. On success they are the stored
    // sides, not yet swapped for a turned picture.
    if (!in || !readHeader(in, header)) return false;
    width = header.width;
    height = header.height;
    return true;
}

// Goes over the output pixels and works out which source pixel (sx, sy) each one shows. For
// orientation 6 and a 4 x 2 picture the output is 2 x 4, and its top left pixel comes from sx = 0,
// sy = 2 - 1 - 0 = 1, the bottom left of the source. A separate buffer is needed because source
// pixels are still read after their place in the output is filled.
void PictureFile::orient(engine::Image& image, int orientation) {
    if (orientation < 2 || orientation > 8) return;
    const int w = image.width, h = image.height;
    const bool turned = orientation >= 5;  // 5 to 8 swap the sides
    engine::Image out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.rgba.resize(image.rgba.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;                  // mirrored
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;  // upside down
            case 4: sy = h - 1 - y; break;                  // mirrored upside down
            case 5: sx = y, sy = x; break;                  // mirrored, turned
            case 6: sx = y, sy = h - 1 - x; break;          // turned a quarter clockwise to view
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;  // a quarter anticlockwise
            }
            std::memcpy(&out.rgba[(size_t(y) * out.width + x) * 4], &image.rgba[(size_t(sy) * w + sx) * 4], 4);
        }
    }
    image = std::move(out);
}

bool PictureFile::decode(const std::string& path, engine::Image& image, std::string& error) {
    Header header;
    {
        // The inner scope closes this stream before the engine is given the path.
        std::ifstream in(path, std::ios::binary);
        if (!in || !readHeader(in, header)) {
            error = path + " is not a JPEG or PNG picture";
            return false;
        }
    }
    const int w = header.width, h = header.height;
    // Each side may be as large as 2147483647, so the product is taken in 64 bits; in int it could
    // overflow and slip under the limit.
    if (static_cast<long long>(w) * h > kMaxPixels) {
        error = path + " is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    // The engine's structure check: a file cut short, or a JPEG of too many
    // scans (minutes of decoding), is refused before it is decoded.
    engine::Image whole;
    std::string reason;
    if (!engine::ImageHeaderDecoder::readHeader(path, whole, &reason)) {
        error = path + " " + reason;
        return false;
    }
    if (!engine::PortableImageDecoder().decode(path, image) || image.rgba.empty()) {
        error = "cannot decode " + path;
        return false;
    }
    orient(image, header.orientation);
    return true;
}

void PictureFile::flatten(engine::Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: 3 at alpha 128 gives (384 + 127) / 255 = 2,
        // where plain division would give 1.
        for (size_t c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
        image.rgba[i + 3] = 255;
    }
}

bool PictureFile::saveJpeg(const engine::Image& image, const std::string& path, int quality, std::string& error) {
    return save(image, path, Format::Jpeg, quality, error);
}

bool PictureFile::save(const engine::Image& image, const std::string& path, Format format, int quality,
                       std::string& error) {
    // The encoders get only an image whose buffer covers width x height x 4 bytes. A longer buffer
    // is accepted.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        error = "no pixels to write to " + path;
        return false;
    }
    std::string bytes;
    // Quality matters to JPEG only. An encoding failure returns before the temporary file exists,
    // so whatever is at the path stays as it was.
    const bool encoded = format == Format::Png ? engine::ImageWriter::encodePng(image, bytes)
                                               : engine::ImageWriter::encodeJpeg(image, quality, bytes);
    if (!encoded) {
        error = "cannot encode the picture for " + path;
        return false;
    }
    engine::TemporaryFile out(path);
    std::FILE* stream = out.stream();
    if (!stream) {
        error = out.isOpen() ? "cannot write " + out.path() : out.error();
        return false;
    }
    // The commit checks the stream's flush and close.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        error = "cannot write " + out.path();
        return false;
    }
    if (!out.commit()) {
        error = out.error();
        return false;
    }
    return true;
}

}  // namespace desktop

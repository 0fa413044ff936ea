#include "engine/core/ImageHeaderDecoder.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Exact reads from a file; any short read marks the whole parse failed.
class Reader {
public:
    explicit Reader(const std::string& path) : in_(path, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<uint64_t>(in_.tellg());
            in_.seekg(0);
        }
    }
    bool ok() const { return static_cast<bool>(in_); }
    uint64_t size() const { return size_; }
    uint64_t position() { return static_cast<uint64_t>(in_.tellg()); }

    bool read(void* into, size_t bytes) {
        in_.read(static_cast<char*>(into), static_cast<std::streamsize>(bytes));
        return static_cast<size_t>(in_.gcount()) == bytes;
    }
    bool u8(uint8_t& v) { return read(&v, 1); }
    bool u16be(uint32_t& v) {
        uint8_t b[2];
        if (!read(b, 2)) return false;
        v = (uint32_t{b[0]} << 8) | b[1];
        return true;
    }
    bool u32be(uint32_t& v) {
        uint8_t b[4];
        if (!read(b, 4)) return false;
        v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
        return true;
    }
    // Skips forward; false when that would pass the end of the file.
    bool skip(uint64_t bytes) {
        if (!ok() || bytes > size_ - position()) return false;
        in_.seekg(static_cast<std::streamoff>(bytes), std::ios::cur);
        return ok();
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// After the signature: chunks of length, type, data and CRC. IHDR comes first
// and holds the size; the chunk walk checks that the file reaches IEND.
bool decodePng(Reader& in, Image& out) {
    uint32_t length = 0, width = 0, height = 0;
    char type[4];
    if (!in.u32be(length) || !in.read(type, 4) || std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
        return false;
    }
    if (!in.u32be(width) || !in.u32be(height)) return false;
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return false;
    if (!in.skip(13 - 8 + 4)) return false;   // rest of IHDR, CRC
    for (;;) {
        if (!in.u32be(length) || !in.read(type, 4) || length > 0x7fffffffu) return false;
        if (!in.skip(uint64_t{length} + 4)) return false;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// Frame headers: baseline, extended, progressive, lossless, in Huffman or
// arithmetic coding. C4 (DHT), C8 (JPG) and CC (DAC) share the range but are not frames.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// After SOI: segments, each a marker (0xFF, code) and, except for the
// stand-alone markers, a big-endian length that counts itself. The size is
// in the first frame header; scan data or the end before it means failure.
bool decodeJpeg(Reader& in, Image& out) {
    for (;;) {
        uint8_t byte = 0, marker = 0;
        if (!in.u8(byte) || byte != 0xFF) return false;
        do {   // any number of 0xFF fill bytes may precede the code
            if (!in.u8(marker)) return false;
        } while (marker == 0xFF);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;   // no length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return false;
        uint32_t length = 0;
        if (!in.u16be(length) || length < 2) return false;
        if (isStartOfFrame(marker)) {
            uint8_t precision = 0;
            uint32_t height = 0, width = 0;
            if (length < 8 || !in.u8(precision) || !in.u16be(height) || !in.u16be(width)) return false;
            if (width == 0 || height == 0) return false;   // height from a later DNL: not supported
            out.width = static_cast<int>(width);
            out.height = static_cast<int>(height);
            return true;
        }
        if (!in.skip(length - 2)) return false;
    }
}

}  // namespace

bool ImageHeaderDecoder::decode(const std::string& path, Image& out) {
    Reader in(path);
    if (!in.ok()) return false;
    uint8_t magic[8] = {};
    if (!in.read(magic, 2)) return false;
    Image image;
    bool ok = false;
    if (magic[0] == 0xFF && magic[1] == 0xD8) {
        ok = decodeJpeg(in, image);
    } else if (in.read(magic + 2, 6) && std::memcmp(magic, kPngSignature, 8) == 0) {
        ok = decodePng(in, image);
    }
    if (ok) out = std::move(image);
    return ok;
}

}  // namespace engine

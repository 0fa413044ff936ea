#include "engine/core/ImageHeaderDecoder.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <istream>
#include <string>

namespace engine {

namespace {

// Exact reads from a stream, through its buffer (a JPEG's scan data is
// walked a byte at a time); any short read marks the whole parse failed.
class Reader {
public:
    explicit Reader(std::istream& in) : in_(in), buffer_(in.rdbuf()) {
        if (in_ && buffer_) {
            const auto start = buffer_->pubseekoff(0, std::ios::cur, std::ios::in);
            const auto end = buffer_->pubseekoff(0, std::ios::end, std::ios::in);
            if (start != std::streampos(-1) && end != std::streampos(-1) && end >= start) {
                size_ = static_cast<uint64_t>(end - start);
                buffer_->pubseekpos(start, std::ios::in);
            } else {
                in_.setstate(std::ios::failbit);
            }
        }
    }
    bool ok() const { return buffer_ && static_cast<bool>(in_); }
    uint64_t size() const { return size_; }
    uint64_t position() const { return position_; }

    bool read(void* into, size_t bytes) {
        const auto got = buffer_->sgetn(static_cast<char*>(into), static_cast<std::streamsize>(bytes));
        position_ += static_cast<uint64_t>(got);
        return static_cast<size_t>(got) == bytes;
    }
    bool u8(uint8_t& v) {
        const int c = buffer_->sbumpc();
        if (c == std::char_traits<char>::eof()) return false;
        ++position_;
        v = static_cast<uint8_t>(c);
        return true;
    }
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
        if (!ok() || bytes > size_ - position_) return false;
        buffer_->pubseekoff(static_cast<std::streamoff>(bytes), std::ios::cur, std::ios::in);
        position_ += bytes;
        return true;
    }

private:
    std::istream& in_;
    std::streambuf* buffer_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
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
    if (!in.skip(13 - 8 + 4)) return false;  // rest of IHDR, CRC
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

bool refuse(std::string& reason, const char* why) {
    reason = why;
    return false;
}

// After a scan header: the entropy-coded data, up to the next marker that
// is not a stuffed 0xFF (0xFF 0x00), a restart marker or a fill byte. False
// when the file ends first; else `marker` is the code that ends the data.
bool skipScanData(Reader& in, uint8_t& marker) {
    uint8_t byte = 0;
    for (;;) {
        if (!in.u8(byte)) return false;
        if (byte != 0xFF) continue;
        do {
            if (!in.u8(byte)) return false;
        } while (byte == 0xFF);
        if (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7)) continue;
        marker = byte;
        return true;
    }
}

// After SOI: segments, each a marker (0xFF, code) and, except for the
// stand-alone markers, a big-endian length that counts itself. The size is
// in the first frame header; scan data before it, more scans than allowed,
// or the end of the file before EOI means failure.
bool decodeJpeg(Reader& in, Image& out, std::string& reason) {
    bool sawFrame = false;
    int scans = 0;
    uint8_t marker = 0;
    bool haveMarker = false;  // read already, at the end of scan data
    for (;;) {
        if (!haveMarker) {
            uint8_t byte = 0;
            if (!in.u8(byte)) return refuse(reason, "ends before its end marker");
            if (byte != 0xFF) return refuse(reason, "is not a well-formed JPEG");
            do {  // any number of 0xFF fill bytes may precede the code
                if (!in.u8(marker)) return refuse(reason, "ends before its end marker");
            } while (marker == 0xFF);
        }
        haveMarker = false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9) {
            if (sawFrame && scans > 0) return true;
            return refuse(reason, "has no picture before its end marker");
        }
        if (marker == 0xD8 || marker == 0x00 || (marker == 0xDA && !sawFrame)) {
            return refuse(reason, "is not a well-formed JPEG");
        }
        uint32_t length = 0;
        if (!in.u16be(length) || length < 2) return refuse(reason, "ends before its end marker");
        if (isStartOfFrame(marker) && !sawFrame) {
            uint8_t precision = 0;
            uint32_t height = 0, width = 0;
            if (length < 8 || !in.u8(precision) || !in.u16be(height) || !in.u16be(width)) {
                return refuse(reason, "is not a well-formed JPEG");
            }
            // A height from a later DNL: not supported.
            if (width == 0 || height == 0) return refuse(reason, "declares no size");
            out.width = static_cast<int>(width);
            out.height = static_cast<int>(height);
            sawFrame = true;
            if (!in.skip(length - 7)) return refuse(reason, "ends before its end marker");
            continue;
        }
        if (!in.skip(length - 2)) return refuse(reason, "ends before its end marker");
        if (marker == 0xDA) {
            if (++scans > ImageHeaderDecoder::kMaxJpegScans) {
                reason = "has more than " + std::to_string(ImageHeaderDecoder::kMaxJpegScans) + " scans";
                return false;
            }
            if (!skipScanData(in, marker)) return refuse(reason, "ends before its end marker");
            haveMarker = true;
        }
    }
}

}  // namespace

bool ImageHeaderDecoder::decode(const std::string& path, Image& out) { return readHeader(path, out); }

bool ImageHeaderDecoder::readHeader(const std::string& path, Image& out, std::string* reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (reason) *reason = "cannot be read";
        return false;
    }
    return readHeader(in, out, reason);
}

bool ImageHeaderDecoder::readHeader(std::istream& stream, Image& out, std::string* reason) {
    std::string why = "is neither a PNG nor a JPEG";
    bool ok = false;
    Image image;
    try {  // a file's buffer throws on a read error (a folder, say)
        Reader in(stream);
        uint8_t magic[8] = {};
        if (!in.ok()) {
            why = "cannot be read";
        } else if (in.read(magic, 2) && magic[0] == 0xFF && magic[1] == 0xD8) {
            ok = decodeJpeg(in, image, why);
        } else if (in.read(magic + 2, 6) && std::memcmp(magic, kPngSignature, 8) == 0) {
            ok = decodePng(in, image);
            if (!ok) why = "is not a whole PNG";
        }
    } catch (const std::exception&) {
        ok = false;
        why = "cannot be read";
    }
    if (ok) {
        out = std::move(image);
    } else if (reason) {
        *reason = why;
    }
    return ok;
}

}  // namespace engine

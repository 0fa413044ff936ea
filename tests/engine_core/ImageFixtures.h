#pragma once
// Small image files made byte by byte: structurally valid PNG and JPEG
// headers with the size the test asks for (the pixel data is filler).

#include <cstdint>
#include <string>

namespace fixtures {

inline void putU32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}
inline void putU16(std::string& s, uint32_t v) {
    s += static_cast<char>((v >> 8) & 0xff);
    s += static_cast<char>(v & 0xff);
}

inline std::string pngChunk(const char* type, const std::string& data) {
    std::string chunk;
    putU32(chunk, static_cast<uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    putU32(chunk, 0);  // CRC: not checked by the header reader
    return chunk;
}

inline std::string png(uint32_t width, uint32_t height) {
    std::string ihdr;
    putU32(ihdr, width);
    putU32(ihdr, height);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", std::string(20, '\x11')) +
           pngChunk("IEND", "");
}

// SOI, an APP segment of appSize payload bytes, optional fill bytes, SOF0,
// then a little scan data and EOI.
inline std::string jpeg(uint32_t width, uint32_t height, size_t appSize = 14, int fillBytes = 0) {
    std::string s("\xFF\xD8", 2);
    s += "\xFF\xE1";
    putU16(s, static_cast<uint32_t>(appSize + 2));
    s += std::string(appSize, 'E');
    s += std::string(static_cast<size_t>(fillBytes), '\xFF');
    s += "\xFF\xC0";
    putU16(s, 17);
    s += '\x08';
    putU16(s, height);
    putU16(s, width);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    s += std::string("\xFF\xDA\x00\x02", 4) + std::string(16, '\x42') + "\xFF\xD9";
    return s;
}

// Bytes up to and including the frame header's width: any prefix shorter
// than this lacks the size.
inline size_t jpegSizeEnd(size_t appSize = 14, int fillBytes = 0) {
    return 2 + 4 + appSize + static_cast<size_t>(fillBytes) + 2 + 2 + 1 + 2 + 2;
}

}  // namespace fixtures

#pragma once
// JpegBomb: progressive JPEG files built in memory with libjpeg, for the
// decoders' scan limit.
//
//   std::string ok = jpegbomb::progressive(64, 64);          // its own scans
//   std::string bomb = jpegbomb::progressive(64, 64, 2000);  // 2000 scans
//
// A flat grey picture, encoded progressively; for a larger scan count its
// last scan (a refinement scan of a few dozen bytes) is repeated before the
// end marker. libjpeg only warns of the repeats and goes over the whole
// picture again for each: thousands of them at 4096 x 4096 take minutes.
// Needs libjpeg linked.

#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <cstdlib>
#include <string>
#include <vector>

namespace jpegbomb {

// The picture with the scans libjpeg's simple progression gives it.
inline std::string plainProgressive(int width, int height, int grey = 128) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width), static_cast<JSAMPLE>(grey));
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// Where each scan (its SOS marker) starts; scan data holds no 0xFF 0xDA.
inline std::vector<size_t> scanStarts(const std::string& jpeg) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == 0xDA) {
            starts.push_back(i);
        }
    }
    return starts;
}

// The picture holding `scans` scans in all (at least its own).
inline std::string progressive(int width, int height, int scans = 0) {
    const std::string plain = plainProgressive(width, height);
    const std::vector<size_t> starts = scanStarts(plain);
    if (starts.empty() || scans <= static_cast<int>(starts.size())) return plain;
    const size_t end = plain.size() - 2;  // EOI
    const std::string last = plain.substr(starts.back(), end - starts.back());
    std::string bomb = plain.substr(0, end);
    bomb.reserve(end + last.size() * static_cast<size_t>(scans - static_cast<int>(starts.size())) + 2);
    for (int i = static_cast<int>(starts.size()); i < scans; ++i) bomb += last;
    bomb += plain.substr(end);
    return bomb;
}

}  // namespace jpegbomb

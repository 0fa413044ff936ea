/*
 * Saves an image surface to disk, either through cairo's own PNG writer or by feeding its pixels
 * row by row to libjpeg. Both ways report the outcome as a bool, and the JPEG path drops alpha.
 */
#include "tools/resource-gen/ImageFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace resgen {

bool writePng(cairo_surface_t* surface, const std::string& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    // Finishes pending drawing, so the memory read below holds the final pixels.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so it comes after the input fields and before quality and
    // optimize_coding, which it would reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);

    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        // Rows lie stride bytes apart, which may exceed w * 4, so the row start is computed from
        // stride.
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied ARGB over black is just the colour channels.
            row[x * 3 + 0] = (pixels[x] >> 16) & 0xff;
            row[x * 3 + 1] = (pixels[x] >> 8) & 0xff;
            row[x * 3 + 2] = pixels[x] & 0xff;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing writes out buffered data, so a late write error shows up here.
    return std::fclose(out) == 0;
}

}  // namespace resgen

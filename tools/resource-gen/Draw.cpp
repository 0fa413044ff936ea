/*
 * Holds the Cairo surface and context that pictures are drawn on, together with helpers for
 * colours, rounded boxes, centred text and blur. The helpers for colour and shape only set the
 * source or the path, and the caller then strokes or fills. The blur works on the surface's pixels
 * instead: it copies them out, runs box passes back and forth between two buffers, and writes them
 * back.
 */
#include "tools/resource-gen/Draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace resgen {

// The context is made from the surface member, so `surface` must stay declared before `cr` in the
// struct: members are initialised in that order.
Canvas::Canvas(int w, int h)
    : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void setWhite(cairo_t* cr, double alpha) { cairo_set_source_rgba(cr, 1, 1, 1, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Keeps opposite corners from overlapping: a 40 x 20 box with radius 15 gets 10, and its short
    // sides become half circles.
    radius = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void centredText(cairo_t* cr, const std::string& text, const std::string& font, double cx, double cy) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_move_to(cr, cx - w / 2.0, cy - h / 2.0);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(desc);
    g_object_unref(layout);
}

namespace {

// One box-blur pass along rows (or columns) of premultiplied ARGB pixels.
void boxPass(std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int w, int h, int radius, bool horizontal) {
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const double scale = 1.0 / (2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> uint32_t& {
            i = std::clamp(i, 0, length - 1);  // edges repeat outwards
            return horizontal ? src[line * w + i] : src[i * w + line];
        };
        double sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            uint32_t p = at(i);
            for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xff;
        }
        // A running sum makes the cost independent of the radius. For 10, 20, 30 with radius 1 it
        // starts as 10 + 10 + 20 = 40 and gives 13; then 30 enters, the repeated 10 leaves, and 60
        // gives 20. Pixels behind i are read again when they leave, so src and dst must be
        // different buffers.
        for (int i = 0; i < length; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                out |= static_cast<uint32_t>(std::lround(sum[c] * scale)) << (8 * c);
            }
            (horizontal ? dst[line * w + i] : dst[i * w + line]) = out;
            uint32_t add = at(i + radius + 1);
            uint32_t drop = at(i - radius);
            for (int c = 0; c < 4; ++c) {
                sum[c] += static_cast<double>((add >> (8 * c)) & 0xff) - ((drop >> (8 * c)) & 0xff);
            }
        }
    }
}

}  // namespace

void gaussianBlur(cairo_surface_t* surface, double sigma) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);

    std::vector<uint32_t> a(static_cast<size_t>(w) * h), b(a.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(reinterpret_cast<uint32_t*>(data + y * stride), w, a.begin() + y * w);
    }
    // Three box passes of this radius have about the variance of the Gaussian.
    const int radius = std::max(1, static_cast<int>(std::lround(std::sqrt(4.0 * sigma * sigma + 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go from a to b and columns from b back to a, so the result is in a after every
        // round.
        boxPass(a, b, w, h, radius, true);
        boxPass(b, a, w, h, radius, false);
    }
    for (int y = 0; y < h; ++y) {
        std::copy_n(a.begin() + y * w, w, reinterpret_cast<uint32_t*>(data + y * stride));
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace resgen

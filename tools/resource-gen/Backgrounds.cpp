/*
 * Paints the large pictures of the resource package with Cairo: wallpapers, logos, a fallback app
 * icon, a thumbnail and a QR code. The public functions take a Canvas and derive most positions
 * from its size, so they suit several resolutions. Layers are painted from back to front, which
 * makes the order of calls part of the picture. Glows, wave bands and the wheel mark come from
 * shared helpers, and the blurred wallpaper is the normal one drawn again and then softened.
 */
#include <qrencode.h>

#include <cmath>
#include <cstdint>

#include "tools/resource-gen/Images.h"

namespace resgen {
namespace {

// The six button colours, in wheel order; the logo marks repeat them.
const Rgb kWheel[6] = {Rgb::bytes(232, 194, 43), Rgb::bytes(101, 191, 97), Rgb::bytes(40, 205, 199),
                       Rgb::bytes(51, 176, 255), Rgb::bytes(250, 121, 43), Rgb::bytes(244, 71, 37)};

// A fixed pseudo-random sequence, so every run draws the same pictures.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    double next() {  // 0 to 1
        // A linear congruential step; the unsigned arithmetic wraps at 2^32 by definition, so
        // results agree on every platform. The low 8 bits, the least random ones in such a
        // generator, are dropped, and the other 24 are divided by 2^24, so 1 itself is never
        // reached.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1u << 24);
    }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

void radialGlow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    // Both stops share one colour and only the alpha falls to 0. Cairo extends the last stop
    // outwards, so painting the whole surface changes nothing beyond r.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// A band between two wavy lines across the whole width.
void waveBand(cairo_t* cr, double width, double y, double amplitude, double phase, double thickness, double alpha) {
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        double x = width * i / steps;
        double yy = y + amplitude * std::sin(x / width * 2.2 * M_PI + phase);
        if (i == 0)
            cairo_move_to(cr, x, yy);
        else
            cairo_line_to(cr, x, yy);
    }
    // The lower edge runs back from right to left, so both edges form one closed outline. Its
    // smaller amplitude and shifted phase vary the thickness. The edges cannot cross while
    // thickness exceeds 1.6 times the amplitude: the tightest band has 90 against 1.6 * 55 = 88.
    for (int i = steps; i >= 0; --i) {
        double x = width * i / steps;
        double yy = y + thickness + amplitude * 0.6 * std::sin(x / width * 2.2 * M_PI + phase + 0.3);
        cairo_line_to(cr, x, yy);
    }
    cairo_close_path(cr);
    setWhite(cr, alpha);
    cairo_fill(cr);
}

// Six arcs in the wheel colours around a play triangle.
void wheelMark(cairo_t* cr, double cx, double cy, double radius, double ring) {
    cairo_set_line_width(cr, ring);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // In radians, and partly eaten by the round caps, which add half the ring width at both ends
    // of an arc. For logoMark() that is 0.03 / 0.40 = 0.075 per end, so about 0.07 of the 0.22
    // stays open.
    const double gap = 0.22;
    for (int i = 0; i < 6; ++i) {
        double a0 = -M_PI / 2 + i * M_PI / 3 + gap / 2;
        setColor(cr, kWheel[i]);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, radius, a0, a0 + M_PI / 3 - gap);
        cairo_stroke(cr);
    }
    const double t = radius * 0.52;
    cairo_move_to(cr, cx - t * 0.45, cy - t * 0.62);
    cairo_line_to(cr, cx + t * 0.68, cy);
    cairo_line_to(cr, cx - t * 0.45, cy + t * 0.62);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, ring * 0.6);
    setWhite(cr);
    // The round-joined outline softens the triangle's corners; preserving the path lets the fill
    // below use it again.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

}  // namespace

void homeWallpaper(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(base, 0, 0.05, 0.11, 0.25);
    cairo_pattern_add_color_stop_rgb(base, 0.55, 0.07, 0.12, 0.30);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.12, 0.08, 0.27);
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);

    radialGlow(cr, w * 0.80, h * 0.18, w * 0.42, Rgb::bytes(40, 205, 199), 0.30);
    radialGlow(cr, w * 0.12, h * 0.95, w * 0.45, Rgb::bytes(120, 70, 200), 0.35);
    radialGlow(cr, w * 0.95, h * 1.00, w * 0.30, Rgb::bytes(250, 121, 43), 0.14);

    // Soft light discs in the upper right, clear of the wheel and the clock.
    Random random(7);
    for (int i = 0; i < 14; ++i) {
        // A disc takes four numbers in a fixed order: x, y, r, alpha. One more draw, or a changed
        // order, would alter the later discs too.
        double x = random.between(w * 0.45, w * 0.98), y = random.between(h * 0.05, h * 0.6);
        double r = random.between(20, 110);
        // Each disc fades out over its outer fifth, like an out-of-focus light.
        double alpha = random.between(0.02, 0.06);
        cairo_pattern_t* disc = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(disc, 0, 1, 1, 1, alpha * 0.7);
        cairo_pattern_add_color_stop_rgba(disc, 0.8, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(disc, 1, 1, 1, 1, 0);
        cairo_set_source(cr, disc);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(disc);
    }
    waveBand(cr, w, h * 0.70, 40, 0.0, 120, 0.035);
    waveBand(cr, w, h * 0.76, 55, 1.3, 90, 0.045);
    waveBand(cr, w, h * 0.84, 35, 2.6, 70, 0.05);
}

void homeWallpaperBlurred(Canvas& c) {
    // The generator starts again from the same seed, so the blurred picture lines up with the
    // sharp one.
    homeWallpaper(c);
    gaussianBlur(c.surface, 36);
}

void logoBackground(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_pattern_t* base = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgb(base, 0, 0.10, 0.19, 0.37);
    cairo_pattern_add_color_stop_rgb(base, 1, 0.02, 0.04, 0.09);
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);
    cairo_set_line_width(cr, 2);
    for (int i = 1; i <= 6; ++i) {
        // Rings fade outwards, from 0.031 for the first to 0.011 for the sixth; from the ninth on
        // the alpha would be negative.
        setWhite(cr, 0.035 - i * 0.004);
        cairo_arc(cr, w / 2, h / 2, 150.0 + i * 110, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
}

void logoMark(Canvas& c) { wheelMark(c.cr, c.width / 2.0, c.height / 2.0, c.width * 0.40, c.width * 0.06); }

void hubLogo(Canvas& c) {
    cairo_t* cr = c.cr;
    const double r = c.width / 2.0;
    cairo_set_source_rgba(cr, 0.04, 0.07, 0.14, 0.55);
    cairo_arc(cr, r, r, r - 2, 0, 2 * M_PI);
    cairo_fill(cr);
    setWhite(cr, 0.25);
    cairo_set_line_width(cr, 2);
    // The 2-pixel line covers r - 4 to r - 2, so it ends exactly at the disc's edge. Using r for
    // both centre coordinates assumes a square canvas.
    cairo_arc(cr, r, r, r - 3, 0, 2 * M_PI);
    cairo_stroke(cr);
    wheelMark(cr, r, r, r * 0.70, r * 0.11);
}

void appIconFallback(Canvas& c) {
    cairo_t* cr = c.cr;
    const double s = c.width;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, s, s);
    cairo_pattern_add_color_stop_rgb(fill, 0, 51 / 255.0, 176 / 255.0, 1.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, 40 / 255.0, 205 / 255.0, 199 / 255.0);
    roundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.22);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    setWhite(cr);
    // Centres a 2 x 2 grid: for s = 100 the cells are 19, the gap 7 and x0 27.5, so the second
    // column runs from 53.5 to 72.5. The last cell becomes a circle.
    const double cell = s * 0.19, gap = s * 0.07, x0 = (s - 2 * cell - gap) / 2;
    for (int i = 0; i < 4; ++i) {
        double x = x0 + (i % 2) * (cell + gap), y = x0 + (i / 2) * (cell + gap);
        if (i == 3) {
            cairo_arc(cr, x + cell / 2, y + cell / 2, cell / 2, 0, 2 * M_PI);
        } else {
            roundedRect(cr, x, y, cell, cell, cell * 0.28);
        }
        cairo_fill(cr);
    }
}

void wallpaperThumbnailDefault(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width, h = c.height;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.17, 0.21, 0.31);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.10, 0.13, 0.21);
    cairo_set_source(cr, fill);
    cairo_paint(cr);
    cairo_pattern_destroy(fill);
    // A picture glyph in the middle.
    const double gw = h * 0.42, gh = gw * 0.78, x = (w - gw) / 2, y = (h - gh) / 2;
    setWhite(cr, 0.35);
    cairo_set_line_width(cr, 5);
    roundedRect(cr, x, y, gw, gh, 10);
    cairo_stroke(cr);
    cairo_move_to(cr, x + gw * 0.14, y + gh * 0.82);
    cairo_line_to(cr, x + gw * 0.40, y + gh * 0.45);
    cairo_line_to(cr, x + gw * 0.58, y + gh * 0.66);
    cairo_line_to(cr, x + gw * 0.70, y + gh * 0.54);
    cairo_line_to(cr, x + gw * 0.86, y + gh * 0.82);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, x + gw * 0.72, y + gh * 0.30, gw * 0.08, 0, 2 * M_PI);
    cairo_fill(cr);
}

void aboutQrCode(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    QRcode* code = QRcode_encodeString("https://bbs.lumo.example", 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return;
    // Modules as whole pixels, a quiet zone of four modules all round.
    const int modules = code->width;
    // Rounded down to whole pixels, and the offset shares out the remainder. With 25 modules on
    // 300 pixels, scale is 300 / 33 = 9 and offset 37, just over four modules. A canvas narrower
    // than modules + 8 would give scale 0 and no code.
    const int scale = c.width / (modules + 8);
    const int offset = (c.width - modules * scale) / 2;
    cairo_set_source_rgb(cr, 0.07, 0.08, 0.10);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // libqrencode keeps the module's colour in the lowest bit; the higher bits only tell
            // what kind of module it is.
            if (code->data[y * modules + x] & 1) {
                cairo_rectangle(cr, offset + x * scale, offset + y * scale, scale, scale);
            }
        }
    }
    cairo_fill(cr);
    QRcode_free(code);
}

}  // namespace resgen

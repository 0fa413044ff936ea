#include <cmath>

#include "tools/resource-gen/Images.h"

namespace resgen {
namespace {

const Rgb kGreen = Rgb::bytes(101, 191, 97);
const Rgb kPanelTop = Rgb::bytes(38, 52, 80);
const Rgb kPanelBottom = Rgb::bytes(24, 33, 54);

void pill(cairo_t* cr, double x, double y, double w, double h) { roundedRect(cr, x, y, w, h, h / 2); }

}  // namespace

// ---- round buttons ----

void whiteDisc(Canvas& c) {
    // Opaque white edge to edge: a tint multiplies it to exactly the colour.
    setWhite(c.cr);
    cairo_arc(c.cr, c.width / 2.0, c.height / 2.0, c.width / 2.0 - 1, 0, 2 * M_PI);
    cairo_fill(c.cr);
}

void discShadow(Canvas& c) {
    // A dark disc a little smaller than the button, blurred out to the edge;
    // the tile offsets it down and to the right of the disc.
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.55);
    cairo_arc(c.cr, c.width / 2.0, c.height / 2.0, c.width * 0.44, 0, 2 * M_PI);
    cairo_fill(c.cr);
    gaussianBlur(c.surface, c.width * 0.025);
}

void plainButtonDisc(Canvas& c) {
    const double r = c.width / 2.0;
    setWhite(c.cr, 0.18);
    cairo_arc(c.cr, r, r, r - 1, 0, 2 * M_PI);
    cairo_fill(c.cr);
    setWhite(c.cr, 0.55);
    cairo_set_line_width(c.cr, c.width * 0.015);
    cairo_arc(c.cr, r, r, r - c.width * 0.012, 0, 2 * M_PI);
    cairo_stroke(c.cr);
}

void progressRing(Canvas& c) {
    // A ring that fades in towards its rounded head, spun by the tile.
    cairo_t* cr = c.cr;
    // Near the disc's rim, so the progress text inside stays clear of it.
    const double cx = c.width / 2.0, r = c.width * 0.44, w = c.width * 0.05;
    cairo_set_line_width(cr, w);
    setWhite(cr, 0.18);
    cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    const int steps = 90;
    const double sweep = 1.6 * M_PI;
    for (int i = 0; i < steps; ++i) {
        double a0 = -M_PI / 2 + sweep * i / steps, a1 = -M_PI / 2 + sweep * (i + 1) / steps + 0.01;
        setWhite(cr, std::pow(double(i + 1) / steps, 1.5));
        cairo_arc(cr, cx, cx, r, a0, a1);
        cairo_stroke(cr);
    }
    setWhite(cr);
    double head = -M_PI / 2 + sweep;
    cairo_arc(cr, cx + r * std::cos(head), cx + r * std::sin(head), w / 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

// ---- boxes and frames (nine-sliced by the middle third) ----

void toastBox(Canvas& c) {
    cairo_set_source_rgba(c.cr, 0.05, 0.07, 0.11, 0.82);
    roundedRect(c.cr, 0, 0, c.width, c.height, c.width / 3.0 - 2);
    cairo_fill(c.cr);
}

void focusFrame(Canvas& c) {
    // Corners and border inside the outer third, so stretching keeps them.
    cairo_t* cr = c.cr;
    const double inset = 2.5, radius = c.width / 3.0 - 6;
    setWhite(cr, 0.16);
    roundedRect(cr, inset, inset, c.width - 2 * inset, c.height - 2 * inset, radius);
    cairo_fill_preserve(cr);
    setWhite(cr, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void editBox(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    roundedRect(cr, 1, 1, c.width - 2, c.height - 2, 12);
    cairo_fill_preserve(cr);
    setWhite(cr, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void dialogPanel(Canvas& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, c.height);
    cairo_pattern_add_color_stop_rgba(fill, 0, kPanelTop.r, kPanelTop.g, kPanelTop.b, 0.97);
    cairo_pattern_add_color_stop_rgba(fill, 1, kPanelBottom.r, kPanelBottom.g, kPanelBottom.b, 0.97);
    roundedRect(cr, 1, 1, c.width - 2, c.height - 2, 28);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setWhite(cr, 0.12);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void dialogOptionMarker(Canvas& c) {
    setColor(c.cr, kGreen);
    pill(c.cr, 0, 0, c.width, c.height);
    cairo_fill(c.cr);
}

void bottomBar(Canvas& c) {
    // Clear at the top, darkening downwards behind the action entries.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, c.height);
    cairo_pattern_add_color_stop_rgba(fill, 0.0, 0.03, 0.05, 0.10, 0.0);
    cairo_pattern_add_color_stop_rgba(fill, 0.45, 0.03, 0.05, 0.10, 0.72);
    cairo_pattern_add_color_stop_rgba(fill, 1.0, 0.03, 0.05, 0.10, 0.88);
    cairo_set_source(c.cr, fill);
    cairo_paint(c.cr);
    cairo_pattern_destroy(fill);
}

void wallpaperFocus(Canvas& c) {
    // Frames a 384 x 216 tile shown at scale 1.1 (422 x 238), with a glow.
    cairo_t* cr = c.cr;
    const double w = 430, h = 246, x = (c.width - w) / 2, y = (c.height - h) / 2;
    setWhite(cr, 0.5);
    cairo_set_line_width(cr, 10);
    roundedRect(cr, x, y, w, h, 12);
    cairo_stroke(cr);
    gaussianBlur(c.surface, 4);
    setWhite(cr);
    cairo_set_line_width(cr, 4);
    roundedRect(cr, x, y, w, h, 12);
    cairo_stroke(cr);
}

void defaultWallpaperBadge(Canvas& c) {
    cairo_t* cr = c.cr;
    setColor(cr, kGreen);
    pill(cr, 0, 0, c.width, c.height);
    cairo_fill(cr);
    setWhite(cr);
    centredText(cr, "默认", "Sans Bold 22", c.width / 2.0, c.height / 2.0);
}

// ---- toggle switch: all four parts share the mask's pill ----

void switchMask(Canvas& c) {
    setWhite(c.cr);
    pill(c.cr, 0, 0, c.width, c.height);
    cairo_fill(c.cr);
}

void switchOn(Canvas& c) {
    setColor(c.cr, kGreen);
    pill(c.cr, 0, 0, c.width, c.height);
    cairo_fill(c.cr);
}

void switchOff(Canvas& c) {
    setWhite(c.cr, 0.28);
    pill(c.cr, 0, 0, c.width, c.height);
    cairo_fill(c.cr);
}

void switchThumb(Canvas& c) {
    const double r = c.height / 2.0;
    cairo_set_source_rgba(c.cr, 0, 0, 0, 0.35);
    cairo_arc(c.cr, r, r + 1.5, r - 4, 0, 2 * M_PI);
    cairo_fill(c.cr);
    gaussianBlur(c.surface, 1.5);
    setWhite(c.cr);
    cairo_arc(c.cr, r, r, r - 5, 0, 2 * M_PI);
    cairo_fill(c.cr);
}

}  // namespace resgen

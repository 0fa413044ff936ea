/*
 * Draws the white line icons for buttons, status and list rows. The large glyphs first call
 * glyphBox(), which maps a 100 x 100 box onto the canvas, and then use plain numbers in that box.
 * The small ones skip it and work in pixels, in fractions of the canvas or on a 36-unit grid.
 * Angles grow clockwise on screen because Cairo's y axis points down. Where parts are cut out with
 * the CLEAR operator, that step comes last, since the operator stays set on the context.
 */
#include <cmath>

#include "tools/resource-gen/Images.h"

namespace resgen {
namespace {

constexpr double kStroke = 9;  // glyph line width in the 100-unit box

// Maps a 100 x 100 glyph box onto the middle of the canvas, `fraction` of
// its width, and sets the white pen.
void glyphBox(Canvas& c, double fraction = 0.44) {
    // On a canvas 200 wide with the default fraction, size is 88, the box starts at pixel 56 and
    // the 9-unit pen becomes about 8 pixels. The translation comes before the scale so that it
    // counts in pixels. Both remain on the context and add up, so call this once per canvas.
    double size = c.width * fraction;
    cairo_translate(c.cr, (c.width - size) / 2, (c.height - size) / 2);
    cairo_scale(c.cr, size / 100, size / 100);
    setWhite(c.cr);
    cairo_set_line_width(c.cr, kStroke);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
}

double rad(double degrees) { return degrees * M_PI / 180; }

}  // namespace

void iconBack(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    // A return arrow: left along the top, a half turn down, back to the left.
    cairo_move_to(cr, 22, 34);
    cairo_line_to(cr, 60, 34);
    // The arc begins at (60, 34), where the top line ended, and stops at (60, 78), the height of
    // the line back, so the whole stroke has no corner.
    cairo_arc(cr, 60, 56, 22, rad(-90), rad(90));
    cairo_line_to(cr, 36, 78);
    cairo_stroke(cr);
    cairo_move_to(cr, 38, 18);
    cairo_line_to(cr, 22, 34);
    cairo_line_to(cr, 38, 50);
    cairo_stroke(cr);
}

void iconSetting(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    // Eight teeth on a ring, joined along the base circle.
    const int teeth = 8;
    const double base = 37, tip = 48, baseHalf = 0.30, tipHalf = 0.17;
    for (int i = 0; i < teeth; ++i) {
        double a = 2 * M_PI * i / teeth;
        auto point = [&](double r, double angle, bool first) {
            double x = 50 + r * std::cos(angle), y = 50 + r * std::sin(angle);
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        };
        point(base, a - baseHalf, i == 0);
        point(tip, a - tipHalf, false);
        point(tip, a + tipHalf, false);
        point(base, a + baseHalf, false);
        // Teeth stand 2 * pi / 8 = 0.785 apart and take 0.60 at the base, which leaves an arc of
        // 0.185 between neighbours. Larger half angles would make them run into each other. Cairo
        // adds the straight line from the last point to the arc's start.
        cairo_arc(cr, 50, 50, base, a + baseHalf, a + 2 * M_PI / teeth - baseHalf);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 50, 50, 15, 0, 2 * M_PI);
    // The hole runs in the same direction as the outline, so the default winding rule would fill
    // it; even-odd leaves it open.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void iconAll(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            // Tiles start at 8 and 54 and end at 46 and 92, so the gap between them equals the
            // margin of 8.
            roundedRect(cr, 8 + col * 46, 8 + row * 46, 38, 38, 10);
        }
    }
    cairo_fill(cr);
}

void iconStore(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    roundedRect(cr, 12, 34, 76, 60, 10);
    cairo_fill(cr);
    // From 180 to 360 degrees is the upper half circle, and its ends rest on the bag's top edge at
    // y = 34.
    cairo_arc(cr, 50, 34, 18, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    // A smile cut out of the bag.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 7);
    // Going backwards from 160 to 20 degrees passes through 90, which points down here, so the
    // curve is a smile and not an arch.
    cairo_arc_negative(cr, 50, 56, 14, rad(160), rad(20));
    cairo_stroke(cr);
}

void iconLive(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    roundedRect(cr, 6, 28, 88, 58, 12);
    cairo_stroke(cr);
    cairo_move_to(cr, 34, 8);
    cairo_line_to(cr, 50, 24);
    cairo_line_to(cr, 66, 8);
    cairo_stroke(cr);
    cairo_move_to(cr, 32, 98);
    cairo_line_to(cr, 68, 98);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 57, 9, 0, 2 * M_PI);  // the on-air dot
    cairo_fill(cr);
}

void iconVod(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    roundedRect(cr, 6, 18, 88, 66, 14);
    cairo_stroke(cr);
    cairo_move_to(cr, 40, 36);
    cairo_line_to(cr, 66, 51);
    cairo_line_to(cr, 40, 66);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 6);
    // The thinner pen only rounds the corners of the play triangle; the kept path is then filled.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void iconWifi(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    // The arcs share the dot's centre and span the quarter that faces up. Radii 20 apart with a
    // 9-unit pen leave gaps of 11.
    for (double r : {18.0, 38.0, 58.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 50, 82, r, rad(-135), rad(-45));
        cairo_stroke(cr);
    }
    cairo_arc(cr, 50, 82, 8, 0, 2 * M_PI);
    cairo_fill(cr);
}

void iconWallpaper(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    roundedRect(cr, 6, 14, 88, 72, 12);
    cairo_stroke(cr);
    cairo_move_to(cr, 18, 74);
    cairo_line_to(cr, 40, 46);
    cairo_line_to(cr, 55, 62);
    cairo_line_to(cr, 66, 52);
    cairo_line_to(cr, 82, 74);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, 68, 34, 8, 0, 2 * M_PI);
    cairo_fill(cr);
}

void iconRunning(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    // The arc covers 290 degrees and leaves 70 open around the top, where the upright line passes
    // through.
    cairo_arc(cr, 50, 55, 38, rad(-55), rad(235));
    cairo_stroke(cr);
    cairo_move_to(cr, 50, 6);
    cairo_line_to(cr, 50, 50);
    cairo_stroke(cr);
}

void iconUpdate(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    // A circular arrow around an arrow pointing up.
    const double r = 42;
    cairo_arc(cr, 50, 50, r, rad(-30), rad(260));
    cairo_stroke(cr);
    double ex = 50 + r * std::cos(rad(260)), ey = 50 + r * std::sin(rad(260));
    // At 260 degrees, just left of the top, this is about (0.98, -0.17): to the right and slightly
    // up. The arrowhead's tip lies 14 units ahead along it, and its base reaches 12 to either side
    // along the normal (nx, ny).
    double tx = -std::sin(rad(260)), ty = std::cos(rad(260));  // direction of travel
    double nx = -ty, ny = tx;
    cairo_move_to(cr, ex + tx * 14, ey + ty * 14);
    cairo_line_to(cr, ex + nx * 12, ey + ny * 12);
    cairo_line_to(cr, ex - nx * 12, ey - ny * 12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 50, 70);
    cairo_line_to(cr, 50, 32);
    cairo_stroke(cr);
    cairo_move_to(cr, 36, 44);
    cairo_line_to(cr, 50, 30);
    cairo_line_to(cr, 64, 44);
    cairo_stroke(cr);
}

void iconAbout(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    cairo_arc(cr, 50, 50, 44, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 50, 29, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    // Radius 6 is half the width of 12, so the stem of the letter i gets fully round ends.
    roundedRect(cr, 44, 42, 12, 34, 6);
    cairo_fill(cr);
}

void iconDelete(Canvas& c) {
    cairo_t* cr = c.cr;
    glyphBox(c);
    cairo_move_to(cr, 12, 24);
    cairo_line_to(cr, 88, 24);
    cairo_stroke(cr);
    cairo_move_to(cr, 38, 22);
    cairo_line_to(cr, 38, 10);
    cairo_line_to(cr, 62, 10);
    cairo_line_to(cr, 62, 22);
    cairo_stroke(cr);
    // The body narrows from 56 units at the open top to 44 at the bottom; the lid line above
    // closes it.
    cairo_move_to(cr, 22, 34);
    cairo_line_to(cr, 28, 92);
    cairo_line_to(cr, 72, 92);
    cairo_line_to(cr, 78, 34);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    for (double x : {42.0, 58.0}) {
        cairo_move_to(cr, x, 46);
        cairo_line_to(cr, x, 78);
    }
    cairo_stroke(cr);
}

// ---- small icons, drawn at their size ----

std::function<void(Canvas&)> wifiFan(int lit, bool crossed) {
    // The values are captured by copy, so the returned function stays usable after this call.
    // `lit` counts the bright arcs from the inside out, 0 to 3; at 0 the dot is dimmed as well,
    // and the faint shape still shows.
    return [lit, crossed](Canvas& c) {
        cairo_t* cr = c.cr;
        const double unit = c.height / 36.0;  // designed on a 36-high grid
        const double cx = c.width / 2.0, cy = c.height - 5 * unit;
        cairo_set_line_width(cr, 3.6 * unit);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 3; ++i) {
            setWhite(cr, i < lit ? 1.0 : 0.3);
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, (9 + 8.5 * i) * unit, rad(-135), rad(-45));
            cairo_stroke(cr);
        }
        setWhite(cr, lit > 0 ? 1.0 : 0.3);
        cairo_arc(cr, cx, cy, 3.2 * unit, 0, 2 * M_PI);
        cairo_fill(cr);
        if (crossed) {
            // A small cross in the lower right corner: the network is off.
            const double x = c.width - 8 * unit, y = c.height - 8 * unit, s = 4.5 * unit;
            setColor(cr, Rgb::bytes(244, 71, 37));
            // The disc is painted over the fan and ends 1 unit from the canvas edges. The cross
            // reaches 3 units each way from its centre, so it stays inside the disc's radius of 7.
            cairo_arc(cr, x, y, 7 * unit, 0, 2 * M_PI);
            cairo_fill(cr);
            setWhite(cr);
            cairo_set_line_width(cr, 2.2 * unit);
            cairo_move_to(cr, x - s / 1.5, y - s / 1.5);
            cairo_line_to(cr, x + s / 1.5, y + s / 1.5);
            cairo_move_to(cr, x + s / 1.5, y - s / 1.5);
            cairo_line_to(cr, x - s / 1.5, y + s / 1.5);
            cairo_stroke(cr);
        }
    };
}

void wiredNetwork(Canvas& c) {
    cairo_t* cr = c.cr;
    const double u = c.height / 36.0;
    const double cx = c.width / 2.0;
    setWhite(cr);
    cairo_set_line_width(cr, 3 * u);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    roundedRect(cr, cx - 7 * u, 3 * u, 14 * u, 11 * u, 2.5 * u);
    roundedRect(cr, cx - 18 * u, 23 * u, 14 * u, 11 * u, 2.5 * u);
    roundedRect(cr, cx + 4 * u, 23 * u, 14 * u, 11 * u, 2.5 * u);
    cairo_fill(cr);
    // The connectors meet at 18.5, halfway between the upper box's bottom at 14 and the lower
    // boxes' tops at 23. The drawing reaches 18 units to both sides, so the canvas must be at
    // least as wide as it is high.
    cairo_move_to(cr, cx, 14 * u);
    cairo_line_to(cr, cx, 18.5 * u);
    cairo_move_to(cr, cx - 11 * u, 23 * u);
    cairo_line_to(cr, cx - 11 * u, 18.5 * u);
    cairo_line_to(cr, cx + 11 * u, 18.5 * u);
    cairo_line_to(cr, cx + 11 * u, 23 * u);
    cairo_stroke(cr);
}

void rowArrowRight(Canvas& c) {
    cairo_t* cr = c.cr;
    setWhite(cr, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The tips keep a fixed 5 pixels from the top and bottom, room for the round caps of the
    // 4-pixel pen.
    cairo_move_to(cr, c.width * 0.3, 5);
    cairo_line_to(cr, c.width * 0.75, c.height / 2.0);
    cairo_line_to(cr, c.width * 0.3, c.height - 5);
    cairo_stroke(cr);
}

void rowLock(Canvas& c) {
    cairo_t* cr = c.cr;
    const double w = c.width;
    setWhite(cr, 0.85);
    cairo_set_line_width(cr, 3.5);
    cairo_arc(cr, w / 2, 15, 7.5, M_PI, 2 * M_PI);
    cairo_move_to(cr, w / 2 - 7.5, 15);
    // The legs end at 18, one pixel inside the body that starts at 17, so no gap shows between
    // them.
    cairo_line_to(cr, w / 2 - 7.5, 18);
    cairo_move_to(cr, w / 2 + 7.5, 15);
    cairo_line_to(cr, w / 2 + 7.5, 18);
    cairo_stroke(cr);
    roundedRect(cr, 3, 17, w - 6, c.height - 19, 4);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The keyhole sits at a fixed height while the body's lower edge follows the canvas, so the
    // canvas must be about 30 pixels high or more to enclose it.
    cairo_arc(cr, w / 2, 25, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
}

void rowCheck(Canvas& c) {
    cairo_t* cr = c.cr;
    setColor(cr, Rgb::bytes(101, 191, 97));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The points are fractions of the canvas, but the pen stays 5 pixels wide, so the tick looks
    // thinner on a larger canvas.
    cairo_move_to(cr, c.width * 0.18, c.height * 0.52);
    cairo_line_to(cr, c.width * 0.42, c.height * 0.76);
    cairo_line_to(cr, c.width * 0.84, c.height * 0.26);
    cairo_stroke(cr);
}

}  // namespace resgen

/*
 * Paints landscapes and abstract pictures in code, back to front on a cairo context: a backdrop
 * over the whole canvas, then nearer layers that cover what lies behind them. Height lists from
 * ridge or rolling go to fillBelow, which turns them into filled ground, while small helpers add
 * glows, discs, clouds and pines. Scenes with chance in them own a Random with a fixed seed and
 * pass it by reference, so an extra draw anywhere shifts all the values after it. The drawing
 * helpers share the context's source and path, so each sets its own source and expects an empty
 * path.
 */
#include "tools/resource-gen/Wallpapers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace resgen {
namespace {

// A fixed pseudo-random sequence per picture, so every run draws the same.
class Random {
public:
    // The multiplication scatters small neighbouring seeds across the 32-bit range; unsigned
    // overflow simply wraps. The + 1 makes seed 0 start at 1.
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next() {  // 0 to 1
        state_ = state_ * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, because the low bits of this kind of generator repeat in short
        // cycles. The largest result is (2^24 - 1) / 2^24, so 1 itself is never returned.
        return (state_ >> 8) / double(1u << 24);
    }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    uint32_t state_;
};

using Stops = std::initializer_list<std::pair<double, Rgb>>;

// Blends each channel linearly: t = 0 gives a and t = 1 gives b. Nothing clamps t, so callers keep
// it in that range.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void addStops(cairo_pattern_t* p, Stops stops) {
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
}

// The whole canvas, top to bottom through the stops.
void sky(Canvas& c, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.height);
    addStops(p, stops);
    cairo_set_source(c.cr, p);
    cairo_paint(c.cr);
    // The context keeps its own reference to the pattern it was given, so this releases only the
    // local one.
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // The same colour at alpha 0, which cairo extends outwards past the last stop, so painting the
    // whole canvas changes nothing beyond r.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void disc(cairo_t* cr, double x, double y, double r, Rgb c, double alpha = 1.0) {
    setColor(cr, c, alpha);
    // cairo_arc joins a line from any current point to the arc, so the path must be empty on
    // entry; the fill empties it again.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A mountain ridge by midpoint displacement: `points` + 1 heights, each in
// about -1..1, rough by `roughness` (0.4 gentle, 0.6 craggy).
std::vector<double> ridge(Random& random, int points, double roughness) {
    std::vector<double> y(points + 1, 0.0);
    y[0] = random.between(-0.5, 0.5);
    y[points] = random.between(-0.5, 0.5);
    double spread = 1.0;
    // Each pass sets the midpoints between heights already known. With 256 points the first pass
    // sets y[128] from the two ends, the next y[64] and y[192], and so on. `points` must be a
    // power of two, or the halving skips some entries and they stay 0.
    for (int step = points; step > 1; step /= 2) {
        for (int i = step / 2; i < points; i += step) {
            y[i] = (y[i - step / 2] + y[i + step / 2]) / 2 + random.between(-spread, spread);
        }
        // Shrinks the random shift as the gaps halve: a roughness of 0.52 gives 1, 0.52, 0.27 and
        // so on. A larger value keeps more of the fine jaggedness.
        spread *= roughness;
    }
    return y;
}

// Fills below the heights (`base` + height * `amplitude`) to the bottom
// edge, shaded from `top` at the highest point to `bottom` at the edge.
void fillBelow(Canvas& c, const std::vector<double>& heights, double base, double amplitude, Rgb top, Rgb bottom) {
    cairo_t* cr = c.cr;
    // Needs at least two heights, as x is spread over the canvas in steps of width / n.
    const int n = static_cast<int>(heights.size()) - 1;
    double highest = c.height;
    cairo_move_to(cr, 0, c.height);
    for (int i = 0; i <= n; ++i) {
        // Canvas y grows downwards, so a positive height is subtracted to rise above `base`, and
        // the smallest y is the highest point.
        const double y = base - heights[i] * amplitude;
        highest = std::min(highest, y);
        cairo_line_to(cr, c.width * i / double(n), y);
    }
    cairo_line_to(cr, c.width, c.height);
    cairo_close_path(cr);
    // Starting the gradient at the peak rather than at `base` lets the full `top` colour show
    // however high the ridge came out.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, highest, 0, c.height);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Heights of a smooth rolling line: a sum of three sines.
std::vector<double> rolling(Random& random, int points, double waves) {
    const double p1 = random.between(0, 6.3), p2 = random.between(0, 6.3), p3 = random.between(0, 6.3);
    std::vector<double> y(points + 1);
    for (int i = 0; i <= points; ++i) {
        // `waves` is how many periods of the main sine fit across the canvas; it need not be
        // whole.
        const double x = i / double(points) * 2 * M_PI * waves;
        // The weights add up to 1, so heights stay within -1..1 and `amplitude` in fillBelow is a
        // true limit. The uneven factors 2.3 and 5.1 keep the line from looking periodic.
        y[i] = 0.6 * std::sin(x + p1) + 0.3 * std::sin(2.3 * x + p2) + 0.1 * std::sin(5.1 * x + p3);
    }
    return y;
}

void stars(Canvas& c, Random& random, int count, double maxY, double maxRadius) {
    for (int i = 0; i < count; ++i) {
        const double x = random.between(0, c.width), y = random.between(0, maxY);
        // About 8 % of the stars come out 1.8 times larger. The fading below scales alpha from 1.0
        // at the top down to 0.3 at maxY.
        const double r = random.between(0.6, maxRadius) * (random.next() < 0.92 ? 1.0 : 1.8);
        // Fainter towards the horizon.
        disc(c.cr, x, y, r, {1, 1, 1}, random.between(0.35, 0.95) * (1.0 - 0.7 * y / maxY));
    }
}

// A soft cloud: overlapping white discs along a line.
// The discs are drawn opaque into a group that is laid on at `alpha`, so
// that where they overlap does not show.
void cloud(Canvas& c, Random& random, double x, double y, double size, double alpha) {
    cairo_push_group(c.cr);
    for (int i = 0; i < 7; ++i) {
        const double dx = (i - 3) * size * 0.32 + random.between(-0.1, 0.1) * size;
        // Largest in the middle, smaller to both sides: a size of 100 gives a radius of 42 at i =
        // 3 and 21 at the ends, before the 15 % variation.
        const double r = size * (0.42 - std::abs(i - 3) * 0.07) * random.between(0.85, 1.15);
        disc(c.cr, x + dx, y - r * 0.35, r, {1, 1, 1});
    }
    roundedRect(c.cr, x - size * 1.0, y - size * 0.05, size * 2.0, size * 0.22, size * 0.11);  // a flat base
    cairo_fill(c.cr);
    cairo_pop_group_to_source(c.cr);
    // The whole group gets `alpha` once here; giving it to each disc instead would make the
    // overlaps denser.
    cairo_paint_with_alpha(c.cr, alpha);
}

// A pine tree: three stacked triangles on a short trunk, `h` tall, its foot
// at (x, y).
void pine(cairo_t* cr, double x, double y, double h, Rgb colour) {
    setColor(cr, colour);
    const double w = h * 0.42;
    cairo_rectangle(cr, x - h * 0.025, y - h * 0.12, h * 0.05, h * 0.12);
    cairo_fill(cr);
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers overlap so that no gap shows between them. For h = 100 they span 10 to 55, 35 to
        // 80 and 60 to 105 above the foot, with widths of 42, 31.5 and 21.
        const double bottom = y - h * (0.1 + tier * 0.25), top = bottom - h * 0.45;
        const double half = w * (1.0 - tier * 0.25) / 2;
        cairo_move_to(cr, x - half, bottom);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

}  // namespace

// Five ridges in front of a low sun. The sky's last stop is at 0.7, and cairo carries that colour
// on down to the bottom edge.
void wallpaperMountainDawn(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(58, 66, 130)}, {0.45, Rgb::bytes(238, 140, 130)}, {0.7, Rgb::bytes(253, 205, 150)}});
    glow(c.cr, w * 0.62, h * 0.52, w * 0.35, Rgb::bytes(255, 230, 170), 0.8);
    disc(c.cr, w * 0.62, h * 0.52, h * 0.07, Rgb::bytes(255, 246, 220));
    Random random(1);
    const Rgb far = Rgb::bytes(178, 122, 150), near = Rgb::bytes(36, 30, 66);
    for (int layer = 0; layer < 5; ++layer) {
        const double t = layer / 4.0;
        const Rgb colour = mix(far, near, t);
        // Nearer layers sit lower and are flatter: the base goes from 0.55 h to 0.91 h while the
        // amplitude falls from 0.10 h to 0.052 h. Drawing far to near lets each ridge cover the
        // foot of the one behind it.
        fillBelow(c, ridge(random, 256, 0.52), h * (0.55 + 0.09 * layer), h * (0.10 - 0.012 * layer), colour,
                  mix(colour, near, 0.3));
    }
}

void wallpaperNightCity(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(8, 12, 36)}, {0.65, Rgb::bytes(40, 34, 90)}, {1, Rgb::bytes(120, 60, 110)}});
    Random random(2);
    // Stars come before the moon, so its opaque disc hides those behind it.
    stars(c, random, 260, h * 0.55, 1.6);
    glow(c.cr, w * 0.8, h * 0.18, h * 0.25, Rgb::bytes(220, 225, 255), 0.25);
    disc(c.cr, w * 0.8, h * 0.18, h * 0.055, Rgb::bytes(245, 244, 230));
    // Centred just below the bottom edge, so only the upper part of this glow shows, behind the
    // towers drawn next.
    glow(c.cr, w * 0.5, h * 1.05, w * 0.6, Rgb::bytes(255, 140, 90), 0.35);
    // Two rows of towers, the far one paler, lit windows on both.
    for (int row = 0; row < 2; ++row) {
        const Rgb body = row == 0 ? Rgb::bytes(44, 40, 86) : Rgb::bytes(16, 16, 38);
        // Starts up to 40 pixels left of the canvas, so the row seems to run on past the edge
        // instead of beginning with a whole tower.
        double x = -random.between(0, 40);
        while (x < w) {
            const double bw = random.between(w * 0.035, w * 0.075);
            const double bh = h * (row == 0 ? random.between(0.25, 0.5) : random.between(0.15, 0.38));
            const double top = h - bh;
            setColor(c.cr, body);
            cairo_rectangle(c.cr, x, top, bw, bh);
            cairo_fill(c.cr);
            const double cell = h * 0.018;
            // Windows sit on a grid measured in cells: each is 0.7 by 1 cell, repeated every 1.5
            // cells across and 1.8 down. The loop limits leave a margin at the walls, at the roof
            // and at the bottom edge.
            for (double wy = top + cell; wy < h - cell; wy += cell * 1.8) {
                for (double wx = x + cell * 0.6; wx < x + bw - cell; wx += cell * 1.5) {
                    // A dark window uses one random value and a lit one two, so changing these
                    // odds also changes the towers that follow.
                    if (random.next() < (row == 0 ? 0.25 : 0.4)) {
                        setColor(c.cr, mix(Rgb::bytes(255, 214, 120), Rgb::bytes(255, 250, 220), random.next()),
                                 row == 0 ? 0.45 : 0.9);
                        cairo_rectangle(c.cr, wx, wy, cell * 0.7, cell);
                        cairo_fill(c.cr);
                    }
                }
            }
            // The tower width is always positive, so x advances each time and the loop ends.
            x += bw + random.between(0, w * 0.01);
        }
    }
}

void wallpaperOceanSunset(Canvas& c) {
    const double w = c.width, h = c.height, horizon = h * 0.62;
    // The stops at 0.6 and 0.62 lie close together to make a sharp step from sky to water. The
    // second must match `horizon`, which places the sun and its reflection.
    sky(c, {{0, Rgb::bytes(70, 40, 110)},
            {0.35, Rgb::bytes(220, 90, 100)},
            {0.6, Rgb::bytes(255, 170, 90)},
            {0.62, Rgb::bytes(60, 70, 130)},
            {1, Rgb::bytes(20, 30, 70)}});
    glow(c.cr, w * 0.5, horizon, w * 0.4, Rgb::bytes(255, 200, 120), 0.6);
    // The sun, half set.
    cairo_save(c.cr);
    cairo_rectangle(c.cr, 0, 0, w, horizon);
    // A clip can only be narrowed, so the save and restore around it are what give the water area
    // back for the strokes below.
    cairo_clip(c.cr);
    disc(c.cr, w * 0.5, horizon, h * 0.12, Rgb::bytes(255, 226, 160));
    cairo_restore(c.cr);
    // Its reflection: short bright strokes, narrowing towards the viewer.
    Random random(3);
    for (int i = 0; i < 90; ++i) {
        const double t = random.next();
        const double y = horizon + t * (h - horizon);
        // t runs from 0 at the horizon to 1 at the bottom edge. The spread starts at 0.12 h, the
        // sun's radius, and shrinks to half of that, while the strokes fade out and grow thicker.
        const double spread = h * 0.12 * (1 - t * 0.5);
        const double x = w * 0.5 + random.between(-spread, spread);
        setColor(c.cr, Rgb::bytes(255, 210, 150), (1 - t) * 0.7);
        cairo_rectangle(c.cr, x - spread * 0.3, y, spread * random.between(0.2, 0.6), h * 0.004 + t * h * 0.006);
        cairo_fill(c.cr);
    }
    // Low clouds in the glow.
    for (int i = 0; i < 4; ++i) {
        setColor(c.cr, Rgb::bytes(150, 60, 100), 0.35);
        const double y = h * random.between(0.2, 0.45), x = w * random.between(0.05, 0.8);
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y);
        cairo_scale(c.cr, 1, 0.12);
        cairo_arc(c.cr, 0, 0, w * random.between(0.1, 0.2), 0, 2 * M_PI);
        // The path keeps the shape it had when it was built, so undoing the scale before the fill
        // still leaves a flat ellipse.
        cairo_restore(c.cr);
        cairo_fill(c.cr);
    }
}

// Stars, then three curtains of light, then snowy ground with pines in front. The order matters
// because the curtains add to whatever is already there.
void wallpaperAurora(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(4, 10, 28)}, {0.7, Rgb::bytes(12, 40, 60)}, {1, Rgb::bytes(20, 60, 70)}});
    Random random(4);
    stars(c, random, 320, h * 0.75, 1.5);
    // Curtains: many thin vertical strokes under a wavy top edge, bright at
    // the bottom and fading upwards.
    const Rgb colours[] = {Rgb::bytes(80, 255, 170), Rgb::bytes(120, 220, 255), Rgb::bytes(190, 110, 255)};
    for (int band = 0; band < 3; ++band) {
        const double phase = random.between(0, 6.3), base = h * (0.42 + band * 0.06);
        // The step equals the stroke width of 3, so neighbouring strokes meet without gaps or
        // overlap.
        for (double x = 0; x < w; x += 3) {
            const double wave = std::sin(x / w * 2.4 * M_PI + phase) * h * 0.09 + std::sin(x / w * 7 * M_PI) * h * 0.02;
            // The length varies between 0.10 h and 0.26 h, so it never reaches zero and the
            // gradient always has a distance to run over.
            const double bottom = base + wave, top = bottom - h * (0.18 + 0.08 * std::sin(x / w * 5 + band));
            cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
            const Rgb col = colours[band];
            const double a = (band == 0 ? 0.55 : 0.35) * (0.75 + 0.25 * std::sin(x / w * 23 + band));
            cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.85, col.r, col.g, col.b, a);
            cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
            // Adding light instead of covering makes crossing curtains brighten each other. The
            // operator stays set on the context, so it goes back to OVER before anything else is
            // drawn.
            cairo_set_operator(c.cr, CAIRO_OPERATOR_ADD);
            cairo_set_source(c.cr, p);
            cairo_rectangle(c.cr, x, top, 3, bottom - top);
            cairo_fill(c.cr);
            cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
            cairo_pattern_destroy(p);
        }
    }
    fillBelow(c, rolling(random, 200, 1.5), h * 0.82, h * 0.05, Rgb::bytes(200, 220, 235), Rgb::bytes(120, 150, 180));
    fillBelow(c, rolling(random, 200, 2.2), h * 0.92, h * 0.04, Rgb::bytes(150, 175, 200), Rgb::bytes(70, 90, 120));
    for (int i = 0; i < 26; ++i) {
        const double x = random.between(0, w), hh = h * random.between(0.06, 0.13);
        // Feet lie between 0.95 h and 1.02 h, so some trunks are cut off by the bottom edge and
        // the trees seem to stand close to the viewer.
        pine(c.cr, x, h * random.between(0.95, 1.02), hh, Rgb::bytes(10, 24, 36));
    }
}

void wallpaperDesertDunes(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(120, 170, 220)}, {0.5, Rgb::bytes(250, 214, 170)}, {1, Rgb::bytes(250, 190, 130)}});
    glow(c.cr, w * 0.25, h * 0.3, h * 0.4, Rgb::bytes(255, 250, 230), 0.7);
    disc(c.cr, w * 0.25, h * 0.3, h * 0.06, Rgb::bytes(255, 252, 240));
    Random random(5);
    const Rgb light[] = {Rgb::bytes(240, 180, 120), Rgb::bytes(232, 150, 90), Rgb::bytes(214, 120, 70),
                         Rgb::bytes(186, 92, 56)};
    for (int layer = 0; layer < 4; ++layer) {
        // Bases step down through 0.58, 0.69, 0.80 and 0.91 h, with more waves in the nearer
        // dunes. `light` needs one entry per layer.
        fillBelow(c, rolling(random, 240, 0.8 + layer * 0.3), h * (0.58 + layer * 0.11), h * 0.07, light[layer],
                  mix(light[layer], Rgb::bytes(120, 50, 40), 0.35));
    }
}

void wallpaperForestLake(Canvas& c) {
    const double w = c.width, h = c.height, shore = h * 0.6;
    sky(c, {{0, Rgb::bytes(150, 200, 210)}, {0.6, Rgb::bytes(225, 235, 215)}, {1, Rgb::bytes(60, 100, 110)}});
    Random random(6);
    // This ground is filled to the bottom edge, so it also lies under the half-transparent water
    // painted later.
    fillBelow(c, ridge(random, 128, 0.45), shore - h * 0.1, h * 0.07, Rgb::bytes(140, 170, 170),
              Rgb::bytes(150, 180, 178));
    // Trees on the far shore and their reflection in the water.
    std::vector<std::pair<double, double>> trees;
    // Positions and heights are stored rather than drawn at once, so the second pass mirrors
    // exactly the same trees. The 20 pixels beyond each side let trees be cut by the edges.
    for (int i = 0; i < 70; ++i) trees.emplace_back(random.between(-20, w + 20), h * random.between(0.08, 0.2));
    for (const auto& [x, th] : trees) pine(c.cr, x, shore, th, Rgb::bytes(34, 74, 66));
    cairo_save(c.cr);
    // Together with the scale by -1 this maps y to 2 * shore - y, a mirror at the shoreline. With
    // the shore at 600, a point at 500 lands at 700 and the tree feet stay where they are.
    cairo_translate(c.cr, 0, 2 * shore);
    cairo_scale(c.cr, 1, -1);
    for (const auto& [x, th] : trees) pine(c.cr, x, shore, th, Rgb::bytes(40, 86, 86));
    cairo_restore(c.cr);
    // Water over the reflection, lighter ripples, mist on the shore.
    cairo_pattern_t* water = cairo_pattern_create_linear(0, shore, 0, h);
    cairo_pattern_add_color_stop_rgba(water, 0, 0.55, 0.72, 0.75, 0.35);
    // More opaque towards the bottom, so the reflection is clear near the shore and sinks into the
    // dark water further down.
    cairo_pattern_add_color_stop_rgba(water, 1, 0.12, 0.25, 0.30, 0.85);
    cairo_set_source(c.cr, water);
    cairo_rectangle(c.cr, 0, shore, w, h - shore);
    cairo_fill(c.cr);
    cairo_pattern_destroy(water);
    for (int i = 0; i < 60; ++i) {
        const double y = random.between(shore + 10, h), x = random.between(0, w);
        setWhite(c.cr, 0.12);
        cairo_rectangle(c.cr, x, y, random.between(30, 160), 2);
        cairo_fill(c.cr);
    }
    // The mist is densest at stop 0.8, which falls exactly on the shore: -0.12 h + 0.8 * 0.15 h =
    // 0. Both ends have alpha 0, so the full-canvas paint changes only this band.
    cairo_pattern_t* mist = cairo_pattern_create_linear(0, shore - h * 0.12, 0, shore + h * 0.03);
    cairo_pattern_add_color_stop_rgba(mist, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(mist, 0.8, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(mist, 1, 1, 1, 1, 0);
    cairo_set_source(c.cr, mist);
    cairo_paint(c.cr);
    cairo_pattern_destroy(mist);
}

void wallpaperBokehLights(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(20, 14, 40)}, {1, Rgb::bytes(50, 20, 60)}});
    glow(c.cr, w * 0.3, h * 0.6, w * 0.5, Rgb::bytes(200, 60, 120), 0.3);
    glow(c.cr, w * 0.8, h * 0.3, w * 0.4, Rgb::bytes(60, 120, 220), 0.3);
    Random random(7);
    const Rgb colours[] = {Rgb::bytes(255, 190, 90), Rgb::bytes(255, 110, 150), Rgb::bytes(120, 200, 255),
                           Rgb::bytes(190, 140, 255)};
    for (int i = 0; i < 70; ++i) {
        const double x = random.between(0, w), y = random.between(0, h), r = random.between(h * 0.02, h * 0.11);
        // next() stays below 1, so the product is cut to an index from 0 to 3; the modulo keeps it
        // within the table.
        const Rgb col = colours[static_cast<int>(random.next() * 4) % 4];
        const double a = random.between(0.08, 0.3);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, a * 0.6);
        // Stronger near the rim than in the centre, as out-of-focus lights look, then down to
        // nothing at r so that the edge is soft.
        cairo_pattern_add_color_stop_rgba(p, 0.85, col.r, col.g, col.b, a);
        cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
        cairo_set_source(c.cr, p);
        cairo_arc(c.cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(c.cr);
        cairo_pattern_destroy(p);
    }
}

// No backdrop is painted here: the triangles alone must cover the canvas, which is why the grid's
// outer points stay on the edges.
void wallpaperLowPoly(Canvas& c) {
    const double w = c.width, h = c.height;
    Random random(8);
    const int cols = 16, rows = 9;
    std::vector<std::pair<double, double>> pts((cols + 1) * (rows + 1));
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= cols; ++x) {
            // Points on a side may slide along it but not away from it, and corners don't move at
            // all. Inner points shift by at most 0.35 of a cell, so two neighbours keep at least
            // 0.3 of a cell between them along their shared axis.
            const bool edgeX = x == 0 || x == cols, edgeY = y == 0 || y == rows;
            pts[y * (cols + 1) + x] = {w * x / cols + (edgeX ? 0 : random.between(-0.35, 0.35) * w / cols),
                                       h * y / rows + (edgeY ? 0 : random.between(-0.35, 0.35) * h / rows)};
        }
    }
    // Colour from deep blue (lower left) to teal (upper right), each facet
    // a little lighter or darker than its neighbours.
    const Rgb from = Rgb::bytes(24, 40, 110), to = Rgb::bytes(40, 190, 190);
    auto facet = [&](int a, int b, int d) {
        const double cx = (pts[a].first + pts[b].first + pts[d].first) / 3;
        const double cy = (pts[a].second + pts[b].second + pts[d].second) / 3;
        // 0 at the lower left corner and 1 at the upper right, before the small random shift. The
        // clamp is needed because that shift can push facets near those corners out of the range
        // mix expects.
        const double t = std::clamp(0.55 * cx / w + 0.45 * (1 - cy / h) + random.between(-0.06, 0.06), 0.0, 1.0);
        setColor(c.cr, mix(from, to, t));
        cairo_move_to(c.cr, pts[a].first, pts[a].second);
        cairo_line_to(c.cr, pts[b].first, pts[b].second);
        cairo_line_to(c.cr, pts[d].first, pts[d].second);
        cairo_close_path(c.cr);
        // Keeps the path for a thin outline in the same colour, which covers the faint seams that
        // antialiasing leaves between adjoining triangles.
        cairo_fill_preserve(c.cr);
        cairo_set_line_width(c.cr, 1);
        cairo_stroke(c.cr);
    };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const int i = y * (cols + 1) + x;
            // Two triangles per cell, sharing the diagonal from its upper right to its lower left
            // point. A row holds cols + 1 points, so i + cols + 1 is the point directly below i.
            facet(i, i + 1, i + cols + 1);
            facet(i + 1, i + cols + 2, i + cols + 1);
        }
    }
    glow(c.cr, w * 0.75, h * 0.25, w * 0.4, Rgb::bytes(255, 255, 255), 0.12);
}

void wallpaperPastelWaves(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(255, 236, 222)}, {1, Rgb::bytes(250, 214, 220)}});
    Random random(9);
    const Rgb colours[] = {Rgb::bytes(255, 200, 190), Rgb::bytes(250, 170, 185), Rgb::bytes(200, 165, 220),
                           Rgb::bytes(150, 175, 230), Rgb::bytes(120, 150, 215), Rgb::bytes(95, 120, 190)};
    // Six waves, one per colour, with bases from 0.25 h to 0.90 h. Each is filled down to the
    // bottom edge, so the next one leaves just a strip of it visible.
    for (int i = 0; i < 6; ++i) {
        const double phase = random.between(0, 6.3), amp = h * random.between(0.04, 0.08);
        const double base = h * (0.25 + i * 0.13);
        cairo_move_to(c.cr, 0, h);
        // 200 straight pieces are short enough to look like a smooth curve.
        for (int s = 0; s <= 200; ++s) {
            const double x = w * s / 200.0;
            cairo_line_to(c.cr, x, base + amp * std::sin(x / w * 2 * M_PI * 1.2 + phase));
        }
        cairo_line_to(c.cr, w, h);
        cairo_close_path(c.cr);
        setColor(c.cr, colours[i]);
        cairo_fill(c.cr);
    }
}

void wallpaperStarryHills(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(6, 8, 30)}, {0.6, Rgb::bytes(26, 36, 90)}, {1, Rgb::bytes(70, 70, 130)}});
    Random random(10);
    // The milky way: a diagonal haze thick with small stars.
    cairo_save(c.cr);
    cairo_translate(c.cr, w * 0.5, h * 0.35);
    cairo_rotate(c.cr, -0.35);
    // Squashes the round glow into a long ellipse. It is applied to coordinates before the
    // rotation, so the ellipse is flattened across the tilted band and not along the canvas axes.
    cairo_scale(c.cr, 1, 0.18);
    glow(c.cr, 0, 0, w * 0.6, Rgb::bytes(190, 180, 255), 0.22);
    cairo_restore(c.cr);
    stars(c, random, 380, h * 0.8, 1.4);
    for (int i = 0; i < 700; ++i) {
        // t runs along the haze and `off` across it. Multiplying two random values crowds the
        // stars towards the middle of the band.
        const double t = random.between(-0.6, 0.6), off = random.between(-1, 1) * random.next() * h * 0.12;
        // Turns (t, off) by the same 0.35 about the same centre as the glow above; both places
        // must change together or the stars leave the haze.
        const double x = w * 0.5 + t * w * std::cos(0.35) - off * std::sin(0.35);
        const double y = h * 0.35 - t * w * std::sin(0.35) - off * std::cos(0.35);
        disc(c.cr, x, y, random.between(0.5, 1.2), {1, 1, 1}, random.between(0.2, 0.7));
    }
    fillBelow(c, rolling(random, 200, 1.1), h * 0.78, h * 0.06, Rgb::bytes(30, 40, 70), Rgb::bytes(20, 26, 50));
    fillBelow(c, rolling(random, 200, 0.7), h * 0.9, h * 0.06, Rgb::bytes(14, 20, 40), Rgb::bytes(8, 10, 24));
    // A small lit cabin on the near hill.
    const double x = w * 0.68, y = h * 0.86;
    setColor(c.cr, Rgb::bytes(8, 10, 24));
    // The walls reach from 0.82 h to 0.88 h, and the roof starts at their top and overhangs them
    // by 0.008 h on each side.
    cairo_rectangle(c.cr, x, y - h * 0.04, h * 0.06, h * 0.06);
    cairo_fill(c.cr);
    cairo_move_to(c.cr, x - h * 0.008, y - h * 0.04);
    cairo_line_to(c.cr, x + h * 0.03, y - h * 0.07);
    cairo_line_to(c.cr, x + h * 0.068, y - h * 0.04);
    cairo_close_path(c.cr);
    cairo_fill(c.cr);
    // Laid down before the window, so the light spills over the dark wall while the pane itself
    // stays crisp.
    glow(c.cr, x + h * 0.03, y - h * 0.02, h * 0.05, Rgb::bytes(255, 200, 110), 0.5);
    setColor(c.cr, Rgb::bytes(255, 210, 120));
    cairo_rectangle(c.cr, x + h * 0.02, y - h * 0.028, h * 0.018, h * 0.016);
    cairo_fill(c.cr);
}

void wallpaperAutumnFields(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(90, 160, 230)}, {0.6, Rgb::bytes(190, 222, 245)}, {1, Rgb::bytes(230, 240, 240)}});
    Random random(11);
    for (int i = 0; i < 5; ++i)
        cloud(c, random, w * random.between(0.05, 0.95), h * random.between(0.1, 0.35), h * random.between(0.12, 0.22),
              0.8);
    const Rgb fields[] = {Rgb::bytes(150, 170, 90), Rgb::bytes(220, 170, 60), Rgb::bytes(200, 110, 50),
                          Rgb::bytes(120, 140, 50), Rgb::bytes(170, 80, 40)};
    for (int layer = 0; layer < 5; ++layer) {
        // Fields go from far to near, so a later one can hide the feet of trees planted on the
        // field behind it.
        fillBelow(c, rolling(random, 200, 0.6 + layer * 0.2), h * (0.55 + layer * 0.1), h * 0.05, fields[layer],
                  mix(fields[layer], Rgb::bytes(60, 40, 20), 0.25));
        // A few round trees along the top of each field.
        for (int t = 0; t < 3 && layer < 4; ++t) {
            // Uses the field's mean height rather than its actual curve, so a tree may stand a
            // little above or below the local edge.
            const double x = w * random.between(0.05, 0.95), y = h * (0.55 + layer * 0.1) - h * 0.02;
            // Trees grow with nearness, from a radius of 0.018 h on the first field to 0.036 h on
            // the fourth.
            const double r = h * (0.018 + layer * 0.006);
            setColor(c.cr, Rgb::bytes(90, 50, 30));
            cairo_rectangle(c.cr, x - r * 0.12, y - r * 0.2, r * 0.24, r * 1.2);
            cairo_fill(c.cr);
            // The crown reaches down to y + 0.2 r and so covers the top of the trunk, which begins
            // at y - 0.2 r.
            disc(c.cr, x, y - r * 0.8, r, mix(Rgb::bytes(230, 120, 40), Rgb::bytes(200, 60, 30), random.next()));
        }
    }
}

void wallpaperSunRings(Canvas& c) {
    const double w = c.width, h = c.height;
    const Rgb outer = Rgb::bytes(46, 24, 96), middle = Rgb::bytes(226, 72, 120), inner = Rgb::bytes(255, 200, 100);
    const double cx = w * 0.7, cy = h * 0.45;
    const double maxR = std::hypot(w, h);
    // Largest first, as every disc covers the whole area inside it. The first has a radius above
    // 0.8 of the canvas diagonal, enough to reach all corners from this centre, so no backdrop is
    // needed.
    for (int i = 14; i >= 0; --i) {
        const double t = i / 14.0;
        // Both halves meet at `middle` when t = 0.4. For i = 7, t is 0.5 and the colour lies a
        // sixth of the way from `middle` to `outer`.
        const Rgb ring = t < 0.4 ? mix(inner, middle, t / 0.4) : mix(middle, outer, (t - 0.4) / 0.6);
        // Squaring t makes the rings wider the further out they are.
        disc(c.cr, cx, cy, h * 0.09 + t * t * maxR * 0.8, ring);
    }
    glow(c.cr, cx, cy, h * 0.3, Rgb::bytes(255, 240, 200), 0.5);
}

void wallpaperSnowyPeaks(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(40, 110, 200)}, {0.7, Rgb::bytes(170, 210, 240)}, {1, Rgb::bytes(220, 235, 245)}});
    Random random(12);
    for (int i = 0; i < 3; ++i)
        cloud(c, random, w * random.between(0.1, 0.9), h * random.between(0.12, 0.3), h * 0.15, 0.7);
    // Peaks: a craggy ridge whose upper part is snow (clipped to the ridge).
    for (int layer = 0; layer < 3; ++layer) {
        // Kept in a variable because the rock and the snow's clip must follow the same outline.
        const auto heights = ridge(random, 128, 0.58);
        const double base = h * (0.62 + layer * 0.14), amp = h * (0.28 - layer * 0.07);
        const Rgb rock = mix(Rgb::bytes(110, 130, 160), Rgb::bytes(40, 60, 80), layer / 2.0);
        fillBelow(c, heights, base, amp, rock, mix(rock, Rgb::bytes(20, 30, 40), 0.3));
        cairo_save(c.cr);
        const int n = static_cast<int>(heights.size()) - 1;
        cairo_move_to(c.cr, 0, h);
        // Repeats the outline formula of fillBelow; if the two differed, snow would hang in the
        // air or leave bare rims.
        for (int i = 0; i <= n; ++i) cairo_line_to(c.cr, w * i / double(n), base - heights[i] * amp);
        cairo_line_to(c.cr, w, h);
        cairo_close_path(c.cr);
        cairo_clip(c.cr);
        // Snow on whatever rises above a ragged snow line.
        cairo_move_to(c.cr, 0, 0);
        for (int i = 0; i <= n; ++i) {
            // The snow line lies between about 0.235 and 0.405 of the amplitude above `base`, so
            // lower bumps stay bare rock and higher peaks turn white.
            const double line = base - amp * (0.32 + 0.06 * std::sin(i * 0.3)) + random.between(-1, 1) * amp * 0.025;
            cairo_line_to(c.cr, w * i / double(n), line);
        }
        // Closes the shape along the top edge, so it holds everything above the snow line; the
        // clip then cuts away the sky.
        cairo_line_to(c.cr, w, 0);
        cairo_close_path(c.cr);
        setColor(c.cr, mix(Rgb::bytes(250, 252, 255), Rgb::bytes(200, 215, 230), layer / 2.0));
        cairo_fill(c.cr);
        // Lifts the clip, which would otherwise confine the next, nearer layer to this ridge.
        cairo_restore(c.cr);
    }
}

void wallpaperCoralReef(Canvas& c) {
    const double w = c.width, h = c.height;
    sky(c, {{0, Rgb::bytes(40, 190, 210)}, {0.5, Rgb::bytes(20, 110, 170)}, {1, Rgb::bytes(10, 40, 90)}});
    Random random(13);
    // Light rays from the surface.
    for (int i = 0; i < 9; ++i) {
        const double x = w * random.between(0, 1), spread = w * random.between(0.03, 0.08);
        cairo_move_to(c.cr, x - spread * 0.3, 0);
        cairo_line_to(c.cr, x + spread * 0.3, 0);
        // Every ray leans to the right by a tenth of the width and widens from 0.6 to 2 times
        // `spread` on its way down.
        cairo_line_to(c.cr, x + spread * 2 + w * 0.1, h);
        cairo_line_to(c.cr, x + w * 0.1, h);
        cairo_close_path(c.cr);
        setWhite(c.cr, 0.05);
        cairo_fill(c.cr);
    }
    fillBelow(c, rolling(random, 200, 1.3), h * 0.9, h * 0.04, Rgb::bytes(230, 200, 150), Rgb::bytes(170, 140, 100));
    // Coral: round-tipped branches in warm colours.
    const Rgb corals[] = {Rgb::bytes(255, 120, 110), Rgb::bytes(255, 170, 90), Rgb::bytes(230, 90, 150),
                          Rgb::bytes(180, 110, 220)};
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 22; ++i) {
        const double x = w * random.between(0, 1), y = h * random.between(0.88, 0.98);
        setColor(c.cr, corals[i % 4]);
        cairo_set_line_width(c.cr, h * random.between(0.008, 0.016));
        for (int b = 0; b < 5; ++b) {
            // -M_PI / 2 points straight up, and 0.7 radians either way is about 40 degrees, so the
            // branches fan out from one foot.
            const double angle = -M_PI / 2 + random.between(-0.7, 0.7), len = h * random.between(0.06, 0.16);
            cairo_move_to(c.cr, x, y);
            cairo_line_to(c.cr, x + std::cos(angle) * len, y + std::sin(angle) * len);
            cairo_stroke(c.cr);
        }
    }
    // Bubbles.
    for (int i = 0; i < 60; ++i) {
        const double r = random.between(3, 12);
        setWhite(c.cr, 0.3);
        cairo_set_line_width(c.cr, 1.5);
        cairo_arc(c.cr, w * random.between(0.4, 0.95), h * random.between(0.05, 0.8), r, 0, 2 * M_PI);
        cairo_stroke(c.cr);
    }
    // A few small fish: an ellipse and a tail.
    for (int i = 0; i < 9; ++i) {
        const double x = w * random.between(0.1, 0.9), y = h * random.between(0.3, 0.7),
                     s = h * random.between(0.015, 0.03);
        setColor(c.cr, i % 2 ? Rgb::bytes(255, 210, 80) : Rgb::bytes(255, 140, 60));
        cairo_save(c.cr);
        cairo_translate(c.cr, x, y);
        cairo_scale(c.cr, 1.8, 1);
        cairo_arc(c.cr, 0, 0, s, 0, 2 * M_PI);
        cairo_restore(c.cr);
        cairo_fill(c.cr);
        // The tail starts at 1.6 s, inside the body's half-length of 1.8 s, so the two shapes join
        // without a gap.
        cairo_move_to(c.cr, x + s * 1.6, y);
        cairo_line_to(c.cr, x + s * 2.6, y - s * 0.8);
        cairo_line_to(c.cr, x + s * 2.6, y + s * 0.8);
        cairo_close_path(c.cr);
        cairo_fill(c.cr);
    }
}

}  // namespace resgen

#pragma once
// Small drawing helpers over Cairo shared by every image of the package.

#include <cairo.h>

#include <memory>
#include <string>

namespace resgen {

// An ARGB image surface and a context on it, freed together.
struct Canvas {
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

struct Rgb {
    double r, g, b;
    static Rgb bytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void setWhite(cairo_t* cr, double alpha = 1.0);
// A rectangle with rounded corners as the current path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A line of text centred on (cx, cy), laid out with Pango in a family that
// fontconfig resolves (Chinese falls back to an installed CJK font).
void centredText(cairo_t* cr, const std::string& text, const std::string& font, double cx, double cy);
// Blurs the surface in place: three box passes each way, close to a Gaussian
// of the given standard deviation.
void gaussianBlur(cairo_surface_t* surface, double sigma);

}  // namespace resgen

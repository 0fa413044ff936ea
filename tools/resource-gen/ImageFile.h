#pragma once
// Writing a drawn surface as PNG (with alpha) or JPEG (opaque).

#include <cairo.h>

#include <string>

namespace resgen {

bool writePng(cairo_surface_t* surface, const std::string& path);
// Flattens onto black (the JPEG images are opaque anyway).
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality);

}  // namespace resgen

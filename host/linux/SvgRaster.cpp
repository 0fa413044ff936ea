#include "host/linux/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "engine/core/Log.h"

namespace linux {

bool SvgRaster::toPng(const std::string& svg, const std::string& png, int width, int height,
                      Background background, const char* what) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
    if (!handle) {
        LUMO_LOGW("system host: %s %s: %s", what, svg.c_str(), error ? error->message : "cannot read it");
        g_clear_error(&error);
        return false;
    }
    const cairo_format_t format = background == kOpaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) LUMO_LOGW("system host: %s %s: %s", what, svg.c_str(), error ? error->message : "cannot draw it");
    g_clear_error(&error);
    cairo_destroy(cr);
    ok = ok && cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

}  // namespace linux

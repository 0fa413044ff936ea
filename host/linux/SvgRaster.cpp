/*
 * Reads an SVG into memory, has librsvg parse it, paints it through cairo onto an image surface of
 * the wanted size and stores that surface as a PNG. A failure to read or parse returns at once,
 * before there is a surface to release. From the drawing on, the outcome is carried in one flag,
 * so that success and failure release the cairo and GObject references on the same path.
 */
#include "host/linux/SvgRaster.h"

#include <cairo.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace linux {
namespace {

bool readWhole(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    // read ends with 0 at the end of the file and -1 on an error, so a file that breaks off
    // halfway counts as unreadable, while an empty one is left to the parser.
    return n == 0;
}

}  // namespace

bool SvgRaster::toPng(const std::string& svg, const std::string& png, int width, int height, Background background,
                      const char* what) {
    // The file is read with plain reads, not through GIO's file layer: where
    // rsvg-convert is missing, icons are drawn in a child forked from a
    // process whose GIO threads may hold that layer's locks.
    std::string bytes;
    if (!readWhole(svg, bytes)) {
        LUMO_LOGW("system host: %s %s: cannot read it", what, svg.c_str());
        return false;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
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
    // The drawing's result is tested first, so after a failed drawing the file at the target path
    // is not touched.
    ok = ok && cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

}  // namespace linux

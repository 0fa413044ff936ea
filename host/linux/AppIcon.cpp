#include "host/linux/AppIcon.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace linux {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The icon theme search path, user first.
std::vector<fs::path> dataDirs() {
    std::vector<fs::path> dirs{g_get_user_data_dir()};
    for (const gchar* const* d = g_get_system_data_dirs(); *d; ++d) dirs.emplace_back(*d);
    return dirs;
}

// "48x48" -> 48, "scalable" -> 0, anything else -> -1.
int folderSize(const std::string& name) {
    if (name == "scalable") return 0;
    size_t x = name.find('x');
    if (x == std::string::npos || x == 0) return -1;
    try {
        return std::stoi(name.substr(0, x));
    } catch (...) {
        return -1;
    }
}

// The best file for `name` in one theme folder (e.g. .../icons/hicolor):
// a scalable SVG, else the largest PNG.
fs::path bestInTheme(const fs::path& theme, const std::string& name) {
    std::error_code ec;
    if (!fs::is_directory(theme, ec)) return {};
    fs::path svg, png;
    int pngSize = -1;
    for (const auto& sizeDir : fs::directory_iterator(theme, ec)) {
        const int size = folderSize(sizeDir.path().filename().string());
        if (size < 0) continue;
        for (const auto& context : fs::directory_iterator(sizeDir.path(), ec)) {
            if (size == 0 && svg.empty() && isFile(context.path() / (name + ".svg"))) svg = context.path() / (name + ".svg");
            if (size > pngSize && isFile(context.path() / (name + ".png"))) {
                png = context.path() / (name + ".png");
                pngSize = size;
            }
        }
    }
    return svg.empty() ? png : svg;
}

}  // namespace

std::string AppIcon::findThemed(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return "";
    for (const fs::path& dir : dataDirs()) {
        fs::path found = bestInTheme(dir / "icons" / "hicolor", name);
        if (!found.empty()) return found.string();
    }
    for (const fs::path& dir : dataDirs()) {
        for (const char* ext : {".png", ".svg"}) {
            if (isFile(dir / "icons" / (name + ext))) return (dir / "icons" / (name + ext)).string();
            if (isFile(dir / "pixmaps" / (name + ext))) return (dir / "pixmaps" / (name + ext)).string();
        }
    }
    return "";
}

std::string AppIcon::pngFor(GIcon* icon) const {
    if (!icon) return "";
    if (G_IS_FILE_ICON(icon)) {
        GFile* file = g_file_icon_get_file(G_FILE_ICON(icon));
        char* path = file ? g_file_get_path(file) : nullptr;
        std::string found = path ? path : "";
        g_free(path);
        return usable(found);
    }
    if (G_IS_THEMED_ICON(icon)) {
        // The names run from the most specific to the most general.
        for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon)); n && *n; ++n) {
            std::string found = usable(findThemed(*n));
            if (!found.empty()) return found;
        }
    }
    return "";
}

std::string AppIcon::usable(const std::string& file) const {
    if (file.empty() || !isFile(file)) return "";
    if (endsWith(file, ".png")) return file;
    if (!endsWith(file, ".svg")) return "";   // XPM and others: the tile shows no icon
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    // One drawn copy per source file, named after it and its full path.
    const std::string stem = fs::path(file).stem().string();
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(file));
    const std::string png = cacheDir_ + "/" + stem + "-" + hash + ".png";
    if (isFile(png) && fs::last_write_time(png, ec) >= fs::last_write_time(file, ec)) return png;
    return rasterise(file, png, kSvgSize) ? png : "";
}

bool AppIcon::rasterise(const std::string& svg, const std::string& png, int size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
    if (!handle) {
        LUMO_LOGW("system host: icon %s: %s", svg.c_str(), error ? error->message : "cannot read it");
        g_clear_error(&error);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) LUMO_LOGW("system host: icon %s: %s", svg.c_str(), error ? error->message : "cannot draw it");
    g_clear_error(&error);
    cairo_destroy(cr);
    // Written beside and renamed into place: a reader never sees half a file.
    const std::string partial = png + ".part";
    ok = ok && cairo_surface_write_to_png(surface, partial.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    std::error_code ec;
    if (ok) fs::rename(partial, png, ec);
    if (!ok || ec) {
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace linux

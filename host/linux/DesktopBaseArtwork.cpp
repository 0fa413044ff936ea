#include "host/linux/DesktopBaseArtwork.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace linux {
namespace {

constexpr const char* kThemeSuffix = "-theme";

// "joy-inksplat-theme" -> "Joy inksplat"
std::string nameOf(std::string theme) {
    theme.erase(theme.size() - std::string(kThemeSuffix).size());
    std::replace(theme.begin(), theme.end(), '-', ' ');
    if (!theme.empty()) theme[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(theme[0])));
    return theme;
}

bool isCurrent(const std::string& png, const std::string& svg) {
    std::error_code ec;
    if (!fs::is_regular_file(png, ec)) return false;
    const auto drawn = fs::last_write_time(png, ec);
    return !ec && drawn >= fs::last_write_time(svg, ec) && !ec;
}

// The SVG drawn to fill kWidth x kHeight, written beside and renamed into
// place so that the service never lists half a file.
bool drawSvg(const std::string& svg, const std::string& png) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
    if (!handle) {
        LUMO_LOGW("system host: wallpaper %s: %s", svg.c_str(), error ? error->message : "cannot read it");
        g_clear_error(&error);
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, DesktopBaseArtwork::kWidth, DesktopBaseArtwork::kHeight);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(DesktopBaseArtwork::kWidth), double(DesktopBaseArtwork::kHeight)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) LUMO_LOGW("system host: wallpaper %s: %s", svg.c_str(), error ? error->message : "cannot draw it");
    g_clear_error(&error);
    cairo_destroy(cr);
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

}  // namespace

std::vector<DesktopBaseArtwork::Artwork> DesktopBaseArtwork::find(const std::string& root) {
    std::vector<Artwork> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string theme = entry.path().filename().string();
        if (theme.size() <= std::string(kThemeSuffix).size() ||
            theme.compare(theme.size() - std::string(kThemeSuffix).size(), std::string::npos, kThemeSuffix) != 0) {
            continue;
        }
        const fs::path svg = entry.path() / "wallpaper" / "contents" / "images" / "1920x1080.svg";
        if (fs::is_regular_file(svg, ec)) found.push_back({svg.string(), nameOf(theme)});
    }
    std::sort(found.begin(), found.end(), [](const Artwork& a, const Artwork& b) { return a.name < b.name; });
    return found;
}

bool DesktopBaseArtwork::draw(const Artwork& artwork, const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string png = folder + "/" + artwork.name + ".png";
    return isCurrent(png, artwork.svg) || drawSvg(artwork.svg, png);
}

int DesktopBaseArtwork::draw(const std::string& root, const std::string& folder) {
    int pictures = 0;
    for (const Artwork& a : find(root)) pictures += draw(a, folder) ? 1 : 0;
    return pictures;
}

}  // namespace linux

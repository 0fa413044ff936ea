/*
 * Finds theme folders that carry a 1920x1080 SVG wallpaper and renders each into a PNG named after
 * its theme. The draw() taking a root lists them through find() and passes each to the draw()
 * taking one artwork, which skips the rendering when the PNG is at least as new as its SVG.
 * Nothing is remembered between calls: the file times alone decide what is drawn again.
 */
#include "host/linux/DesktopBaseArtwork.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "host/linux/SvgRaster.h"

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
    // Equal times count as current. The last !ec belongs to the second call: a failed read of the
    // SVG's time yields the smallest time value, which would pass the comparison.
    return !ec && drawn >= fs::last_write_time(svg, ec) && !ec;
}

// The SVG drawn to fill kWidth x kHeight, written beside and renamed into
// place so that the service never lists half a file.
bool drawSvg(const std::string& svg, const std::string& png) {
    const std::string partial = png + ".part";
    bool ok = SvgRaster::toPng(svg, partial, DesktopBaseArtwork::kWidth, DesktopBaseArtwork::kHeight,
                               SvgRaster::kOpaque, "wallpaper");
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
        // A folder named just "-theme" is passed over too, so nameOf() can cut six characters and
        // still keep a name: "emerald-theme" has 13, which leaves "emerald".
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
    // A picture that was already current counts as well; one that fails is left out and the loop
    // goes on.
    for (const Artwork& a : find(root)) pictures += draw(a, folder) ? 1 : 0;
    return pictures;
}

}  // namespace linux

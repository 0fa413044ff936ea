// lumo-resource-gen [OUTPUT_DIR]: draws every image of the package into
// OUTPUT_DIR (the source tree's Resources/ by default).
// lumo-resource-gen --demo-wallpapers [OUTPUT_DIR]: draws the demo box's
// wallpapers (host/desktop/demo/wallpapers/ by default).
// Same input, same pixels: the drawings use no clock and a fixed random seed.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tools/resource-gen/ImageFile.h"
#include "tools/resource-gen/Images.h"
#include "tools/resource-gen/Wallpapers.h"

namespace {

using resgen::Canvas;

// Draws a fixed table of pictures and saves each one as PNG or JPEG. The command line selects one
// of two tables, the output folder and the JPEG quality, and drawAll then takes the rows in order:
// a new canvas, the row's drawing function, then the writer for the row's format. A picture that
// cannot be written is reported and counted without stopping the rest, and the count decides the
// exit status.
enum class Format { Png, Jpeg };

// Rows are filled in by position, so the order of these fields is part of the tables' layout.
struct ImageSpec {
    const char* file;
    int width;
    int height;
    // A std::function lets a row hold either a plain function, such as whiteDisc, or what a call
    // returns, such as wifiFan(2). Those calls run once, while the table is being initialised.
    std::function<void(Canvas&)> draw;
    // Rows that leave this out become PNG. The writer is chosen from this field and not from the
    // file name, so a .jpg row has to say Format::Jpeg.
    Format format = Format::Png;
};

// One drawing can serve several rows at different sizes: wifiFan(1) is drawn at 44x36 and again at
// 56x46. Note that wifi_0.png holds the wired network icon, while the fan made with 0 goes to
// wifi_none.png.
const ImageSpec kImages[] = {
    // Round button parts, scaled down to 72 to 150 units (and up to 1.9x).
    {"icon_bg_color.png", 300, 300, resgen::whiteDisc},
    {"main_icon_shadow.png", 300, 300, resgen::discShadow},
    {"main_icon_logo_bg.png", 276, 276, resgen::plainButtonDisc},
    {"loading_live_vod.png", 300, 300, resgen::progressRing},
    {"main_icon_back.png", 300, 300, resgen::iconBack},
    {"main_icon_setting.png", 300, 300, resgen::iconSetting},
    {"main_icon_all.png", 300, 300, resgen::iconAll},
    {"main_icon_store.png", 300, 300, resgen::iconStore},
    {"main_icon_live.png", 300, 300, resgen::iconLive},
    {"main_icon_vod.png", 300, 300, resgen::iconVod},
    {"main_icon_wifi.png", 300, 300, resgen::iconWifi},
    {"main_icon_bg.png", 300, 300, resgen::iconWallpaper},
    {"main_icon_running.png", 300, 300, resgen::iconRunning},
    {"main_icon_update.png", 300, 300, resgen::iconUpdate},
    {"main_icon_aboutus.png", 300, 300, resgen::iconAbout},
    {"main_icon_delete.png", 300, 300, resgen::iconDelete},
    // Status bar network icons, beside 28-unit date text.
    {"wifi_none.png", 44, 36, resgen::wifiFan(0, true)},
    {"wifi_0.png", 44, 36, resgen::wiredNetwork},
    {"wifi_1.png", 44, 36, resgen::wifiFan(1)},
    {"wifi_2.png", 44, 36, resgen::wifiFan(2)},
    {"wifi_3.png", 44, 36, resgen::wifiFan(3)},
    // Wi-Fi list rows (90 high, 42-unit text).
    {"lumo_launcher_wifi_rssi_1.png", 56, 46, resgen::wifiFan(1)},
    {"lumo_launcher_wifi_rssi_2.png", 56, 46, resgen::wifiFan(2)},
    {"lumo_launcher_wifi_rssi_3.png", 56, 46, resgen::wifiFan(3)},
    {"lumo_launcher_arrow_right.png", 24, 40, resgen::rowArrowRight},
    {"lumo_launcher_wifi_lock.png", 28, 36, resgen::rowLock},
    {"lumo_launcher_selected_gou.png", 40, 40, resgen::rowCheck},
    // Nine-slice boxes: corners stay inside the outer thirds.
    {"lumo_launcher_toast_bg.png", 96, 96, resgen::toastBox},
    {"lumo_setting_focus.png", 72, 72, resgen::focusFrame},
    {"lumo_launcher_pop_window_general_edit_normal.png", 60, 60, resgen::editBox},
    // Panels drawn at their size.
    {"dialogue_bg.png", 820, 550, resgen::dialogPanel},
    {"lumo_self_update_dialog_icon_bg.png", 240, 68, resgen::dialogOptionMarker},
    {"list_bottombar_bg.png", 1920, 270, resgen::bottomBar},
    {"wallpaper_store_focus_small.png", 450, 266, resgen::wallpaperFocus},
    {"lumo_bgstore_mybg_usual.png", 96, 40, resgen::defaultWallpaperBadge},
    {"switch_bg.png", 100, 48, resgen::switchMask},
    {"switch_on_bg.png", 100, 48, resgen::switchOn},
    {"switch_off_bg.png", 100, 48, resgen::switchOff},
    {"switch_on_icon.png", 48, 48, resgen::switchThumb},
    // Pictures.
    {"bg.jpg", 1920, 1080, resgen::homeWallpaper, Format::Jpeg},
    {"blur_bg.jpg", 1920, 1080, resgen::homeWallpaperBlurred, Format::Jpeg},
    {"logo_bg.jpg", 1920, 1080, resgen::logoBackground, Format::Jpeg},
    {"logo.png", 360, 360, resgen::logoMark},
    {"lumo_tarn_ridoderi_logo.png", 228, 228, resgen::hubLogo},
    {"ic_launcher.png", 192, 192, resgen::appIconFallback},
    {"wallpaper_store_icon_default_small.jpg", 384, 216, resgen::wallpaperThumbnailDefault, Format::Jpeg},
    {"setting_about_us_qr.jpg", 264, 264, resgen::aboutQrCode, Format::Jpeg},
};

// The demo box's wallpapers: full HD, JPEG quality 85 (about 100 to 300 KB
// each). The file names become their titles.
const ImageSpec kDemoWallpapers[] = {
    {"Mountain-dawn.jpg", 1920, 1080, resgen::wallpaperMountainDawn, Format::Jpeg},
    {"Night-city.jpg", 1920, 1080, resgen::wallpaperNightCity, Format::Jpeg},
    {"Ocean-sunset.jpg", 1920, 1080, resgen::wallpaperOceanSunset, Format::Jpeg},
    {"Aurora.jpg", 1920, 1080, resgen::wallpaperAurora, Format::Jpeg},
    {"Desert-dunes.jpg", 1920, 1080, resgen::wallpaperDesertDunes, Format::Jpeg},
    {"Forest-lake.jpg", 1920, 1080, resgen::wallpaperForestLake, Format::Jpeg},
    {"Bokeh-lights.jpg", 1920, 1080, resgen::wallpaperBokehLights, Format::Jpeg},
    {"Low-poly-blue.jpg", 1920, 1080, resgen::wallpaperLowPoly, Format::Jpeg},
    {"Pastel-waves.jpg", 1920, 1080, resgen::wallpaperPastelWaves, Format::Jpeg},
    {"Starry-hills.jpg", 1920, 1080, resgen::wallpaperStarryHills, Format::Jpeg},
    {"Autumn-fields.jpg", 1920, 1080, resgen::wallpaperAutumnFields, Format::Jpeg},
    {"Sun-rings.jpg", 1920, 1080, resgen::wallpaperSunRings, Format::Jpeg},
    {"Snowy-peaks.jpg", 1920, 1080, resgen::wallpaperSnowyPeaks, Format::Jpeg},
    {"Coral-reef.jpg", 1920, 1080, resgen::wallpaperCoralReef, Format::Jpeg},
};

// Taking the array by reference keeps its length, so N follows the table when rows are added.
// Returns the number of images that could not be written, 0 when all were.
template <size_t N>
int drawAll(const ImageSpec (&images)[N], const std::filesystem::path& out, int jpegQuality) {
    // Passing an error_code keeps create_directories from throwing. The code is not read
    // afterwards, so a folder that could not be made shows up only through the writes below.
    std::error_code error;
    std::filesystem::create_directories(out, error);
    int failures = 0;
    for (const ImageSpec& spec : images) {
        // Each row gets its own canvas, so no pixels carry over from the previous picture.
        Canvas canvas(spec.width, spec.height);
        spec.draw(canvas);
        const std::string path = (out / spec.file).string();
        // The quality applies to JPEG rows only.
        bool ok = spec.format == Format::Png ? resgen::writePng(canvas.surface, path)
                                             : resgen::writeJpeg(canvas.surface, path, jpegQuality);
        if (!ok) {
            std::fprintf(stderr, "lumo-resource-gen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // At most one failure is counted per row, so the unsigned subtraction cannot wrap: 14 rows
    // with 2 failures print 12.
    std::printf("lumo-resource-gen: %zu images in %s\n", N - failures, out.string().c_str());
    return failures;
}

}  // namespace

// The option is recognised only as the first argument; any other first argument is taken as the
// output folder for the package's images.
int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--demo-wallpapers") {
        const std::filesystem::path out = argc > 2 ? argv[2] : LUMO_DEMO_WALLPAPERS_DIR;
        // The count is reduced to 0 or 1 because an exit status may keep only its low eight bits,
        // where 256 failures would read as success.
        return drawAll(kDemoWallpapers, out, 85) == 0 ? 0 : 1;
    }
    const std::filesystem::path out = argc > 1 ? argv[1] : LUMO_RESOURCES_DIR;
    return drawAll(kImages, out, 90) == 0 ? 0 : 1;
}

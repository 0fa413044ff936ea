// The folder of the box's own pictures the system host serves as its hot
// wallpapers, desktop-base's artwork drawn into pictures, and the address
// the host answers for them.

#include <cairo.h>

#include "host/common/PictureFile.h"
#include "host/common/WallpaperFolder.h"
#include "host/linux/DesktopBaseArtwork.h"
#include "host/linux/LocalWallpapers.h"
#include "tests/host_linux/SystemHostFixture.h"

namespace {

// The pixels stay as cairo creates them, all zero and so black; the tests need a readable picture
// of a known size, not its content.
void writePng(const std::string& path, int w, int h) {
    fs::create_directories(fs::path(path).parent_path());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

}  // namespace

class LocalWallpapersTest : public SystemHostFixture {
protected:
    // Builds a path without creating anything, which is how at("missing") stays missing.
    std::string at(const std::string& name) const { return dataDir_ + "/tree/" + name; }
};

TEST_F(LocalWallpapersTest, TheFirstFolderWithPicturesDirectlyOrInASubFolder) {
    fs::create_directories(at("empty"));
    writeFile(at("text-only/readme.txt"), "not a picture");
    writePng(at("backgrounds/gnome/adwaita.png"), 64, 36);
    writePng(at("backgrounds/zz-other/late.png"), 64, 36);
    writePng(at("wallpapers/direct.png"), 64, 36);
    writeFile(at("wallpapers/notes.txt"), "skipped");

    struct Case {
        const char* what;
        std::vector<std::string> candidates;
        std::string want;
    };
    const Case cases[] = {
        {"missing, empty and picture-less folders are passed over",
         {at("missing"), at("empty"), at("text-only"), at("wallpapers")},
         at("wallpapers")},
        {"pictures in a sub-folder: the first by name", {at("backgrounds"), at("wallpapers")}, at("backgrounds/gnome")},
        {"pictures directly in the folder win over its sub-folders",
         {at("wallpapers"), at("backgrounds")},
         at("wallpapers")},
        {"none", {at("missing"), at("empty")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is the folder that holds the pictures, not always the candidate itself:
        // "backgrounds" has none directly, so its sub-folder "gnome" is returned, ahead of
        // "zz-other".
        EXPECT_EQ(linux::LocalWallpapers::folder(c.candidates), c.want);
    }

    // The settings' folder is the only one looked in.
    linux::SystemSettings settings;
    settings.wallpapers = at("empty");
    // The folder is returned although it is empty: a set folder is not checked here, and the
    // defaults are not added behind it.
    EXPECT_EQ(linux::LocalWallpapers::candidates(settings), std::vector<std::string>{at("empty")});
    const auto defaults = linux::LocalWallpapers::candidates({});
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_EQ(fs::path(defaults[0]).filename(), "Wallpapers");
    EXPECT_EQ(defaults[1], "/usr/share/backgrounds");
}

TEST_F(LocalWallpapersTest, TheHostServesTheSettingsFolderAsTheHotList) {
    writePng(at("pictures/Misty-lake.png"), 320, 180);
    writePng(at("pictures/Dunes.png"), 320, 180);
    linux::SystemSettings settings;
    settings.wallpapers = at("pictures");
    startHost(settings);

    const std::string url = request(R"({"module":"common","method":"getHotWallpaperUrl"})");
    // rfind with position 0 matches at the start only, so this is a prefix test. The port is left
    // open.
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    // The same address each time the store asks.
    EXPECT_EQ(request(R"({"module":"common","method":"getHotWallpaperUrl"})"), url);

    // An outside service named in the settings wins.
    host_.reset();
    settings.wallpaperService = "http://127.0.0.1:9/hot.json";
    startHost(settings);
    EXPECT_EQ(request(R"({"module":"common","method":"getHotWallpaperUrl"})"), "http://127.0.0.1:9/hot.json");
}

TEST_F(LocalWallpapersTest, DesktopBaseArtworkIsDrawnIntoPicturesTheServiceLists) {
    const char* svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">"
        "<rect width=\"1920\" height=\"1080\" fill=\"#204080\"/><circle cx=\"960\" cy=\"540\" r=\"300\" "
        "fill=\"#e0a030\"/>"
        "</svg>";
    // The part of the path below a theme's folder that marks a desktop wallpaper. The login
    // background and the logo lie elsewhere and are not found.
    const std::string images = "/wallpaper/contents/images/1920x1080.svg";
    writeFile(at("desktop-base/emerald-theme") + images, svg);
    writeFile(at("desktop-base/joy-inksplat-theme") + images, svg);
    writeFile(at("desktop-base/broken-theme") + images, "<svg");          // cannot be drawn: left out
    writeFile(at("desktop-base/lines-theme/login/background.svg"), svg);  // not a desktop wallpaper
    writePng(at("desktop-base/debian-logos/logo-64.png"), 64, 64);        // nor is a logo

    const auto found = linux::DesktopBaseArtwork::find(at("desktop-base"));
    std::vector<std::string> names;
    for (const auto& a : found) names.push_back(a.name);
    // find() goes by path and does not try to draw, so the broken theme is still listed. Names
    // come from the folder: "joy-inksplat-theme" loses "-theme", its hyphen becomes a space and
    // its first letter a capital, giving "Joy inksplat".
    EXPECT_EQ(names, (std::vector<std::string>{"Broken", "Emerald", "Joy inksplat"}));

    const std::string folder = at("drawn");
    // Three sources were found and two can be drawn; the broken one lowers the count without
    // stopping the others.
    EXPECT_EQ(linux::DesktopBaseArtwork::draw(at("desktop-base"), folder), 2);
    const auto pictures = desktop::WallpaperFolder::read(folder);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].title, "Emerald");
    EXPECT_EQ(pictures[1].title, "Joy inksplat");
    int width = 0, height = 0;
    ASSERT_TRUE(desktop::PictureFile::readSize(pictures[0].path, width, height));
    // The picture has the drawing's own size, 1920 by 1080.
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_FALSE(fs::exists(folder + "/Broken.png"));
    // A failed drawing leaves no unfinished file behind either, which would otherwise stay in the
    // served folder.
    EXPECT_FALSE(fs::exists(folder + "/Broken.png.part"));

    // Drawn once: an unchanged source keeps its picture.
    const auto drawnAt = fs::last_write_time(pictures[0].path);
    // The count includes pictures that were kept, so it is 2 again; the unchanged write time is
    // what shows that nothing was redrawn.
    EXPECT_EQ(linux::DesktopBaseArtwork::draw(at("desktop-base"), folder), 2);
    EXPECT_EQ(fs::last_write_time(pictures[0].path), drawnAt);
}

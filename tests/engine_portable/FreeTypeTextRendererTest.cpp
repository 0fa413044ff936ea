// The FreeType text renderer on its own: faces come from the folders in the
// order given, a label's font file is found on the resource search path, and
// odd input (no fonts at all, bad UTF-8, odd sizes, huge boxes, font names
// that are not names) still measures and draws without failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/FileUtils.h"
#include "engine/portable/FreeTypeTextRenderer.h"
#include "tests/engine_core/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const char* const kSystemFonts = "/usr/share/fonts";
const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char* const kChinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

int inkPixels(const Image& image) {
    int n = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 128;
    return n;
}

TextStyle text(const std::string& s, const std::string& font = "Arial", float size = 30) {
    TextStyle style;
    style.text = s;
    style.font = font;
    style.fontSize = size;
    return style;
}

}  // namespace

TEST(FreeTypeTextRendererTest, EarlierFoldersWinForCharactersTheFaceLacks) {
    // A package that brings its own Chinese face: it is used ahead of the
    // machine's copy of the same face, and Latin still comes from Arial.
    TempDir package;
    fs::create_directories(fs::path(package.path()) / "cjk");
    fs::copy_file(kChinese, fs::path(package.path()) / "cjk/packaged.ttc");
    FreeTypeTextRenderer renderer({package.path(), kSystemFonts});
    EXPECT_EQ(renderer.fileForCharacter("Arial", U'设'), package.file("cjk/packaged.ttc"));
    EXPECT_EQ(fs::path(renderer.fileForCharacter("Arial", U'A')).filename(), "LiberationSans-Regular.ttf");

    FreeTypeTextRenderer machineOnly({kSystemFonts, package.path()});
    EXPECT_EQ(machineOnly.fileForCharacter("Arial", U'设'), kChinese);
}

TEST(FreeTypeTextRendererTest, AFontFileOnTheSearchPathIsUsedByName) {
    TempDir resources;
    fs::create_directories(fs::path(resources.path()) / "fonts");
    fs::copy_file(kMono, fs::path(resources.path()) / "fonts/weather_words_slim.ttf");
    resources.write("fonts/broken.ttf", "not a font");
    FileUtils::getInstance()->setSearchPaths({resources.path()});
    FreeTypeTextRenderer renderer({kSystemFonts});

    EXPECT_EQ(renderer.resolvedFile("fonts/weather_words_slim.ttf"), resources.file("fonts/weather_words_slim.ttf"));
    // Monospaced: "iiii" is as wide as "MMMM", which no proportional face gives.
    EXPECT_FLOAT_EQ(renderer.lineWidth("iiii", "fonts/weather_words_slim.ttf", 30),
                    renderer.lineWidth("MMMM", "fonts/weather_words_slim.ttf", 30));
    // Missing or not a font: Arial instead.
    for (const char* name : {"fonts/missing.ttf", "fonts/broken.ttf"}) {
        EXPECT_EQ(fs::path(renderer.resolvedFile(name)).filename(), "LiberationSans-Regular.ttf") << name;
    }
    FileUtils::getInstance()->setSearchPaths({});
}

TEST(FreeTypeTextRendererTest, TheDefaultFoldersStartWithTheResourceFonts) {
    FileUtils::getInstance()->setSearchPaths({"/pkg/res", "/data/extra/"});
    const std::vector<std::string> folders = FontCatalog::defaultFolders();
    FileUtils::getInstance()->setSearchPaths({});
    const std::vector<std::string> expected{"/pkg/res/fonts", "/data/extra/fonts", "/system/fonts", "/usr/share/fonts",
                                            "/usr/local/share/fonts"};
    EXPECT_EQ(folders, expected);
}

TEST(FreeTypeTextRendererTest, WithNoFontsAtAllNothingIsDrawnAndNothingFails) {
    TempDir empty;
    FreeTypeTextRenderer renderer({empty.path(), "/no/such/folder"});
    Image raster;
    EXPECT_EQ(renderer.measure(text("Settings")), Size(0, 0));
    EXPECT_FALSE(renderer.rasterize(text("Settings"), raster));
    // Nothing to measure with: the text is kept whole.
    EXPECT_EQ(renderer.cutWithEllipsis("Settings", "Arial", 30, 10), "Settings");
    TextStyle boxed = text("Settings");
    boxed.dimensions = {200, 40};
    EXPECT_EQ(renderer.measure(boxed), Size(200, 40));
}

TEST(FreeTypeTextRendererTest, OddInputStillMeasuresAndDraws) {
    FreeTypeTextRenderer renderer({kSystemFonts});
    struct Case {
        const char* name;
        TextStyle style;
    };
    TextStyle huge = text("wide");
    huge.dimensions = {1e12f, 40};
    const Case cases[] = {
        {"invalid UTF-8", text("ok\xff\xfe tail")},
        {"negative size", text("ok", "Arial", -5)},
        {"NaN size", text("ok", "Arial", std::numeric_limits<float>::quiet_NaN())},
        {"enormous size", text("ok", "Arial", 1e9f)},
        {"huge box", huge},
        {"font name not text", text("ok", "\xff\xfe-Bold")},
        {"font name a dash", text("ok", "-")},
        {"font name a path outside", text("ok", "../../etc/passwd.ttf")},
        {"font name with a newline", text("ok", "Arial\n")},
        {"a character no face has", text("ok \U000F0000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image raster;
        const Size size = renderer.measure(c.style);
        EXPECT_GT(size.height, 0);
        ASSERT_TRUE(renderer.rasterize(c.style, raster));
        EXPECT_LE(raster.width, TextRenderer::kMaxRasterSide);
        EXPECT_LE(raster.height, TextRenderer::kMaxRasterSide);
        EXPECT_GT(inkPixels(raster), 0);
    }
    // Lines with nothing on them are tall but not wide: nothing to draw.
    Image raster;
    EXPECT_EQ(renderer.measure(text("\n\n")).width, 0);
    EXPECT_GT(renderer.measure(text("\n\n")).height, 90);
    EXPECT_FALSE(renderer.rasterize(text("\n\n"), raster));
    EXPECT_FALSE(renderer.rasterize(text(""), raster));
    EXPECT_EQ(renderer.cutWithEllipsis("ok\xff tail", "Arial", 30, 1000), "ok\xEF\xBF\xBD tail");
}

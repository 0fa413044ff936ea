// The text renderer (FreeType + HarfBuzz): fonts found by name or file,
// measuring, ink on screen, cutting with an ellipsis, shadows.
#include <filesystem>
#include <fstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/TextRenderer.h"
#include "engine/core/Utf8.h"
#include "engine/portable/FreeTypeTextRenderer.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using TextRenderTest = RenderFixture;

// Pixels of a raster whose alpha is above half.
int inkPixels(const Image& image) {
    int n = 0;
    for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 128;
    return n;
}

// Ink in a design rectangle of the last frame (black background).
int inkInFrame(const OffscreenRenderer& r, const Rect& rect, Color4B ink) {
    int n = 0;
    for (float y = rect.getMinY() + 0.5f; y < rect.getMaxY(); y += 1) {
        for (float x = rect.getMinX() + 0.5f; x < rect.getMaxX(); x += 1) {
            Color4B c = r.readPixelAt({x, y});
            n += c.r == ink.r && c.g == ink.g && c.b == ink.b;
        }
    }
    return n;
}

FreeTypeTextRenderer& freetype() { return static_cast<FreeTypeTextRenderer&>(TextRenderer::current()); }

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

TEST_F(TextRenderTest, FamilyNamesLoadInstalledFaces) {
    struct Case {
        const char* font;
        const char* file;
    };
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular.ttf"},     {"Arail", "LiberationSans-Regular.ttf"},
        {"Arial-BoldMT", "LiberationSans-Bold.ttf"}, {"Arial-BoldItalicMT", "LiberationSans-BoldItalic.ttf"},
        {"", "LiberationSans-Regular.ttf"},          {"NoSuchFamilyAnywhere", "LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileName(freetype().resolvedFile(c.font)), c.file) << c.font;
    // Characters the face lacks come from the next face that has them.
    EXPECT_EQ(fileName(freetype().fileForCharacter("Arial", U'设')), "wqy-microhei.ttc");
    EXPECT_EQ(fileName(freetype().fileForCharacter("Arial", U'😀')), "NotoColorEmoji.ttf");
}

TEST_F(TextRenderTest, FontFileOnTheSearchPathIsRegisteredAndUsed) {
    // An installed font copied under a resource name, as a package ships one.
    const fs::path dir = fs::path(testing::TempDir()) / "lumo_font_res";
    fs::create_directories(dir / "fonts");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", dir / "fonts/weather_words_slim.ttf",
                  fs::copy_options::overwrite_existing);
    FileUtils::getInstance()->addSearchPath(dir.string(), true);

    EXPECT_EQ(fileName(freetype().resolvedFile("fonts/weather_words_slim.ttf")), "weather_words_slim.ttf");
    // Monospaced: "iiii" is as wide as "MMMM", which no proportional face gives.
    EXPECT_FLOAT_EQ(freetype().lineWidth("iiii", "fonts/weather_words_slim.ttf", 30),
                    freetype().lineWidth("MMMM", "fonts/weather_words_slim.ttf", 30));
    // A missing file falls back to the default family instead of failing.
    EXPECT_EQ(fileName(freetype().resolvedFile("fonts/missing.ttf")), "LiberationSans-Regular.ttf");
    FileUtils::getInstance()->setSearchPaths({});
}

TEST_F(TextRenderTest, MeasureFollowsFontSizeAndBox) {
    TextStyle style;
    style.text = "Settings";
    style.fontSize = 20;
    Size small = freetype().measure(style);
    style.fontSize = 40;
    Size big = freetype().measure(style);
    EXPECT_GT(small.width, 0);
    EXPECT_NEAR(big.width / small.width, 2.0, 0.1);
    EXPECT_NEAR(big.height / small.height, 2.0, 0.1);

    style.dimensions = {300, 200};
    EXPECT_EQ(freetype().measure(style), Size(300, 200));
    // A box width alone wraps: a long text grows in height, not width.
    style.text = "one two three four five six seven eight nine ten eleven twelve";
    style.dimensions = {200, 0};
    Size wrapped = freetype().measure(style);
    EXPECT_EQ(wrapped.width, 200);
    EXPECT_GT(wrapped.height, 3 * big.height);
}

TEST_F(TextRenderTest, ChineseLabelLeavesInkAndHasWidth) {
    Label* label = Label::createWithSystemFont("设置 壁纸", "Arial", 40);
    label->setTextColor({0, 255, 0, 255});
    label->setPosition(960, 540);
    scene->addChild(label);
    Size size = label->getContentSize();
    EXPECT_GT(size.width, 100);  // five wide characters at 40
    Image raster;
    ASSERT_TRUE(freetype().rasterize(label->getStyle(), raster));
    EXPECT_GT(inkPixels(raster), 200);

    draw();
    Rect box(960 - size.width / 2, 540 - size.height / 2, size.width, size.height);
    EXPECT_GT(inkInFrame(*renderer, box, {0, 255, 0, 255}), 200);
}

TEST_F(TextRenderTest, CutTextFitsItsWidthAndEndsWithEllipsis) {
    const std::string text = "A very long application name that cannot fit";
    for (float width : {60.f, 150.f, 300.f}) {
        std::string cut = freetype().cutWithEllipsis(text, "Arial", 28, width);
        ASSERT_GE(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6") << cut;
        EXPECT_LE(freetype().lineWidth(cut, "Arial", 28), width) << cut;
        EXPECT_EQ(text.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0) << "a prefix: " << cut;
    }
    EXPECT_EQ(freetype().cutWithEllipsis("Short", "Arial", 28, 300), "Short");
    // Chinese cuts at character boundaries, never inside a UTF-8 sequence.
    std::string cn = freetype().cutWithEllipsis("系统设置无线网络壁纸", "Arial", 30, 100);
    EXPECT_EQ(utf8::makeValid(cn), cn) << "cut inside a character";
    EXPECT_LE(freetype().lineWidth(cn, "Arial", 30), 100);
    EXPECT_EQ(freetype().cutWithEllipsis(text, "Arial", 28, 1), "");
}

TEST_F(TextRenderTest, AHugeTextIsCutAsItsStartWouldBe) {
    // Only the start of a 20 MB name is laid out; the narrowest glyphs still
    // fill the width before the bounded prefix ends.
    for (char c : {'W', 'i', '.', ' '}) {
        SCOPED_TRACE(std::string(1, c));
        const std::string huge = "App" + std::string(20 * 1024 * 1024, c) + "end";
        const std::string cut = freetype().cutToWidth(huge, "Arial", 28, 8 * 28);
        EXPECT_EQ(cut, freetype().cutWithEllipsis(huge.substr(0, 200), "Arial", 28, 8 * 28));
        EXPECT_LE(freetype().lineWidth(cut, "Arial", 28), 8 * 28);
    }
    Label* label = Label::createWithSystemFont(std::string(20 * 1024 * 1024, 'W'), "Arial", 28);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_GE(label->getContentSize().width, static_cast<float>(TextRenderer::kMaxRasterSide));
    ASSERT_NE(label->getTextTexture(), nullptr);
}

TEST_F(TextRenderTest, ShadowDrawsBelowAndRightOfTheWhiteGlyphs) {
    TextStyle style;
    style.text = "I";
    style.fontSize = 60;
    style.shadow = true;
    style.shadowColor = {0, 0, 0, 255};
    style.shadowOffset = {6, -6};
    Image plain, shadowed;
    TextStyle noShadow = style;
    noShadow.shadow = false;
    ASSERT_TRUE(freetype().rasterize(noShadow, plain));
    ASSERT_TRUE(freetype().rasterize(style, shadowed));
    // Centred rasters: the shadow margin is the same on every side.
    EXPECT_EQ(shadowed.width - plain.width, 12);
    EXPECT_EQ(shadowed.height - plain.height, 12);
    // Opaque white pixels are glyph, opaque black ones shadow: the shadow's
    // centre lies 6 pixels right of and below the glyph's (raster y is down).
    double whiteX = 0, whiteY = 0, darkX = 0, darkY = 0;
    int white = 0, dark = 0;
    for (int y = 0; y < shadowed.height; ++y) {
        for (int x = 0; x < shadowed.width; ++x) {
            const uint8_t* p = &shadowed.rgba[(static_cast<size_t>(y) * shadowed.width + x) * 4];
            if (p[3] < 250) continue;
            if (p[0] == 255) {
                whiteX += x;
                whiteY += y;
                ++white;
            }
            if (p[0] == 0) {
                darkX += x;
                darkY += y;
                ++dark;
            }
        }
    }
    ASSERT_GT(white, 50);
    ASSERT_GT(dark, 20);
    EXPECT_GT(darkX / dark, whiteX / white + 2);
    EXPECT_GT(darkY / dark, whiteY / white + 2);

    style.shadowBlur = 4;
    Image blurred;
    ASSERT_TRUE(freetype().rasterize(style, blurred));
    int partial = 0;
    for (size_t i = 3; i < blurred.rgba.size(); i += 4) partial += blurred.rgba[i] > 10 && blurred.rgba[i] < 200;
    EXPECT_GT(partial, 100);
}

TEST_F(TextRenderTest, InvalidUtf8AndOddSizesDoNotBreakText) {
    TextStyle style;
    style.text = "ok\xff\xfe tail";
    style.fontSize = -5;
    Size size = freetype().measure(style);
    EXPECT_GT(size.width, 0);
    Image raster;
    EXPECT_TRUE(freetype().rasterize(style, raster));
    style.text.clear();
    EXPECT_FALSE(freetype().rasterize(style, raster));
}

TEST_F(TextRenderTest, HugeBoxesAreCutToTheLargestRasterNotDropped) {
    TextStyle style;
    style.text = "wide";
    style.dimensions = {1e12f, 40};
    Image raster;
    ASSERT_TRUE(freetype().rasterize(style, raster));
    EXPECT_EQ(raster.width, TextRenderer::kMaxRasterSide);
    EXPECT_EQ(raster.height, 40);
    EXPECT_GT(inkPixels(raster), 0);
}

TEST_F(TextRenderTest, FontNamesThatAreNotTextStillDraw) {
    for (const char* font : {"\xff\xfe-Bold", "", "-", "x.ttf", "../../etc/passwd.ttf", "Arial\n"}) {
        SCOPED_TRACE(font);
        TextStyle style;
        style.text = "ok";
        style.font = font;
        Image raster;
        EXPECT_GT(freetype().measure(style).width, 0);
        EXPECT_TRUE(freetype().rasterize(style, raster));
        EXPECT_GT(inkPixels(raster), 0);
    }
}

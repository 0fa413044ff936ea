// The FreeType text renderer against the Pango one, on the same strings:
// the same sizes within a pixel or two, the same ellipsis cuts, ink in the
// same places, Chinese and emoji drawn. Side-by-side pictures (Pango above,
// FreeType below) go to portable-text/ in the build folder for a person to
// look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../engine_core/TempDir.h"
#include "ImageFiles.h"
#include "engine/core/FileUtils.h"
#include "engine/portable/FreeTypeTextRenderer.h"
#include "engine/render/PangoTextRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Lays out the same strings with the Pango and FreeType renderers and compares them in rising
// detail: chosen faces, measured sizes, ellipsis cuts, then rasters. Two rasters are never
// compared pixel by pixel; each is reduced to an ink count and a bounding box, which must agree
// within a tolerance. The styles come from one helper, so both sides get identical input. The last
// test leaves Pango out and checks FreeType against itself, for bold weight and shadow placement.
struct Ink {
    int pixels = 0;        // alpha above half
    int coloured = 0;      // visibly not grey (colour emoji)
    // The bounds start inside out, so the first ink pixel replaces all four through min and max. A
    // raster without ink keeps right at -1 and left at 1 << 30, so check the pixel count before
    // trusting the box.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Four bytes per pixel, rows without padding: in an image 10 wide, pixel (3, 2) starts
            // at byte (2 * 10 + 3) * 4 = 92. The cast makes the product size_t before it can
            // overflow an int.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            // Faint antialiased edges are skipped, so small differences in smoothing between the
            // renderers do not move the bounds.
            if (p[3] <= 128) continue;
            ++ink.pixels;
            // Adds 1 when the widest gap between channels exceeds 60: white has a gap of 0, while
            // (250, 200, 40) has 210 and counts.
            ink.coloured += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            // Right and bottom are the last inked column and row themselves, not one past them.
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Both rasters over a dark grey ground, one above the other.
void writeSideBySide(const std::string& name, const Image& a, const Image& b) {
    const fs::path dir = fs::path(LUMO_BINARY_DIR) / "portable-text";
    fs::create_directories(dir);
    // Leaves 4 pixels around and between the pictures. With heights 20 and 22, h is 54: the first
    // covers rows 4 to 23, the second starts at 28 and ends at 49, with 4 rows left below.
    const int w = std::max(a.width, b.width) + 8, h = a.height + b.height + 12;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 48, rgba[i + 3] = 255;
    // Does no clipping: the offsets passed below must keep each image inside w by h.
    auto blit = [&](const Image& img, int ox, int oy) {
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                const uint8_t* s = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
                uint8_t* d = &rgba[(static_cast<size_t>(y + oy) * w + x + ox) * 4];
                // Blends by the source alpha and leaves the ground's own alpha at 255. White at
                // alpha 128 over 48 gives (255 * 128 + 48 * 127) / 255 = 151.
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
            }
        }
    };
    blit(a, 4, 4);
    blit(b, 4, a.height + 8);
    images::writeRgbaPng((dir / (name + ".png")).string(), w, h, rgba);
}

// GoogleTest builds a new fixture for each test, so both renderers start fresh and nothing one
// test loaded carries over to the next.
class TextRendererParityTest : public ::testing::Test {
protected:
    PangoTextRenderer pango;
    FreeTypeTextRenderer freetype;
};

// The box decides the layout: left empty, the text takes its own size; a width with height 0 wraps
// and lets the height grow; both set fix the size.
TextStyle styled(const char* text, const char* font, float size, Size box = {},
                 TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
    TextStyle style;
    style.text = text;
    style.font = font;
    style.fontSize = size;
    style.dimensions = box;
    style.hAlignment = h;
    style.vAlignment = v;
    return style;
}

}  // namespace

// FreeType is checked by file name, which shows weight and slant too; Pango only by family, so its
// bold and italic choice is not covered here. A misspelt name, an empty one and a missing file
// must all end at the default family.
TEST_F(TextRendererParityTest, FontNamesResolveToTheSameFaces) {
    struct Case {
        const char* font;
        const char* file;
    };
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular.ttf"},
        {"Arail", "LiberationSans-Regular.ttf"},
        {"Arial-BoldMT", "LiberationSans-Bold.ttf"},
        {"Arial-BoldItalicMT", "LiberationSans-BoldItalic.ttf"},
        {"", "LiberationSans-Regular.ttf"},
        {"fonts/missing.ttf", "LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs::path(freetype.resolvedFile(c.font)).filename(), c.file) << c.font;
        const FontFace face = pango.loadedFace(c.font);
        EXPECT_EQ(face.family, "Liberation Sans") << c.font;
    }
    EXPECT_EQ(fs::path(freetype.fileForCharacter("Arial", U'设')).filename(), "wqy-microhei.ttc");
    EXPECT_EQ(fs::path(freetype.fileForCharacter("Arial", U'😀')).filename(), "NotoColorEmoji.ttf");
}

TEST_F(TextRendererParityTest, LabelsMeasureTheSameWithinAPixelOrTwo) {
    // The mix matters: the empty third line must still take up height, and the Chinese and emoji
    // cases bring in fallback faces whose metrics can change a line's height.
    const TextStyle cases[] = {
        styled("Settings", "Arial", 30),
        styled("Wi-Fi", "Arial", 12),
        styled("Network details", "Arial-BoldMT", 28),
        styled("系统设置 无线网络", "Arial", 36),
        styled("壁纸 Wallpaper 2025", "Arial-BoldMT", 40),
        styled("Apps 😀🎬", "Arial", 32),
        styled("Line one\nLine two\n\nfour", "Arial", 26),
        styled("A new version is ready to install: it brings a faster home screen and fixes.", "Arial", 28,
               {420, 0}),
        styled("本次更新修复了若干问题，并提升了系统的稳定性和开机速度。", "Arial", 30, {360, 0}),
        styled("Centred in a box", "Arial", 30, {500, 0}, TextHAlignment::CENTER),
        styled("Boxed", "Arial", 30, {300, 120}),
    };
    for (const TextStyle& style : cases) {
        const Size a = pango.measure(style), b = freetype.measure(style);
        EXPECT_NEAR(a.width, b.width, 2) << style.text;
        // A different line break in a wrapped case would change the height by a whole line, far
        // more than 2 pixels, so this also checks where the lines break.
        EXPECT_NEAR(a.height, b.height, 2) << style.text;
    }
}

TEST_F(TextRendererParityTest, EllipsisCutsAreTheSame) {
    struct Case {
        const char* text;
        const char* font;
        float size;
        float width;
    };
    const Case cases[] = {
        {"A very long application name that cannot fit", "Arial", 28, 60},
        {"A very long application name that cannot fit", "Arial", 28, 150},
        {"A very long application name that cannot fit", "Arial", 28, 300},
        {"A very long application name that cannot fit", "Arial-BoldMT", 28, 300},
        {"Short", "Arial", 28, 300},
        {"系统设置无线网络壁纸", "Arial", 30, 100},
        {"腾讯视频 TV版 极速版", "Arial", 26, 160},
        {"Movies 🎬 and more 🎉", "Arial", 30, 180},
        {"Anything", "Arial", 28, 1},
        {"ok\xff\xfe tail that is long", "Arial", 28, 90},
    };
    for (const Case& c : cases) {
        // The cut strings must match exactly, with no tolerance: an advance that is slightly off
        // can move the cut by a character.
        EXPECT_EQ(freetype.cutWithEllipsis(c.text, c.font, c.size, c.width),
                  pango.cutWithEllipsis(c.text, c.font, c.size, c.width))
            << c.text << " at " << c.width;
        // Measures the whole uncut text, so a mismatch here helps to explain a different cut
        // above.
        EXPECT_NEAR(freetype.lineWidth(c.text, c.font, c.size), pango.lineWidth(c.text, c.font, c.size), 1) << c.text;
    }
}

TEST_F(TextRendererParityTest, RastersPutTheSameInkInTheSamePlaces) {
    struct Case {
        const char* name;
        TextStyle style;
        bool colour;   // colour emoji in it
    };
    TextStyle shadowed = styled("Shadow", "Arial-BoldMT", 44);
    shadowed.shadow = true;
    // The y offset points up, so -4 moves the shadow down.
    shadowed.shadowOffset = {4, -4};
    shadowed.shadowBlur = 3;
    const Case cases[] = {
        {"latin", styled("Settings  Wallpaper  About", "Arial", 32), false},
        {"bold", styled("Arial-BoldMT: Live TV", "Arial-BoldMT", 32), false},
        {"chinese", styled("系统设置 无线网络 壁纸", "Arial", 36), false},
        {"emoji", styled("Apps 😀🎬👍", "Arial", 40), true},
        {"wrapped", styled("A new version is ready to install: it brings a faster home screen and fixes.",
                           "Arial", 28, {420, 200}, TextHAlignment::CENTER, TextVAlignment::CENTER),
         false},
        {"chinese-wrapped", styled("本次更新修复了若干问题，并提升了系统的稳定性和开机速度。", "Arial", 30, {360, 0}),
         false},
        {"right", styled("Right\naligned lines", "Arial", 30, {400, 100}, TextHAlignment::RIGHT,
                         TextVAlignment::BOTTOM),
         false},
        {"shadow", shadowed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image a, b;
        ASSERT_TRUE(pango.rasterize(c.style, a));
        ASSERT_TRUE(freetype.rasterize(c.style, b));
        // Written before the comparisons, so the pictures exist even when the checks below fail.
        writeSideBySide(c.name, a, b);
        EXPECT_NEAR(a.width, b.width, 2);
        EXPECT_NEAR(a.height, b.height, 2);
        const Ink pa = inkOf(a), pb = inkOf(b);
        // Without this, two blank rasters would agree on everything that follows.
        ASSERT_GT(pa.pixels, 100);
        // Allows a quarter of Pango's count either way: for 1000 pixels, 750 to 1250 pass.
        EXPECT_NEAR(pb.pixels, pa.pixels, pa.pixels * 0.25);
        EXPECT_NEAR(pb.left, pa.left, 2);
        EXPECT_NEAR(pb.right, pa.right, 3);
        EXPECT_NEAR(pb.top, pa.top, 2);
        EXPECT_NEAR(pb.bottom, pa.bottom, 3);
        if (c.colour) {
            EXPECT_GT(pb.coloured, 200) << "colour emoji drawn";
        }
    }
}

TEST_F(TextRendererParityTest, BoldIsHeavierAndAShadowWidensTheRasterAlike) {
    Image regular, bold;
    ASSERT_TRUE(freetype.rasterize(styled("Live TV", "Arial", 40), regular));
    ASSERT_TRUE(freetype.rasterize(styled("Live TV", "Arial-BoldMT", 40), bold));
    // Both rasters hold the same text at the same size, so the extra ink can only come from the
    // heavier face.
    EXPECT_GT(inkOf(bold).pixels, inkOf(regular).pixels * 1.2);
    // Chinese has no bold face here: it is thickened instead.
    ASSERT_TRUE(freetype.rasterize(styled("设置", "Arial", 40), regular));
    ASSERT_TRUE(freetype.rasterize(styled("设置", "Arial-BoldMT", 40), bold));
    // The bar is lower than for a real bold face: 1000 regular pixels need more than 1100 here,
    // against 1200 above.
    EXPECT_GT(inkOf(bold).pixels, inkOf(regular).pixels * 1.1);

    TextStyle style = styled("I", "Arial", 60);
    style.shadow = true;
    style.shadowOffset = {6, -6};
    Image plain, withShadow;
    TextStyle noShadow = style;
    noShadow.shadow = false;
    ASSERT_TRUE(freetype.rasterize(noShadow, plain));
    ASSERT_TRUE(freetype.rasterize(style, withShadow));
    // The 6 pixel offset is added on both sides, not just where the shadow falls, so the glyph
    // stays centred in the raster: 2 * 6 = 12.
    EXPECT_EQ(withShadow.width - plain.width, 12);
    EXPECT_EQ(withShadow.height - plain.height, 12);
    // The shadow (opaque black) lies right of and below the glyph (white).
    double whiteX = 0, darkX = 0, whiteY = 0, darkY = 0;
    int white = 0, dark = 0;
    for (int y = 0; y < withShadow.height; ++y) {
        for (int x = 0; x < withShadow.width; ++x) {
            const uint8_t* p = &withShadow.rgba[(static_cast<size_t>(y) * withShadow.width + x) * 4];
            // Keeps only nearly opaque pixels, as blended edges are neither clearly glyph nor
            // clearly shadow. Shadow hidden under the glyph counts as white, so the dark centre is
            // that of the visible part.
            if (p[3] < 250) continue;
            if (p[0] == 255) whiteX += x, whiteY += y, ++white;
            if (p[0] == 0) darkX += x, darkY += y, ++dark;
        }
    }
    // These two must stay fatal: they also keep the divisions below from dividing by zero.
    ASSERT_GT(white, 50);
    ASSERT_GT(dark, 20);
    EXPECT_GT(darkX / dark, whiteX / white + 2);
    // Raster rows run downwards, so a larger y means lower. The margin of 2 checks the direction,
    // not the exact offset.
    EXPECT_GT(darkY / dark, whiteY / white + 2);
}

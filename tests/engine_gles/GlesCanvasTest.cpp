// The GLES canvas draws primitives, images, transforms and clips into a
// pbuffer, and the pixels are checked against the colours worked out by hand
// (source-over blending of straight alpha). Then the canvas survives the
// loss of its context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/gles/GlesTextures.h"
#include "engine/headless/EglPbuffer.h"
#include "engine/portable/ImageWriter.h"
#include "engine/portable/PortableServices.h"

using engine::AffineTransform;
using engine::Canvas;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Texture2D;

namespace {

// The pbuffer is this many pixels square, and canvas() gives the viewport a design size of the
// same number. One design unit is therefore one pixel, and probe coordinates name pixels directly.
constexpr int kSide = 64;

// A texture of two halves: opaque red on the left, half-transparent blue on
// the right; the top row is green, so a flipped upload shows.
Texture2D* makeTexture() {
    Image image;
    image.width = image.height = 8;
    image.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Row 0 is the top of the picture. Stretched over the 64 x 64 frame, each texel covers
            // 8 x 8 design units: the green row lands at y 56 to 63, and red meets blue at x = 32.
            uint8_t* p = &image.rgba[static_cast<size_t>(y * 8 + x) * 4];
            if (y == 0) {
                p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 255;
            } else if (x < 4) {
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            } else {
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 128;
            }
        }
    }
    // The reference made by new passes to the caller; the fixture gives it back in TearDown.
    auto* texture = new Texture2D;
    texture->initWithImage(std::move(image));
    return texture;
}

// A design point (origin lower-left, y up) and the colour expected there.
struct Probe {
    int x;
    int y;
    // Only red, green and blue are compared; channelDifference leaves the alpha out.
    Color4B expected;
};

// One drawing and the colours it must leave. The draw function runs between beginFrame and
// endFrame, gets the fixture's texture whether it uses it or not, and must pop each clip it
// pushes. The probes may be left empty when just the canvas's counters matter, as in the
// straddling case further down.
struct Picture {
    const char* name;
    std::function<void(Canvas&, Texture2D*)> draw;
    std::vector<Probe> probes;
};

// The colour drawGles clears to, so a probe that expects it checks that nothing was drawn there.
const Color4B kBlack{0, 0, 0, 255};

const AffineTransform kIdentity = AffineTransform::identity();

// Several tests take the plain image as kPictures[2], so a new entry belongs after it, or those
// indices must change too.
const Picture kPictures[] = {
    {"solid fill",
     [](Canvas& c, Texture2D*) {
         // Covers x 8 to 47 and y 8 to 27. The probes at (8, 8) and (47, 27) are its corner
         // pixels, so an edge that is one pixel short shows.
         c.fillRect(Rect(8, 8, 40, 20), {10, 200, 30, 255}, kIdentity);
     },
     {{20, 15, {10, 200, 30, 255}},
      {8, 8, {10, 200, 30, 255}},
      {47, 27, {10, 200, 30, 255}},
      {4, 4, kBlack},
      {50, 15, kBlack},
      {20, 30, kBlack}}},
    {"translucent fill over another",
     [](Canvas& c, Texture2D*) {
         c.fillRect(Rect(0, 0, 64, 64), {200, 200, 200, 255}, kIdentity);
         c.fillRect(Rect(16, 16, 32, 32), {0, 0, 255, 100}, kIdentity);
     },
     // 200 * 155/255 = 122; 255 * 100/255 + 122 = 222
     {{32, 32, {122, 122, 222, 255}}, {5, 5, {200, 200, 200, 255}}}},
    {"image, right way up",
     [](Canvas& c, Texture2D* t) {
         // The probes keep clear of the colour borders at x = 32 and y = 56, where blending
         // between neighbouring texels could change the result.
         c.drawTexturedRect(t, Rect(0, 0, 64, 64), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
     },
     // The image's top row (green) at the top; blue at half alpha over black.
     {{10, 60, {0, 255, 0, 255}},
      {50, 60, {0, 255, 0, 255}},
      {10, 30, {255, 0, 0, 255}},
      {10, 3, {255, 0, 0, 255}},
      {50, 30, {0, 0, 128, 255}}}},
    {"image tinted and faded",
     [](Canvas& c, Texture2D* t) {
         // An opaque backdrop with red and green in it: the green expected at the probe can come
         // from nowhere else, since the texel there is pure red. That texel is opaque, so the fade
         // is the tint's alpha alone.
         c.fillRect(Rect(0, 0, 64, 64), {255, 255, 0, 255}, kIdentity);
         c.drawTexturedRect(t, Rect(0, 0, 64, 64), Rect(0, 0, 1, 1), {128, 255, 255, 160}, kIdentity);
     },
     // red * tint (128, 0, 0) at 160/255 over yellow: 80 + 95, 0 + 95
     {{10, 30, {175, 95, 0, 255}}}},
    {"transformed",
     [](Canvas& c, Texture2D*) {
         AffineTransform moved = kIdentity;
         moved.tx = 20;
         moved.ty = 5;
         // Moved by (20, 5), the rectangle covers x 20 to 29 and y 5 to 34. The probe at (25, 36)
         // sits just above it, and (15, 20) would be hit if the offset were ignored.
         c.fillRect(Rect(0, 0, 10, 30), {250, 100, 0, 255}, moved);
     },
     {{25, 20, {250, 100, 0, 255}}, {20, 5, {250, 100, 0, 255}}, {15, 20, kBlack}, {25, 2, kBlack}, {25, 36, kBlack}}},
    {"clip, nested clips intersect",
     [](Canvas& c, Texture2D*) {
         c.pushClip(Rect(10, 10, 30, 30));
         c.fillRect(Rect(0, 0, 64, 64), {255, 0, 0, 255}, kIdentity);
         // This clip alone would reach from 30 to 59 both ways, the outer one from 10 to 39;
         // together they leave 30 to 39. The probe at (45, 45) lies in the inner clip alone and
         // must stay black, while (35, 20) lies in the outer alone and keeps its red.
         c.pushClip(Rect(30, 30, 30, 30));
         c.fillRect(Rect(0, 0, 64, 64), {0, 255, 0, 255}, kIdentity);
         c.popClip();
         c.popClip();
         // Lies outside both clips, so it appears only if the two pops have brought back the whole
         // frame.
         c.fillRect(Rect(50, 0, 14, 8), {0, 0, 255, 255}, kIdentity);
     },
     {{20, 20, {255, 0, 0, 255}},
      {35, 35, {0, 255, 0, 255}},
      {35, 20, {255, 0, 0, 255}},
      {5, 5, kBlack},
      {45, 45, kBlack},
      {55, 4, {0, 0, 255, 255}}}},
    {"empty clip draws nothing",
     [](Canvas& c, Texture2D*) {
         // A clip of no width must not be taken for having no clip, which would turn the whole
         // frame red.
         c.pushClip(Rect(10, 10, 0, 30));
         c.fillRect(Rect(0, 0, 64, 64), {255, 0, 0, 255}, kIdentity);
         c.popClip();
     },
     {{32, 32, kBlack}, {10, 20, kBlack}}},
    {"circle",
     [](Canvas& c, Texture2D*) {
         // The probe at (50, 50) is inside the circle's bounding square but about 26 from the
         // centre, beyond the radius of 20, so a filled square would fail there.
         c.fillCircle({32, 32}, 20, {255, 255, 255, 255}, kIdentity);
     },
     {{32, 32, {255, 255, 255, 255}},
      {32, 50, {255, 255, 255, 255}},
      {14, 32, {255, 255, 255, 255}},
      {32, 55, kBlack},
      {5, 5, kBlack},
      {50, 50, kBlack}}},
};

// The largest difference of any channel of any pixel.
int maxDifference(const Image& a, const Image& b) {
    // 256 is more than two bytes can differ by, so images of unequal size fail against whatever
    // limit a test sets.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

// The largest colour difference at a probe.
int channelDifference(const Image& frame, const Probe& probe) {
    // The frame's rows run from the top down, while a probe counts y from the bottom: y = 0 is row
    // 63 of 64.
    const int row = frame.height - 1 - probe.y;
    const uint8_t* p = &frame.rgba[(static_cast<size_t>(row) * frame.width + probe.x) * 4];
    const Color4B& e = probe.expected;
    return std::max({std::abs(p[0] - e.r), std::abs(p[1] - e.g), std::abs(p[2] - e.b)});
}

// Owns the GL context, the canvas and one texture for each test. The context is made current just
// around GL work and released afterwards, so a test that calls the canvas directly has to make it
// current itself.
class GlesCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gl_ = engine::EglPbuffer::create(kSide, kSide, &error);
        // A failure here leaves SetUp at once with texture_ still null. TearDown runs all the
        // same, hence its null checks.
        ASSERT_TRUE(gl_) << error;
        texture_ = makeTexture();
    }
    void TearDown() override {
        if (gl_) gl_->makeCurrent();
        canvas_.reset();  // frees the GPU copy while its context is current
        if (gl_) gl_->release();
        // Comes after the canvas has gone, so the texture has no GPU copy left to free when no
        // context is current.
        if (texture_) texture_->release();
    }

    // Creates the canvas on first use and returns the same one afterwards. That first call ends by
    // releasing the context, so tests call canvas() once before their own makeCurrent; the other
    // way round, the context would be gone when drawing starts.
    engine::GlesCanvas& canvas() {
        if (!canvas_) {
            gl_->makeCurrent();
            canvas_ = std::make_unique<engine::GlesCanvas>();
            canvas_->setFramebufferSize(kSide, kSide);
            canvas_->setViewport({0, 0, kSide, kSide}, {kSide, kSide});
            gl_->release();
        }
        return *canvas_;
    }

    // Draws one picture on black and returns the frame. The pixels are read before the context is
    // released, because reading them needs it current.
    Image drawGles(const Picture& picture) {
        canvas();
        gl_->makeCurrent();
        canvas().beginFrame({0, 0, 0, 255});
        picture.draw(canvas(), texture_);
        canvas().endFrame();
        Image frame = gl_->readPixels();
        gl_->release();
        return frame;
    }

    // Declared before the canvas, so that it is destroyed after it.
    std::unique_ptr<engine::EglPbuffer> gl_;
    std::unique_ptr<engine::GlesCanvas> canvas_;
    Texture2D* texture_ = nullptr;
};

}  // namespace

TEST_F(GlesCanvasTest, DrawsTheExpectedPixels) {
    ASSERT_TRUE(canvas().isValid());
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        Image frame = drawGles(picture);
        ASSERT_EQ(frame.width, kSide);
        for (const Probe& probe : picture.probes) {
            // The limit of 3 leaves room for rounding in the blending.
            EXPECT_LE(channelDifference(frame, probe), 3) << "at " << probe.x << ", " << probe.y;
        }
        // HasFailure looks at the whole test so far: after the first picture that fails, the later
        // ones are saved too. The variable's value is the folder to write to.
        if (::testing::Test::HasFailure() && std::getenv("LUMO_GLES_TEST_SHOTS")) {
            engine::ImageWriter::savePng(
                frame, std::string(std::getenv("LUMO_GLES_TEST_SHOTS")) + "/" + picture.name + ".png");
        }
    }
}

TEST_F(GlesCanvasTest, BatchesUntilTheTextureOrBlendingChanges) {
    canvas();
    gl_->makeCurrent();
    canvas().beginFrame();
    for (int i = 0; i < 10; ++i) canvas().fillRect(Rect(i, i, 5, 5), {255, 0, 0, 255}, kIdentity);
    // Same shape and colour as the opaque fills, but the alpha of 100 needs blending, which ends
    // the first batch.
    for (int i = 0; i < 10; ++i) canvas().fillRect(Rect(i, i, 5, 5), {255, 0, 0, 100}, kIdentity);
    canvas().drawTexturedRect(texture_, Rect(0, 0, 8, 8), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
    canvas().endFrame();
    // Opaque fills, translucent fills, the image: three draws.
    EXPECT_EQ(canvas().drawCallCount(), 3u);
}

TEST_F(GlesCanvasTest, WhatLiesOutsideTheClipIsNeitherUploadedNorDrawn) {
    canvas();
    gl_->makeCurrent();
    canvas().beginFrame();
    canvas().pushClip(Rect(0, 0, 32, 64));
    // Right of the clip, as a scroll view's next page is.
    canvas().drawTexturedRect(texture_, Rect(40, 0, 20, 20), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
    canvas().popClip();
    canvas().endFrame();
    gl_->release();
    // An upload made on the draw call, before the clip is looked at, would count here even though
    // no pixel shows.
    EXPECT_EQ(canvas().uploadCount(), 0u);
    EXPECT_EQ(canvas().drawCallCount(), 0u);
    // Straddling the clip's edge it is drawn.
    drawGles({"straddling", [](Canvas& c, Texture2D* t) {
                  c.pushClip(Rect(0, 0, 32, 64));
                  // Spans x 24 to 43, so 8 of its 20 units are inside the clip.
                  c.drawTexturedRect(t, Rect(24, 0, 20, 20), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
                  c.popClip();
              }});
    EXPECT_EQ(canvas().uploadCount(), 1u);
    EXPECT_EQ(canvas().drawCallCount(), 1u);
}

TEST_F(GlesCanvasTest, TexturesPreparedAheadUploadBeforeTheFrameThatShowsThem) {
    engine::Director* director = engine::Director::getInstance();
    // Queues the texture with the Director; drawFrame below has to take it from there, which the
    // empty list afterwards confirms.
    director->prepareTexture(texture_);
    canvas();
    gl_->makeCurrent();
    canvas().drawFrame(*director);  // no scene: only the upload
    gl_->release();
    EXPECT_EQ(canvas().uploadCount(), 1u);
    EXPECT_TRUE(director->takeTexturesToPrepare().empty());
    drawGles(kPictures[2]);  // the image: already there
    EXPECT_EQ(canvas().uploadCount(), 1u);
    // The Director is a single shared instance, so it is destroyed here to keep its state out of
    // the next test.
    engine::Director::destroyInstance();
}

TEST_F(GlesCanvasTest, ANewContextGetsEveryTextureAgain) {
    const Picture& image = kPictures[2];
    Image before = drawGles(image);
    EXPECT_EQ(canvas().uploadCount(), 1u);

    // The host's context goes, and a new one comes.
    gl_.reset();
    std::string error;
    gl_ = engine::EglPbuffer::create(kSide, kSide, &error);
    ASSERT_TRUE(gl_) << error;
    // The canvas object outlives its context. It must be told before the next drawing, because the
    // GL names it holds belong to the context that has gone.
    canvas().contextLost();
    Image after = drawGles(image);
    // The count runs on across contexts: one upload for each.
    EXPECT_EQ(canvas().uploadCount(), 2u);
    EXPECT_EQ(maxDifference(before, after), 0);
}

TEST_F(GlesCanvasTest, AFileTextureGivesUpItsPixelsAndIsDecodedAgainForANewContext) {
    engine::PortableServices::install();
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lumo-gles-texture-" + std::to_string(::getpid()) + ".png"))
            .string();
    Image source;
    source.width = source.height = 8;
    // Copied before the first drawing, since the texture gives up its pixels once they are
    // uploaded.
    source.rgba = texture_->getPixels();
    ASSERT_TRUE(engine::ImageWriter::savePng(source, file));
    texture_->setKey(file);
    // Knowing a file to decode again is what lets the texture drop its pixels. In the test above
    // it has none and keeps them.
    texture_->setSourceFile(file);

    const Picture& image = kPictures[2];
    Image before = drawGles(image);
    EXPECT_FALSE(texture_->hasPixels()) << "the GPU has them; the CPU copy goes";
    // The context goes, and with it the only copy of the pixels.
    gl_.reset();
    std::string error;
    gl_ = engine::EglPbuffer::create(kSide, kSide, &error);
    ASSERT_TRUE(gl_) << error;
    canvas().contextLost();
    gl_->release();
    Image after = drawGles(image);
    EXPECT_EQ(canvas().uploadCount(), 2u);
    EXPECT_LE(maxDifference(before, after), 1);
    EXPECT_FALSE(texture_->hasPixels());
    // The file has to stay until the second drawing has decoded it.
    std::filesystem::remove(file);
    engine::Director::destroyInstance();
    engine::PortableServices::uninstall();
}

TEST_F(GlesCanvasTest, NewPixelsOfTheSameSizeGoIntoTheSameGlTexture) {
    drawGles(kPictures[2]);
    const auto* first = static_cast<const engine::GlesTexture*>(texture_->getBackendHandle());
    ASSERT_NE(first, nullptr);
    // Kept as a plain number, because the canvas may change or replace the record behind the
    // handle at the next upload.
    const GLuint name = first->name;
    // The same size, all opaque white now: a new revision of the texture.
    Image white;
    white.width = white.height = 8;
    white.rgba.assign(8 * 8 * 4, 255);
    texture_->initWithImage(std::move(white));
    Image frame = drawGles(kPictures[2]);
    // The pixels did go up a second time; the equal name below shows that they went into the
    // existing GL texture.
    EXPECT_EQ(canvas().uploadCount(), 2u);
    EXPECT_EQ(canvas().liveTextureCount(), 1u);
    const auto* second = static_cast<const engine::GlesTexture*>(texture_->getBackendHandle());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, name) << "a new GL texture instead of an update in place";
    // The first pixels had a half-transparent part and the new ones have none, so the flag has to
    // be worked out again even when the GL texture is reused.
    EXPECT_TRUE(second->opaque);
    EXPECT_LE(channelDifference(frame, {50, 30, {255, 255, 255, 255}}), 0);
    // Another size needs another GL texture, and the old one goes.
    Image bigger;
    bigger.width = bigger.height = 16;
    bigger.rgba.assign(16 * 16 * 4, 200);
    texture_->initWithImage(std::move(bigger));
    drawGles(kPictures[2]);
    EXPECT_EQ(canvas().liveTextureCount(), 1u);
}

// The clear waits for the first picture and is left out only where an
// opaque image covers the whole framebuffer; every other first picture still
// lands on the clear colour, whatever the framebuffer held before.
TEST_F(GlesCanvasTest, TheFrameIsClearedUnlessAnOpaqueImageCoversItAll) {
    Image opaque;
    opaque.width = opaque.height = kSide;
    opaque.rgba.resize(static_cast<size_t>(kSide) * kSide * 4);
    for (size_t i = 0; i < opaque.rgba.size(); i += 4) {
        opaque.rgba[i] = 10, opaque.rgba[i + 1] = 20, opaque.rgba[i + 2] = 30, opaque.rgba[i + 3] = 255;
    }
    auto* wallpaper = new Texture2D;
    wallpaper->initWithImage(std::move(opaque));
    // Blue, unlike the wallpaper and the red left in the framebuffer, so the probe tells a missing
    // clear from a wrong picture.
    const Color4B clear{0, 0, 200, 255};
    struct Case {
        const char* name;
        std::function<void(Canvas&, Texture2D*)> draw;
        Probe probe;
    };
    const Case cases[] = {
        {"an opaque image over everything",
         [](Canvas& c, Texture2D* t) {
             c.drawTexturedRect(t, Rect(0, 0, kSide, kSide), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
         },
         {30, 30, {10, 20, 30, 255}}},
        {"an opaque image over part of it",
         [](Canvas& c, Texture2D* t) {
             // Leaves x 40 to 63 uncovered, and the probe at x = 50 looks there.
             c.drawTexturedRect(t, Rect(0, 0, 40, kSide), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
         },
         {50, 30, clear}},
        {"a faded image over everything",
         [](Canvas& c, Texture2D* t) {
             // The texture is opaque but the tint's alpha of 0 hides it. Deciding from the texture
             // alone would skip the clear and leave the old red showing.
             c.drawTexturedRect(t, Rect(0, 0, kSide, kSide), Rect(0, 0, 1, 1), {255, 255, 255, 0}, kIdentity);
         },
         {30, 30, clear}},
        {"a small fill only",
         [](Canvas& c, Texture2D*) {
             c.fillRect(Rect(0, 0, 10, 10), {255, 255, 255, 255}, kIdentity);
         },
         {30, 30, clear}},
        {"nothing at all", [](Canvas&, Texture2D*) {}, {30, 30, clear}},
    };
    canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl_->makeCurrent();
        // What the last frame left: red everywhere.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 0, 0, 1);
        // Stands in for old framebuffer contents. The scissor test is off because it would limit
        // this clear to its rectangle.
        glClear(GL_COLOR_BUFFER_BIT);
        canvas().beginFrame(clear);
        c.draw(canvas(), wallpaper);
        canvas().endFrame();
        Image frame = gl_->readPixels();
        gl_->release();
        EXPECT_LE(channelDifference(frame, c.probe), 1);
    }
    gl_->makeCurrent();
    // Done here and not left to TearDown, because the wallpaper is released within this test and
    // its GPU copy has to go first. TearDown then finds no canvas to free.
    canvas_.reset();  // the wallpaper's GPU copy goes while its context is current
    gl_->release();
    wallpaper->release();
}

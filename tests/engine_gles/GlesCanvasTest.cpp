// The GLES canvas draws what the SDL canvas draws: the same primitives go to
// both, into a pbuffer and into an offscreen SDL target, and the pixels are
// compared. Then the canvas survives the loss of its context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "EglPbuffer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/gles/GlesCanvas.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderServices.h"

using engine::AffineTransform;
using engine::Canvas;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Texture2D;

namespace {

constexpr int kSide = 64;

// A texture of two halves: opaque red on the left, half-transparent blue on
// the right; the top row is green, so a flipped upload shows.
Texture2D* makeTexture() {
    Image image;
    image.width = image.height = 8;
    image.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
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
    auto* texture = new Texture2D;
    texture->initWithImage(std::move(image));
    return texture;
}

struct Picture {
    const char* name;
    std::function<void(Canvas&, Texture2D*)> draw;
};

const AffineTransform kIdentity = AffineTransform::identity();

const Picture kPictures[] = {
    {"solid fill", [](Canvas& c, Texture2D*) { c.fillRect(Rect(8, 8, 40, 20), {10, 200, 30, 255}, kIdentity); }},
    {"translucent fill over another",
     [](Canvas& c, Texture2D*) {
         c.fillRect(Rect(0, 0, 64, 64), {200, 200, 200, 255}, kIdentity);
         c.fillRect(Rect(16, 16, 32, 32), {0, 0, 255, 100}, kIdentity);
     }},
    {"image, right way up",
     [](Canvas& c, Texture2D* t) { c.drawTexturedRect(t, Rect(0, 0, 64, 64), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity); }},
    {"image tinted and faded",
     [](Canvas& c, Texture2D* t) {
         c.fillRect(Rect(0, 0, 64, 64), {255, 255, 0, 255}, kIdentity);
         c.drawTexturedRect(t, Rect(0, 0, 64, 64), Rect(0, 0, 1, 1), {128, 255, 255, 160}, kIdentity);
     }},
    {"transformed",
     [](Canvas& c, Texture2D*) {
         AffineTransform moved = kIdentity;
         moved.tx = 20;
         moved.ty = 5;
         c.fillRect(Rect(0, 0, 10, 30), {250, 100, 0, 255}, moved);
     }},
    {"clip, nested clips intersect",
     [](Canvas& c, Texture2D*) {
         c.pushClip(Rect(10, 10, 30, 30));
         c.fillRect(Rect(0, 0, 64, 64), {255, 0, 0, 255}, kIdentity);
         c.pushClip(Rect(30, 30, 30, 30));
         c.fillRect(Rect(0, 0, 64, 64), {0, 255, 0, 255}, kIdentity);
         c.popClip();
         c.popClip();
         c.fillRect(Rect(50, 0, 14, 8), {0, 0, 255, 255}, kIdentity);
     }},
    {"empty clip draws nothing",
     [](Canvas& c, Texture2D*) {
         c.pushClip(Rect(10, 10, 0, 30));
         c.fillRect(Rect(0, 0, 64, 64), {255, 0, 0, 255}, kIdentity);
         c.popClip();
     }},
    {"circle", [](Canvas& c, Texture2D*) { c.fillCircle({32, 32}, 20, {255, 255, 255, 255}, kIdentity); }},
};

// The largest difference of any channel of any pixel.
int maxDifference(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        if (i % 4 == 3) continue;   // the SDL target's alpha is not the framebuffer's
        worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    }
    return worst;
}

class GlesCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        engine::OffscreenRenderer::Options options;
        options.width = options.height = kSide;
        options.installServices = false;
        sdl_ = engine::OffscreenRenderer::create(options, &error);
        ASSERT_TRUE(sdl_) << error;
        gl_ = EglPbuffer::create(kSide, kSide, &error);
        ASSERT_TRUE(gl_) << error;
        texture_ = makeTexture();
        sdlTexture_ = makeTexture();
    }
    void TearDown() override {
        if (gl_) gl_->makeCurrent();
        canvas_.reset();   // frees the GPU copy while its context is current
        if (gl_) gl_->release();
        if (texture_) texture_->release();
        if (sdlTexture_) sdlTexture_->release();
        sdl_.reset();
    }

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

    Image drawSdl(const Picture& picture) {
        SDL_Renderer* r = sdl_->renderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        sdl_->canvas().setViewport({0, 0, kSide, kSide}, {kSide, kSide});
        picture.draw(sdl_->canvas(), sdlTexture_);
        return sdl_->readPixels();
    }

    std::unique_ptr<engine::OffscreenRenderer> sdl_;
    std::unique_ptr<EglPbuffer> gl_;
    std::unique_ptr<engine::GlesCanvas> canvas_;
    // One texture a canvas: a texture holds one GPU copy at a time.
    Texture2D* texture_ = nullptr;
    Texture2D* sdlTexture_ = nullptr;
};

}  // namespace

TEST_F(GlesCanvasTest, DrawsWhatTheSdlCanvasDraws) {
    ASSERT_TRUE(canvas().isValid());
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        Image sdl = drawSdl(picture);
        Image gles = drawGles(picture);
        EXPECT_LE(maxDifference(sdl, gles), 3);
        if (maxDifference(sdl, gles) > 3 && std::getenv("LUMO_GLES_TEST_SHOTS")) {
            const std::string base = std::string(std::getenv("LUMO_GLES_TEST_SHOTS")) + "/" + picture.name;
            engine::ImageWriter::savePng(sdl, base + " sdl.png");
            engine::ImageWriter::savePng(gles, base + " gles.png");
        }
    }
}

TEST_F(GlesCanvasTest, BatchesUntilTheTextureOrBlendingChanges) {
    canvas();
    gl_->makeCurrent();
    canvas().beginFrame();
    for (int i = 0; i < 10; ++i) canvas().fillRect(Rect(i, i, 5, 5), {255, 0, 0, 255}, kIdentity);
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
    EXPECT_EQ(canvas().uploadCount(), 0u);
    EXPECT_EQ(canvas().drawCallCount(), 0u);
    // Straddling the clip's edge it is drawn.
    drawGles({"straddling", [](Canvas& c, Texture2D* t) {
                  c.pushClip(Rect(0, 0, 32, 64));
                  c.drawTexturedRect(t, Rect(24, 0, 20, 20), Rect(0, 0, 1, 1), {255, 255, 255, 255}, kIdentity);
                  c.popClip();
              }});
    EXPECT_EQ(canvas().uploadCount(), 1u);
    EXPECT_EQ(canvas().drawCallCount(), 1u);
}

TEST_F(GlesCanvasTest, TexturesPreparedAheadUploadBeforeTheFrameThatShowsThem) {
    engine::Director* director = engine::Director::getInstance();
    director->prepareTexture(texture_);
    canvas();
    gl_->makeCurrent();
    canvas().drawFrame(*director);   // no scene: only the upload
    gl_->release();
    EXPECT_EQ(canvas().uploadCount(), 1u);
    EXPECT_TRUE(director->takeTexturesToPrepare().empty());
    drawGles(kPictures[2]);   // the image: already there
    EXPECT_EQ(canvas().uploadCount(), 1u);
    engine::Director::destroyInstance();
}

TEST_F(GlesCanvasTest, ANewContextGetsEveryTextureAgain) {
    const Picture& image = kPictures[2];
    Image before = drawGles(image);
    EXPECT_EQ(canvas().uploadCount(), 1u);

    // The host's context goes, and a new one comes.
    gl_.reset();
    std::string error;
    gl_ = EglPbuffer::create(kSide, kSide, &error);
    ASSERT_TRUE(gl_) << error;
    canvas().contextLost();
    Image after = drawGles(image);
    EXPECT_EQ(canvas().uploadCount(), 2u);
    EXPECT_EQ(maxDifference(before, after), 0);
}

TEST_F(GlesCanvasTest, AFileTextureGivesUpItsPixelsAndIsDecodedAgainForANewContext) {
    engine::RenderServices::install();
    const std::string file =
        (std::filesystem::temp_directory_path() / ("lumo-gles-texture-" + std::to_string(::getpid()) + ".png")).string();
    Image source;
    source.width = source.height = 8;
    source.rgba = texture_->getPixels();
    ASSERT_TRUE(engine::ImageWriter::savePng(source, file));
    texture_->setKey(file);
    texture_->setSourceFile(file);

    const Picture& image = kPictures[2];
    Image before = drawGles(image);
    EXPECT_FALSE(texture_->hasPixels()) << "the GPU has them; the CPU copy goes";
    // The context goes, and with it the only copy of the pixels.
    gl_.reset();
    std::string error;
    gl_ = EglPbuffer::create(kSide, kSide, &error);
    ASSERT_TRUE(gl_) << error;
    canvas().contextLost();
    gl_->release();
    Image after = drawGles(image);
    EXPECT_EQ(canvas().uploadCount(), 2u);
    EXPECT_LE(maxDifference(before, after), 1);
    EXPECT_FALSE(texture_->hasPixels());
    std::filesystem::remove(file);
    engine::Director::destroyInstance();
    engine::RenderServices::uninstall();
}

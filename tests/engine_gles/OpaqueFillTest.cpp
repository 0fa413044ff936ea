// The canvas's fill savings must not change a pixel: opaque drawing without
// blending, the clear skipped only under an opaque full-screen rectangle,
// and nearest sampling only where each pixel shows one texel.
#include <functional>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "tests/support/RenderFixture.h"

using namespace engine;

namespace {

const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

using OpaqueFillTest = RenderFixture;

Texture2D* solidTexture(int w, int h, Color4B c, bool oneClearPixel = false) {
    Texture2D* texture = makeTwoToneTexture(w, h, c, c);
    if (oneClearPixel) {
        Image image;
        image.width = w;
        image.height = h;
        image.rgba = texture->getPixels();
        image.rgba[3] = 0;  // the top-left pixel
        texture->initWithImage(std::move(image));
    }
    return texture;
}

Sprite* fullScreen(Texture2D* texture) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(960, 540);
    return s;
}

}  // namespace

// Each case draws over a frame that was all red: wherever the case leaves
// the frame uncovered, the clear colour must show, never the frame before.
TEST_F(OpaqueFillTest, TheClearIsSkippedOnlyWhereNothingOfItWouldShow) {
    struct Case {
        const char* name;
        std::function<Node*()> make;
        Vec2 probe;
        Color4B expected;
    };
    const Case cases[] = {
        {"an opaque full-screen sprite", [] { return fullScreen(solidTexture(1920, 1080, kBlue)); }, {5, 5}, kBlue},
        {"an opaque sprite over half the frame",
         [] {
             Sprite* s = Sprite::createWithTexture(solidTexture(960, 1080, kBlue));
             s->setPosition(480, 540);
             return s;
         },
         {1500, 500},
         kBlack},
        {"a full-screen image with one clear pixel",
         [] { return fullScreen(solidTexture(1920, 1080, kBlue, true)); },
         {0.5f, 1079.5f},
         kBlack},
        {"an opaque full-screen image at half opacity",
         [] {
             Sprite* s = fullScreen(solidTexture(1920, 1080, kBlue));
             s->setOpacity(128);
             return s;
         },
         {5, 5},
         Color4B(0, 0, 128, 255)},
        {"an opaque full-screen sprite turned a little",
         [] {
             Sprite* s = fullScreen(solidTexture(1920, 1080, kBlue));
             s->setRotation(5);
             return s;
         },
         {2, 2},
         kBlack},
        {"an opaque full-screen colour layer",
         [] {
             return LayerColor::create({10, 200, 30, 255});
         },
         {5, 5},
         Color4B(10, 200, 30, 255)},
        {"nothing at all", [] { return Node::create(); }, {5, 5}, kBlack},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(kRed));
        draw();
        ASSERT_EQ(at(c.probe.x, c.probe.y), kRed) << c.name;
        scene->removeAllChildren();
        scene->addChild(c.make());
        draw();
        EXPECT_EQ(at(c.probe.x, c.probe.y), c.expected) << c.name;
    }
}

// One texture drawn scaled (filtered) and then unscaled on whole pixels in
// the same frame: each drawing keeps its own sampling.
TEST_F(OpaqueFillTest, ScaledAndUnscaledDrawingsOfOneTextureKeepTheirSampling) {
    Texture2D* texture = makeTwoToneTexture(4, 4, kRed, kBlue);
    Sprite* scaled = Sprite::createWithTexture(texture);
    scaled->setAnchorPoint({0, 0});
    scaled->setPosition(100, 100);
    scaled->setScale(25);  // 100 x 100 pixels, red over blue
    Sprite* unscaled = Sprite::createWithTexture(texture);
    unscaled->setAnchorPoint({0, 0});
    unscaled->setPosition(300, 300);
    scene->addChild(scaled);
    scene->addChild(unscaled);
    draw();
    // Where the halves meet, the scaled copy blends them...
    const Color4B seam = at(150, 150.5f);
    EXPECT_GT(seam.r, 0);
    EXPECT_GT(seam.b, 0);
    // ...and the unscaled copy shows each texel as it is.
    EXPECT_EQ(at(300.5f, 300.5f), kBlue);
    EXPECT_EQ(at(300.5f, 302.5f), kRed);
    EXPECT_EQ(at(303.5f, 301.5f), kBlue);
    EXPECT_EQ(at(303.5f, 303.5f), kRed);
}

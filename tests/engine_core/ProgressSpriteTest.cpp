/*
 * Draws progress sprites as bars and as radial sweeps, and compares the recorded vertices with the
 * part of the image that the percentage should uncover. bar() and radial() build a fresh render
 * texture, sprite and progress node on each call and leave them to the autorelease pool, which is
 * drained after each test. Texture coordinates are checked along with positions, because a partly
 * filled sprite must crop its image and not squeeze it. The render texture behind the sprites is
 * tested last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/RenderTexture.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

#include "tests/engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
class ProgressSpriteTest : public ::testing::Test {
protected:
    void TearDown() override {
        AutoreleasePool::current().drain();
        Director::destroyInstance();
    }
    // A progress sprite over a solid 750 x 6 texture, lower-left at the origin.
    ProgressSprite* bar(float percentage, Vec2 midpoint = {0, 0.5f}, Vec2 rate = {1, 0}) {
        RenderTexture* rt = RenderTexture::create(750, 6);
        rt->clear(Color4B(101, 191, 97, 255));
        ProgressSprite* p = ProgressSprite::create(Sprite::createWithTexture(rt->getTexture()));
        p->setType(ProgressSprite::Type::BAR);
        // The midpoint, in fractions of the size, is where filling starts. The rate picks the
        // axis: with 1 the side follows the percentage, with 0 it keeps its full length.
        p->setMidpoint(midpoint);
        p->setBarChangeRate(rate);
        p->setPercentage(percentage);
        p->setAnchorPoint({0, 0});
        return p;
    }
    // Never calls setType(), so these tests also rely on the radial sweep being the default type.
    ProgressSprite* radial(float percentage, float side = 100) {
        RenderTexture* rt = RenderTexture::create(static_cast<int>(side), static_cast<int>(side));
        ProgressSprite* p = ProgressSprite::create(Sprite::createWithTexture(rt->getTexture()));
        p->setPercentage(percentage);
        p->setAnchorPoint({0, 0});
        return p;
    }
    RecordingCanvas canvas;
};
}  // namespace

TEST_F(ProgressSpriteTest, BarAtHalfFromTheLeftDrawsExactlyTheLeftHalf) {
    ProgressSprite* p = bar(50);
    p->draw(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.bounds(), Rect(0, 0, 375, 6));
    for (const Vertex& v : canvas.calls()[0].vertices) {
        EXPECT_FLOAT_EQ(v.texCoord.x, v.position.x / 750);  // the image's left half, not squeezed
        EXPECT_EQ(v.color, Color4B(255, 255, 255, 255));
    }
}

TEST_F(ProgressSpriteTest, BarCoverageFollowsPercentageMidpointAndRate) {
    struct Case {
        float percentage;
        Vec2 midpoint, rate;
        Rect drawn;
    } cases[] = {
        {10, {0, 0.5f}, {1, 0}, Rect(0, 0, 75, 6)},          {100, {0, 0.5f}, {1, 0}, Rect(0, 0, 750, 6)},
        {50, {1, 0.5f}, {1, 0}, Rect(375, 0, 375, 6)},        // fills from the right
        {50, {0.5f, 0.5f}, {1, 0}, Rect(187.5f, 0, 375, 6)},  // from the centre
        {50, {0.5f, 0}, {0, 1}, Rect(0, 0, 750, 3)},          // upwards
        {150, {0, 0.5f}, {1, 0}, Rect(0, 0, 750, 6)},         // clamped
    };
    for (const Case& c : cases) {
        // Without this, bounds() would take in the calls of the earlier cases too.
        canvas.clear();
        bar(c.percentage, c.midpoint, c.rate)->draw(canvas, AffineTransform::identity());
        // Half of 750 is 375. Filled from the right it starts at 375; from the centre it leaves
        // 187.5 free on either side.
        EXPECT_EQ(canvas.bounds(), c.drawn) << c.percentage << "% midpoint " << c.midpoint.x;
    }
}

TEST_F(ProgressSpriteTest, NothingIsDrawnAtZeroOrNaN) {
    // NaN compares false with every number, so a plain range check can let it through; here it has
    // to end up as 0.
    for (float p : {0.0f, -5.0f, std::nanf("")}) {
        canvas.clear();
        ProgressSprite* s = bar(p);
        EXPECT_EQ(s->getPercentage(), 0);
        s->draw(canvas, AffineTransform::identity());
        EXPECT_TRUE(canvas.calls().empty());
    }
    EXPECT_EQ(ProgressSprite::create(nullptr), nullptr);
}

TEST_F(ProgressSpriteTest, RadialSweepsClockwiseFromTwelveOClock) {
    // A quarter from the centre is the top-right quadrant.
    radial(25)->draw(canvas, AffineTransform::identity());
    // The comparison allows a tolerance, as points found from an angle may be off by rounding.
    EXPECT_PRED2(nearRect, canvas.bounds(), Rect(50, 50, 50, 50));
    EXPECT_NEAR(canvas.area(), 2500, 1e-2);

    // Half is the right half; an eighth is the triangle up to the top-right corner.
    struct Case {
        float percentage;
        double area;
        Rect box;
    } cases[] = {{50, 5000, Rect(50, 0, 50, 100)},
                 {12.5f, 1250, Rect(50, 50, 50, 50)},
                 {75, 7500, Rect(0, 0, 100, 100)},
                 {100, 10000, Rect(0, 0, 100, 100)}};
    for (const Case& c : cases) {
        canvas.clear();
        radial(c.percentage)->draw(canvas, AffineTransform::identity());
        // The box alone can't tell all the cases apart: an eighth has the same box as a quarter,
        // and 75 the same as 100. The area can: an eighth is half a quadrant, 50 * 50 / 2 = 1250.
        EXPECT_NEAR(canvas.area(), c.area, 1e-2) << c.percentage;
        EXPECT_PRED2(nearRect, canvas.bounds(), c.box) << c.percentage;
    }
}

TEST_F(ProgressSpriteTest, RadialTextureCoordinatesFollowThePositions) {
    radial(60, 40)->draw(canvas, AffineTransform::identity());
    for (const Vertex& v : canvas.calls()[0].vertices) {
        EXPECT_FLOAT_EQ(v.texCoord.x, v.position.x / 40);
        // Texture y runs down from the image's top while node y runs up, so the top edge at 40
        // maps to 0 and the bottom edge to 1.
        EXPECT_FLOAT_EQ(v.texCoord.y, 1 - v.position.y / 40);
    }
}

TEST_F(ProgressSpriteTest, RenderTextureClearsToItsColourAndBacksSprites) {
    RenderTexture* rt = RenderTexture::create(4, 2);
    ASSERT_NE(rt, nullptr);
    Texture2D* texture = rt->getTexture();
    // Read before clear(), so the later comparison shows that clearing alone raised it.
    uint32_t revision = texture->getRevision();
    rt->clear(Color4B(101, 191, 97, 255));
    EXPECT_GT(texture->getRevision(), revision);  // the renderer must upload again
    ASSERT_EQ(texture->getPixels().size(), 4u * 2 * 4);
    // Steps over whole RGBA pixels: offset 1 is green, offset 3 is alpha.
    for (size_t i = 0; i < texture->getPixels().size(); i += 4) {
        EXPECT_EQ(texture->getPixels()[i + 1], 191);
        EXPECT_EQ(texture->getPixels()[i + 3], 255);
    }
    EXPECT_EQ(rt->getSprite()->getTexture(), texture);
    // The render texture shows itself through a child sprite that uses the same texture.
    EXPECT_EQ(rt->getSprite()->getParent(), rt);
    EXPECT_EQ(rt->getContentSize(), Size(4, 2));
    // A side of zero or less gives null, not an empty texture.
    EXPECT_EQ(RenderTexture::create(0, 6), nullptr);
    EXPECT_EQ(RenderTexture::create(6, -1), nullptr);
}

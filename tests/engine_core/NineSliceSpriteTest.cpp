/*
 * Draws stretched nine-slice sprites onto a recording canvas and checks the vertices: where the
 * slice lines fall and which part of the image they carry. All sprites share one 30 x 60 texture.
 * make() puts the sprite's lower-left corner at the origin, so drawn positions equal node
 * positions, and grid() reduces the first draw call to its distinct slice lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Director.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Texture2D.h"

#include "tests/engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
class NineSliceSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture = new Texture2D();
        texture->initWithColor(30, 60, Color4B(255, 255, 255, 255));
    }
    void TearDown() override {
        // Gives up the reference that came with new, then drains the pool so the test's sprites go
        // before the director does.
        texture->release();
        AutoreleasePool::current().drain();
        Director::destroyInstance();
    }
    // The distinct x and y positions of the drawn vertices, in node space
    // (the sprite sits with its lower-left corner at the origin).
    static std::pair<std::set<float>, std::set<float>> grid(const RecordingCanvas& canvas) {
        std::set<float> xs, ys;
        for (const Vertex& v : canvas.calls().at(0).vertices) {
            xs.insert(v.position.x);
            ys.insert(v.position.y);
        }
        return {xs, ys};
    }
    NineSliceSprite* make(const Rect& caps, Size size) {
        NineSliceSprite* s = NineSliceSprite::createWithTexture(texture, caps);
        s->setAnchorPoint({0, 0});
        s->setContentSize(size);
        return s;
    }
    Texture2D* texture = nullptr;
    RecordingCanvas canvas;
};
}  // namespace

TEST_F(NineSliceSpriteTest, CornersKeepTheirSizeWhenStretched) {
    // Borders: left 10, right 5, top 20, bottom 15 (image is 30 x 60).
    NineSliceSprite* s = make(Rect(10, 20, 15, 25), {300, 200});
    s->draw(canvas, AffineTransform::identity());
    auto [xs, ys] = grid(canvas);
    // The right border is 30 - 10 - 15 = 5 wide, so its line falls at 300 - 5 = 295.
    EXPECT_EQ(xs, (std::set<float>{0, 10, 295, 300}));
    // Cap insets count y from the image's top but node y grows upwards: the bottom border, 60 - 20
    // - 25 = 15, comes first, and the top one starts at 200 - 20 = 180.
    EXPECT_EQ(ys, (std::set<float>{0, 15, 180, 200}));
    // Nine cells of two triangles with three vertices each.
    EXPECT_EQ(canvas.calls()[0].vertices.size(), 54u);
    EXPECT_DOUBLE_EQ(canvas.area(), 300.0 * 200.0);
}

TEST_F(NineSliceSpriteTest, TextureCoordinatesMatchTheSlices) {
    NineSliceSprite* s = make(Rect(10, 20, 15, 25), {300, 200});
    s->draw(canvas, AffineTransform::identity());
    for (const Vertex& v : canvas.calls()[0].vertices) {
        if (v.position.x == 10) {
            EXPECT_FLOAT_EQ(v.texCoord.x, 10.0f / 30);
        }
        if (v.position.x == 295) {
            EXPECT_FLOAT_EQ(v.texCoord.x, 25.0f / 30);
        }
        // The node's top row (y 180..200) is the image's top 20 rows.
        if (v.position.y == 200) {
            EXPECT_FLOAT_EQ(v.texCoord.y, 0);
        }
        if (v.position.y == 180) {
            EXPECT_FLOAT_EQ(v.texCoord.y, 20.0f / 60);
        }
        if (v.position.y == 15) {
            EXPECT_FLOAT_EQ(v.texCoord.y, 45.0f / 60);
        }
        if (v.position.y == 0) {
            EXPECT_FLOAT_EQ(v.texCoord.y, 1);
        }
    }
}

TEST_F(NineSliceSpriteTest, DefaultInsetsAreTheMiddleThirdAndBadInsetsAreClamped) {
    NineSliceSprite* s = make(Rect(), {90, 90});
    EXPECT_EQ(s->getCapInsets(), Rect(10, 20, 10, 20));
    s->setCapInsets(Rect(-5, 50, 100, 100));
    // x is raised to 0 and the width cut to 30; y 50 stays and leaves 60 - 50 = 10 rows.
    EXPECT_EQ(s->getCapInsets(), Rect(0, 50, 30, 10));
}

TEST_F(NineSliceSpriteTest, SizeBelowTheCornersShrinksThemInsteadOfOverlapping) {
    NineSliceSprite* s = make(Rect(10, 20, 10, 20), {10, 60});  // borders 10 + 10 across
    s->draw(canvas, AffineTransform::identity());
    auto [xs, ys] = grid(canvas);
    // Borders of 10 + 10 are halved to fit 10, so they meet at x 5 and the middle column has no
    // width.
    EXPECT_EQ(xs, (std::set<float>{0, 5, 10}));
    EXPECT_DOUBLE_EQ(canvas.area(), 600.0);
}

TEST_F(NineSliceSpriteTest, IsPlacedByItsCentreLikeASprite) {
    NineSliceSprite* s = NineSliceSprite::createWithTexture(texture);
    s->setContentSize({1260, 96});
    s->setPosition(960, 800);
    s->visit(canvas, AffineTransform::identity());
    // 960 - 1260 / 2 = 330 and 800 - 96 / 2 = 752.
    EXPECT_EQ(canvas.bounds(), Rect(330, 752, 1260, 96));
    EXPECT_STREQ(s->getTypeName(), "NineSliceSprite");
    EXPECT_EQ(NineSliceSprite::create("no-such-image.png"), nullptr);
}

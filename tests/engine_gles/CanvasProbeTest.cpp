#include <cmath>
#include <cstdio>
// Screenshot probes: where the canvas puts a node's pixels, and in which colour.
#include <vector>

#include "engine/core/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/Ref.h"
#include "engine/core/ScrollView.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/portable/ImageWriter.h"
#include "tests/support/RenderFixture.h"

using namespace engine;

namespace {

const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

using CanvasProbeTest = RenderFixture;

}  // namespace

TEST_F(CanvasProbeTest, ColouredLayerFillsExactlyItsRectangle) {
    const Color4B green{20, 200, 40, 255};
    LayerColor* layer = LayerColor::create(green, 200, 100);
    layer->setPosition(300, 400);
    scene->addChild(layer);
    draw();
    // Inside, one pixel in from each edge, and one pixel outside each edge.
    for (Vec2 p : {Vec2(300.5f, 400.5f), Vec2(499.5f, 499.5f), Vec2(300.5f, 499.5f), Vec2(499.5f, 400.5f)}) {
        EXPECT_EQ(at(p.x, p.y), green) << p.x << "," << p.y;
    }
    for (Vec2 p : {Vec2(299.5f, 450), Vec2(500.5f, 450), Vec2(400, 399.5f), Vec2(400, 500.5f)}) {
        EXPECT_EQ(at(p.x, p.y), kBlack) << p.x << "," << p.y;
    }
}

TEST_F(CanvasProbeTest, TranslucentLayerBlendsWithStraightAlpha) {
    scene->addChild(LayerColor::create({255, 255, 255, 255}, 100, 100));
    scene->addChild(LayerColor::create({0, 0, 255, 128}, 100, 100));
    draw();
    Color4B c = at(50, 50);
    EXPECT_NEAR(c.r, 127, 2);
    EXPECT_NEAR(c.g, 127, 2);
    EXPECT_EQ(c.b, 255);
}

TEST_F(CanvasProbeTest, TintedWhiteSpriteShowsExactlyTheTint) {
    auto* white = new Texture2D();
    white->initWithColor(64, 64, {255, 255, 255, 255});
    Sprite* sprite = Sprite::createWithTexture(white);
    white->release();
    sprite->setColor({101, 191, 97});
    sprite->setPosition(960, 540);
    scene->addChild(sprite);
    draw();
    EXPECT_EQ(at(960, 540), Color4B(101, 191, 97, 255));
    EXPECT_EQ(at(940, 560), Color4B(101, 191, 97, 255));
}

struct PlacementCase {
    const char* name;
    Vec2 anchor;
    Vec2 position;
    float scale;
    float rotation;
    std::vector<std::pair<Vec2, Color4B>> probes;
};

TEST_F(CanvasProbeTest, ScaleAnchorAndRotationPlaceTheSprite) {
    // A 100 x 50 sprite, red on top and blue below.
    const std::vector<PlacementCase> cases = {
        {"lower-left anchor, scale 2: [100,300] x [100,200]",
         {0, 0},
         {100, 100},
         2,
         0,
         {{{110, 190}, kRed}, {{290, 110}, kBlue}, {{310, 150}, kBlack}, {{150, 210}, kBlack}}},
        {"centre anchor, no change: [450,550] x [475,525]",
         {0.5f, 0.5f},
         {500, 500},
         1,
         0,
         {{{455, 520}, kRed}, {{545, 480}, kBlue}, {{500, 530}, kBlack}, {{445, 500}, kBlack}}},
        {"centre anchor, 90 degrees clockwise: [475,525] x [450,550], top to the right",
         {0.5f, 0.5f},
         {500, 500},
         1,
         90,
         {{{520, 540}, kRed}, {{480, 460}, kBlue}, {{540, 505}, kBlack}, {{500, 555}, kBlack}}},
        {"upper-right anchor: [700,800] x [750,800]",
         {1, 1},
         {800, 800},
         1,
         0,
         {{{705, 795}, kRed}, {{795, 755}, kBlue}, {{805, 790}, kBlack}, {{750, 745}, kBlack}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(makeTwoToneTexture(100, 50, kRed, kBlue));
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
        draw();
        for (const auto& [point, colour] : c.probes) {
            EXPECT_EQ(at(point.x, point.y), colour) << point.x << "," << point.y;
        }
    }
}

TEST_F(CanvasProbeTest, ChangedPixelsUploadAgainAndFreedTexturesLeaveTheGpu) {
    auto* texture = new Texture2D();
    texture->initWithColor(8, 8, kRed);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    draw();
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(renderer->canvas().liveTextureCount(), 1u);

    auto& pixels = texture->editPixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0;
        pixels[i + 2] = 255;
    }
    draw();
    EXPECT_EQ(at(100, 100), kBlue);
    EXPECT_EQ(renderer->canvas().liveTextureCount(), 1u);

    sprite->removeFromParent();
    AutoreleasePool::current().drain();  // the sprite goes
    texture->release();                  // the last reference: its GPU copy goes with it
    EXPECT_EQ(renderer->canvas().liveTextureCount(), 0u);
}

TEST_F(CanvasProbeTest, FileTextureGivesUpItsCopyOnceUploadedAndIsDecodedAgainWhenTheGpuLosesIt) {
    // A real PNG: red left half, blue right half.
    Image image;
    image.width = 16;
    image.height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color4B c = x < 8 ? kRed : kBlue;
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    const std::string path = ::testing::TempDir() + "canvas_probe_halves.png";
    ASSERT_TRUE(ImageWriter::savePng(image, path));
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(10);
    sprite->setPosition(400, 400);
    scene->addChild(sprite);
    Texture2D* texture = sprite->getTexture();
    EXPECT_TRUE(texture->hasPixels());

    draw();
    EXPECT_EQ(at(350, 400), kRed);
    EXPECT_EQ(at(450, 400), kBlue);
    EXPECT_FALSE(texture->hasPixels()) << "the GPU has them: no second copy";
    EXPECT_EQ(texture->getContentSize(), Size(16, 8));

    // The GPU copies go (a lost context): the next frame decodes the file again.
    renderer->canvas().releaseTextures();
    draw();
    EXPECT_EQ(at(350, 400), kRed);
    EXPECT_EQ(at(450, 400), kBlue);

    // A generated texture has no file to come back from: it keeps its pixels.
    auto* solid = new Texture2D();
    solid->initWithColor(8, 8, kRed);
    Sprite* plain = Sprite::createWithTexture(solid);
    plain->setPosition(100, 100);
    scene->addChild(plain);
    draw();
    EXPECT_TRUE(solid->hasPixels());
    solid->release();
    std::remove(path.c_str());
}

TEST_F(CanvasProbeTest, WhatLiesWhollyOutsideTheFrameIsNeitherDrawnNorUploaded) {
    auto* texture = new Texture2D();
    texture->initWithColor(8, 8, kRed);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(1920 + 100, 540);  // the next page of a scroll view
    scene->addChild(sprite);
    draw();
    EXPECT_EQ(renderer->canvas().liveTextureCount(), 0u);

    sprite->setPosition(1920 - 2, 540);  // a sliver in the frame
    draw();
    EXPECT_EQ(renderer->canvas().liveTextureCount(), 1u);
    EXPECT_EQ(renderer->readPixel(1919, 540), kRed);
    texture->release();
}

namespace {
// A node that draws a solid circle as a polygon, through the canvas.
class PolygonDot : public Node {
public:
    Vec2 centre;
    void draw(Canvas& canvas, const AffineTransform& toWorld) override {
        canvas.fillCircle(centre, 9, Color4B(255, 255, 255, 255), toWorld, Canvas::segmentsFor(9));
    }
    // It draws outside its (empty) content rectangle.
    Rect getDrawnRect() const override { return Rect(centre.x - 9, centre.y - 9, 18, 18); }
};
}  // namespace

TEST_F(CanvasProbeTest, APreparedDotCoversExactlyThePixelsOfItsPolygon) {
    // On the unit grid, half-way across (the page dots' row), and between.
    // (Half-way both ways puts pixel centres exactly on the rim's vertices,
    // where the rasteriser's tie rule decides; the picture may differ there.)
    const Vec2 offsets[] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.25f, 0.75f}};
    for (const Vec2 offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y);
        scene->removeAllChildren();
        ShapeNode* shape = ShapeNode::create();
        shape->drawDot(Vec2(300, 400) + offset, 9, Color4F(1, 1, 1, 1));
        scene->addChild(shape);
        auto* polygon = new PolygonDot();
        polygon->centre = Vec2(600, 400) + offset;
        polygon->autorelease();
        scene->addChild(polygon);
        draw();
        const Image frame = renderer->readPixels();
        int covered = 0;
        for (int y = 1080 - 415; y < 1080 - 385; ++y) {
            for (int x = 285; x < 315; ++x) {
                const size_t a = (static_cast<size_t>(y) * 1920 + static_cast<size_t>(x)) * 4;
                const size_t b = a + 300 * 4;
                ASSERT_EQ(frame.rgba[a], frame.rgba[b]) << x << "," << y;
                covered += frame.rgba[a] == 255;
            }
        }
        EXPECT_NEAR(covered, M_PI * 81, 2 * M_PI * 9);
    }
}

TEST_F(CanvasProbeTest, IdleDirectorAsksForNoFrameOnceEveryActionHasEnded) {
    LayerColor* layer = LayerColor::create(kRed, 10, 10);
    scene->addChild(layer);
    layer->runAction(MoveBy::create(0.5f, {100, 0}));
    Director* director = Director::getInstance();
    director->tick(1 / 60.f);
    draw();
    EXPECT_TRUE(director->needsRedraw());
    EXPECT_EQ(director->secondsUntilNextWork(), 0);
    director->advance(1.0);
    draw();
    EXPECT_FALSE(director->needsRedraw());
    EXPECT_LT(director->secondsUntilNextWork(), 0);
    EXPECT_EQ(at(105, 5), kRed);
}

TEST_F(CanvasProbeTest, ScrollViewClipsItsContainerToTheView) {
    // A 400 x 300 view at (100, 100) onto a 1000 x 1000 red container.
    ScrollView* view = ScrollView::create({400, 300}, LayerColor::create(kRed, 1000, 1000));
    view->setPosition(100, 100);
    view->setContentOffset({-50, -50});
    scene->addChild(view);
    draw();
    EXPECT_EQ(at(100.5f, 100.5f), kRed);
    EXPECT_EQ(at(499.5f, 399.5f), kRed);
    EXPECT_EQ(at(500.5f, 200), kBlack);  // the container goes on, the view does not
    EXPECT_EQ(at(300, 400.5f), kBlack);
    EXPECT_EQ(at(99.5f, 200), kBlack);
    EXPECT_EQ(at(300, 99.5f), kBlack);
}

TEST_F(CanvasProbeTest, ClipsNestAsIntersections) {
    ScrollView* outer = ScrollView::create({400, 400});
    outer->setPosition(100, 100);
    ScrollView* inner = ScrollView::create({400, 400}, LayerColor::create(kBlue, 400, 400));
    inner->setPosition(200, 200);  // in the outer container: half outside the outer view
    outer->addChild(inner);
    scene->addChild(outer);
    draw();
    EXPECT_EQ(at(450, 450), kBlue);
    EXPECT_EQ(at(499.5f, 499.5f), kBlue);
    EXPECT_EQ(at(550, 450), kBlack);  // inside the inner view, outside the outer
    EXPECT_EQ(at(250, 250), kBlack);  // inside the outer view, outside the inner
}

TEST_F(CanvasProbeTest, BarProgressAtHalfFillsHalfItsWidth) {
    auto* white = new Texture2D();
    white->initWithColor(200, 40, {255, 255, 255, 255});
    Sprite* image = Sprite::createWithTexture(white);
    white->release();
    ProgressSprite* bar = ProgressSprite::create(image);
    bar->setType(ProgressSprite::Type::BAR);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setPosition(500, 500);  // centred: [400, 600] x [480, 520]
    scene->addChild(bar);
    draw();
    const Color4B white4{255, 255, 255, 255};
    EXPECT_EQ(at(400.5f, 500), white4);
    EXPECT_EQ(at(499.5f, 519.5f), white4);
    EXPECT_EQ(at(500.5f, 500), kBlack);
    EXPECT_EQ(at(599.5f, 500), kBlack);
    EXPECT_EQ(at(450, 520.5f), kBlack);
}

// A texture the Director was asked to prepare is on the GPU after the next
// frame, before anything draws it; its first drawing uploads nothing more.
TEST_F(CanvasProbeTest, PreparedTexturesUploadWithTheNextFrame) {
    Texture2D* texture = makeTwoToneTexture(8, 8, kRed, kBlue);
    Director::getInstance()->prepareTexture(texture);
    Director::getInstance()->prepareTexture(makeTwoToneTexture(8, 8, kRed, kBlue));  // released unused
    EXPECT_TRUE(Director::getInstance()->needsRedraw());
    draw();
    EXPECT_EQ(renderer->canvas().uploadCount(), 2u);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    draw();
    EXPECT_EQ(renderer->canvas().uploadCount(), 2u);
    EXPECT_EQ(at(100, 98), kBlue);
}

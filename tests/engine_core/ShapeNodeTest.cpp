#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Texture2D.h"

#include "tests/engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
class ShapeNodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }
    RecordingCanvas canvas;
};

// Vertices [first, first + count) of a draw call, as a call of their own:
// a shape node draws all its shapes in one call.
RecordingCanvas::DrawCall part(const RecordingCanvas::DrawCall& call, size_t first, size_t count) {
    RecordingCanvas::DrawCall piece = call;
    piece.vertices.assign(call.vertices.begin() + static_cast<std::ptrdiff_t>(first),
                          call.vertices.begin() + static_cast<std::ptrdiff_t>(first + count));
    return piece;
}
}  // namespace

TEST_F(ShapeNodeTest, SolidRectCoversExactlyItsCornersInWhateverOrder) {
    ShapeNode* shape = ShapeNode::create();
    shape->setPosition(10, 20);
    shape->drawSolidRect({1560, 766}, {360, 764}, Color4F(1, 1, 1, 0.2f));
    shape->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.bounds(), Rect(370, 784, 1200, 2));
    EXPECT_DOUBLE_EQ(canvas.area(), 2400.0);
    EXPECT_EQ(canvas.calls()[0].vertices[0].color, Color4B(255, 255, 255, 51));
    EXPECT_EQ(canvas.calls()[0].texture, nullptr);
}

TEST_F(ShapeNodeTest, OutlineIsAFrameOfTheLineWidthInsideTheRect) {
    ShapeNode* shape = ShapeNode::create();
    shape->drawRect({585, 537}, {1335, 543}, Color4F(0, 0, 0, 0.35f));
    shape->setLineWidth(2);
    shape->drawRect({0, 0}, {10, 10}, Color4F(1, 0, 0, 1));
    shape->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 1u);
    const auto& call = canvas.calls()[0];
    ASSERT_EQ(call.vertices.size(), 2u * 4 * 6);  // four sides of two triangles each
    const auto first = part(call, 0, 24);
    EXPECT_EQ(RecordingCanvas::bounds(first), Rect(585, 537, 750, 6));
    // Frame area: perimeter strips of width 1 without double-counted corners.
    EXPECT_NEAR(RecordingCanvas::area(first), 750 * 6 - 748 * 4, 1e-3);
    EXPECT_EQ(call.vertices[0].color, Color4B(0, 0, 0, 89));
    // Line width 2 applies to the later outline only.
    EXPECT_NEAR(RecordingCanvas::area(part(call, 24, 24)), 100 - 36, 1e-3);
}

TEST_F(ShapeNodeTest, DotsAreQuadsOfOnePreparedCircleDrawnInOneCall) {
    ShapeNode* dots = ShapeNode::create();
    for (int i = 0; i < 3; ++i) dots->drawDot({100.0f + 27 * i, 229}, 9, Color4F(1, 1, 1, i == 0 ? 1 : 0.5f));
    dots->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 1u);
    const auto& call = canvas.calls()[0];
    ASSERT_NE(call.texture, nullptr);
    ASSERT_EQ(call.vertices.size(), 3u * 6);  // a quad a dot
    const Rect box = RecordingCanvas::bounds(part(call, 6, 6));
    EXPECT_EQ(box, Rect(127 - 10, 229 - 10, 20, 20));
    EXPECT_EQ(call.vertices[6].color.a, 128);

    // The picture is the disc: its opaque texels cover the circle's area,
    // within a unit of its rim, and nothing outside the radius.
    const Texture2D* picture = call.texture;
    ASSERT_EQ(picture->getPixelsWide(), 20);
    int opaque = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (picture->getPixels()[(static_cast<size_t>(y) * 20 + static_cast<size_t>(x)) * 4 + 3] == 0) continue;
            ++opaque;
            EXPECT_LE(std::hypot(x + 0.5 - 10, y + 0.5 - 10), 9.0) << x << "," << y;
        }
    }
    EXPECT_NEAR(opaque, M_PI * 81, 2 * M_PI * 9);

    // A dot between units gets a picture of its own, drawn in a call of its own.
    dots->drawDot({200.5f, 229}, 9, Color4F(1, 1, 1, 1));
    canvas.clear();
    dots->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 2u);

    dots->setOpacity(128);  // the prepared quads follow the tint
    canvas.clear();
    dots->visit(canvas, AffineTransform::identity());
    EXPECT_EQ(canvas.calls()[0].vertices[0].color.a, 128);

    dots->clear();
    canvas.clear();
    dots->visit(canvas, AffineTransform::identity());
    EXPECT_TRUE(canvas.calls().empty());
}

TEST_F(ShapeNodeTest, NodeOpacityAndColourTintTheShapes) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    ShapeNode* shape = ShapeNode::create();
    shape->setColor({255, 0, 255});
    parent->addChild(shape);
    shape->drawSolidRect({0, 0}, {1, 1}, Color4F(1, 1, 1, 1));
    parent->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].vertices[0].color, Color4B(255, 0, 255, 128));
    AutoreleasePool::current().drain();
}

TEST_F(ShapeNodeTest, CircleWithTooFewSegmentsIsStillATriangleFan) {
    for (int segments : {-1, 0, 2}) {
        SCOPED_TRACE(segments);
        canvas.clear();
        canvas.fillCircle({0, 0}, 10, Color4B(255, 255, 255, 255), AffineTransform::identity(), segments);
        ASSERT_EQ(canvas.calls().size(), 1u);
        EXPECT_EQ(canvas.calls()[0].vertices.size(), 9u);  // three triangles
    }
}

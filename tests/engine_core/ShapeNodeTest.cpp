#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/ShapeNode.h"

#include "engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
class ShapeNodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }
    RecordingCanvas canvas;
};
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
    ASSERT_EQ(canvas.calls().size(), 8u);   // four sides each
    RecordingCanvas first;
    for (size_t i = 0; i < 4; ++i) {
        first.drawTriangles(nullptr, canvas.calls()[i].vertices, AffineTransform::identity());
    }
    EXPECT_EQ(first.bounds(), Rect(585, 537, 750, 6));
    // Frame area: perimeter strips of width 1 without double-counted corners.
    EXPECT_NEAR(first.area(), 750 * 6 - 748 * 4, 1e-3);
    EXPECT_EQ(canvas.calls()[0].vertices[0].color, Color4B(0, 0, 0, 89));
    double second = 0;
    for (size_t i = 4; i < 8; ++i) second += RecordingCanvas::area(canvas.calls()[i]);
    EXPECT_NEAR(second, 100 - 36, 1e-3);   // line width 2 applies to the later outline only
}

TEST_F(ShapeNodeTest, DotsAreCirclesAndClearErasesEverything) {
    ShapeNode* dots = ShapeNode::create();
    for (int i = 0; i < 3; ++i) dots->drawDot({100.0f + 27 * i, 229}, 9, Color4F(1, 1, 1, i == 0 ? 1 : 0.5f));
    dots->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 3u);
    Rect box = RecordingCanvas::bounds(canvas.calls()[1]);
    EXPECT_NEAR(box.getMidX(), 127, 1e-3);
    EXPECT_NEAR(box.getMidY(), 229, 1e-3);
    EXPECT_NEAR(box.size.width, 18, 1e-3);
    EXPECT_NEAR(RecordingCanvas::area(canvas.calls()[1]), M_PI * 81, 81 * 0.01);   // 64-gon
    EXPECT_EQ(canvas.calls()[1].vertices[0].color.a, 128);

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
        canvas.fillCircle({0, 0}, 10, Color4B(255, 255, 255, 255), AffineTransform::identity(),
                          segments);
        ASSERT_EQ(canvas.calls().size(), 1u);
        EXPECT_EQ(canvas.calls()[0].vertices.size(), 9u);   // three triangles
    }
}

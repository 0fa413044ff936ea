#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/ShapeNode.h"

using namespace engine;

// The draw walk skips subtrees that lie wholly outside the frame or the clip
// in force, and sees them again as soon as anything under them moves back in.
namespace {
class DrawCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::destroyInstance(); }

    size_t drawCalls() {
        RecordingCanvas canvas;
        Director::getInstance()->drawScene(canvas);
        return canvas.calls().size();
    }

    static LayerColor* box(float x, float y) {
        LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
        layer->setPosition(x, y);
        return layer;
    }

    Scene* scene = nullptr;
};
}  // namespace

TEST_F(DrawCullingTest, OnlyRowsInsideTheScrollViewAreDrawnWhereverItScrolls) {
    // 100 rows of 100 in a view 300 high: three rows show (a fourth touches
    // an edge), and the same after scrolling to the far end.
    ScrollView* view = ScrollView::create({100, 300});
    view->setPosition(0, 100);
    view->getContainer()->setContentSize({100, 10000});
    for (int i = 0; i < 100; ++i) view->addChild(box(0, 100.f * i));
    scene->addChild(view);
    EXPECT_LE(drawCalls(), 4u);
    EXPECT_GE(drawCalls(), 3u);

    view->setContentOffset({0, -9700});
    EXPECT_LE(drawCalls(), 4u);
    EXPECT_GE(drawCalls(), 3u);
}

TEST_F(DrawCullingTest, ASubtreeOffScreenComesBackWhenADeepChildMovesIn) {
    // Plain nodes (no size of their own) between the scene and the box.
    Node* outer = Node::create();
    Node* inner = Node::create();
    LayerColor* layer = box(3000, 3000);
    inner->addChild(layer);
    outer->addChild(inner);
    scene->addChild(outer);
    EXPECT_EQ(drawCalls(), 0u);

    layer->setPosition(100, 100);
    EXPECT_EQ(drawCalls(), 1u);

    inner->setPosition(-500, 0);  // the middle node moves it out again
    EXPECT_EQ(drawCalls(), 0u);
    inner->setScale(10);  // ... and a scale brings part of it back
    EXPECT_EQ(drawCalls(), 1u);
    inner->setScale(1);

    layer->setContentSize({1000, 100});  // grows into the frame
    EXPECT_EQ(drawCalls(), 1u);
    layer->setVisible(false);
    EXPECT_EQ(drawCalls(), 0u);
    layer->setVisible(true);  // a hidden child that shows again counts again
    EXPECT_EQ(drawCalls(), 1u);
    layer->removeFromParent();
    EXPECT_EQ(drawCalls(), 0u);
    inner->addChild(box(600, 0));
    EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(DrawCullingTest, ShapesCountWhereTheyLieNotAtTheNodesOrigin) {
    // A shape node has no size: its shapes decide, also ones added later.
    ShapeNode* shapes = ShapeNode::create();
    shapes->setPosition(-2000, 0);
    scene->addChild(shapes);
    EXPECT_EQ(drawCalls(), 0u);
    shapes->drawDot({2500, 500}, 10, Color4F(1, 1, 1, 1));
    EXPECT_EQ(drawCalls(), 1u);
    shapes->clear();
    shapes->drawSolidRect({0, 0}, {10, 10}, Color4F(1, 1, 1, 1));  // off screen
    EXPECT_EQ(drawCalls(), 0u);
}

TEST_F(DrawCullingTest, ANestedClipNarrowsWhatIsDrawnAndIsUndoneAfterIt) {
    // A row outside the inner view but inside the outer one stays hidden;
    // a sibling after the views draws wherever the frame shows it.
    ScrollView* outer = ScrollView::create({1000, 1000});
    ScrollView* inner = ScrollView::create({100, 100});
    inner->addChild(box(0, 0));
    inner->addChild(box(0, 500));
    outer->addChild(inner);
    scene->addChild(outer);
    scene->addChild(box(1500, 500));
    EXPECT_EQ(drawCalls(), 2u);
}

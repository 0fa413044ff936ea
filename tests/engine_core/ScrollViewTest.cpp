/*
 * Exercises a scroll view as a fixed window over a taller container node that holds the rows. The
 * content offset is simply the container's position: at y 0 the lower edges of view and container
 * meet, at -230 the upper edges do. Dragging stays between these two, while setContentOffset() may
 * go beyond them. The view sits in a running scene, as drawing and animation are driven through
 * the director.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "tests/engine_core/GeometryPrinters.h"
#include "tests/engine_core/TouchGestures.h"

using namespace engine;

namespace {
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A Wi-Fi-list-like viewport: 1200 x 575 at (360, 155), seven rows of 115.
        view = ScrollView::create({1200, 575});
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setPosition(360, 155);
        // Seven rows of 115 make 805 and the view shows five of them, 575, which leaves 230 to
        // scroll.
        view->getContainer()->setContentSize({1200, 805});
        scene->addChild(view);
    }
    void TearDown() override { Director::destroyInstance(); }

    void drag(Vec2 from, Vec2 to) { gestures::drag(from, to); }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
};
}  // namespace

TEST_F(ScrollViewTest, ClipsItsContainerToTheViewRectangle) {
    view->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 1200, 115));
    RecordingCanvas canvas;
    Director::getInstance()->drawScene(canvas);
    ASSERT_EQ(canvas.pushedClips().size(), 1u);
    EXPECT_EQ(canvas.pushedClips()[0], Rect(360, 155, 1200, 575));
    EXPECT_EQ(canvas.clipDepth(), 0u);  // popped again
    ASSERT_EQ(canvas.calls().size(), 1u);
    ASSERT_EQ(canvas.calls()[0].clips.size(), 1u);  // the row was drawn under the clip
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndMoveWithTheOffset) {
    Node* row = Node::create();
    row->setPosition(0, 25);
    view->addChild(row, 0, 6);
    // addChild() on the view hands the row on to the container, with its z-order and tag.
    EXPECT_EQ(row->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getChildByTag(6), row);

    view->setContentOffset({0, 575 - 805});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -230));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -230));
    // The positions add up: the view at 155, the offset of -230 and the row at 25.
    EXPECT_EQ(row->convertToWorldSpace({0, 0}), Vec2(360, 155 - 230 + 25));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -230));

    view->setContentOffset({0, 100});  // not clamped: a short list may sit anywhere
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 100));
}

TEST_F(ScrollViewTest, AnimatedOffsetRunsOnTheContainerAndEndsExactly) {
    Director* director = Director::getInstance();
    view->setContentOffset({0, -115}, true);
    // An animated call moves nothing yet; it only starts an action, which the director's ticks
    // carry forward.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContainer()->getNumberOfRunningActions(), 1u);
    director->tick(1 / 60.f);
    EXPECT_GT(view->getContentOffset().y, -115);
    EXPECT_LT(view->getContentOffset().y, 0);
    // One frame has already passed, so this brings the total to 0.15 seconds, by when the
    // animation must be over.
    director->advance(0.15 - 1 / 60.0);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -115));
    EXPECT_EQ(view->getContainer()->getNumberOfRunningActions(), 0u);

    // A jump cancels a running animation.
    view->setContentOffset({0, -230}, true);
    director->tick(1 / 60.f);
    view->setContentOffset({0, 0});
    // Long enough for a surviving animation to pull the offset away from 0 again.
    director->advance(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAlongItsDirectionWithinItsExtent) {
    view->setContentOffset({0, -230});
    drag({500, 300}, {540, 400});  // vertical only: the x part is dropped
    // The drag goes up by 100, so the offset becomes -230 + 100 = -130.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -130));
    drag({500, 300}, {500, 900});  // past the start: stops at the top
    // -130 + 600 would be 470, so the offset stops at 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    drag({500, 700}, {500, 100});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -230));
    // x 100 lies left of the view, which begins at 360.
    drag({100, 300}, {100, 500});  // began outside the view: not ours
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -230));
}

TEST_F(ScrollViewTest, TouchSwitchTurnsDraggingOffAndOn) {
    view->setTouchEnabled(false);
    drag({500, 300}, {500, 400});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setTouchEnabled(true);
    view->setContentOffset({0, -230});
    drag({500, 300}, {500, 400});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -130));
}

TEST_F(ScrollViewTest, TouchSurvivesRemovalWithCleanupAndReadding) {
    // Keeps the view alive while it has no parent. Once the scene holds it again, this reference
    // can go.
    view->retain();
    view->removeFromParent();
    scene->addChild(view);
    view->release();
    view->setContentOffset({0, -230});
    // No second setTouchEnabled() call: dragging has to work again just from being back in the
    // scene.
    drag({500, 300}, {500, 350});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -180));
}

TEST_F(ScrollViewTest, RemovingChildrenEmptiesTheContainerAndKeepsItUsable) {
    Node* container = view->getContainer();
    Node* row = Node::create();
    view->addChild(row, 0, 7);
    view->addChild(Node::create());
    view->removeChild(row);
    EXPECT_EQ(container->getChildrenCount(), 1u);
    // Clears the rows only. The container is itself a child of the view, but it must stay, as
    // later addChild() calls put their nodes into it.
    view->removeAllChildren();
    Director::getInstance()->tick(1 / 60.f);  // frees whatever nothing kept
    ASSERT_EQ(view->getContainer(), container);
    EXPECT_EQ(container->getParent(), view);
    EXPECT_EQ(container->getChildrenCount(), 0u);
    view->addChild(Node::create());  // refilling the list after clearing it
    EXPECT_EQ(container->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, RemovingTheContainerItselfLeavesNoDanglingReference) {
    // Given the container, removeChild() takes out the container itself instead of looking for it
    // among the rows.
    view->removeChild(view->getContainer());
    Director::getInstance()->tick(1 / 60.f);
    EXPECT_EQ(view->getContainer(), nullptr);
    // From here on there is no container: an animated offset, a drag and a visit all have to cope
    // with that, and the offset reads as zero.
    view->setContentOffset({0, -100}, true);
    drag({900, 400}, {900, 300});
    RecordingCanvas canvas;
    scene->visit(canvas, AffineTransform::identity());
    EXPECT_EQ(view->getContentOffset(), Vec2());
}

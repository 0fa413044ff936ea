/*
 * Runs actions on a node in a live scene and checks where and on which frame they end. Time passes
 * only when a test steps the director, by single frames with tick or by a span of seconds with
 * advance, so the results can be stated as exact frame numbers. The fixture builds the director,
 * scene and node for each test and tears the director down afterwards. The tests go from end
 * values and the order of steps, through reversing and repeating, to actions stopped, removed or
 * restarted while a frame is running, and to durations and frame times that are no valid numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/CardinalSplineBy.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Scene.h"
#include "tests/engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
// One frame at 60 per second, so 0.1 s is six frames and 0.05 s is three.
constexpr float kFrame = 1 / 60.f;

class ActionsTest : public ::testing::Test {
protected:
    // The node is held by the scene it is added to, so the tests can use the plain pointers below
    // without a retain of their own.
    void SetUp() override {
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // The director is a singleton. Destroying it gives the next test a new one whose frame count
    // starts again at 0, which the frame numbers in the callback test rely on.
    void TearDown() override { Director::destroyInstance(); }
    // Ticks frame by frame; answers the frame number (from 1) on which `done` first holds.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested after each tick, never before the first, so the smallest answer
        // is 1. If it does not hold within the limit, by default 600 frames or ten seconds, the
        // answer is -1.
        for (int frame = 1; frame <= limit; ++frame) {
            director->tick(kFrame);
            if (done()) return frame;
        }
        return -1;
    }
    Director* director = nullptr;
    Scene* scene = nullptr;
    Node* node = nullptr;
};
}  // namespace

TEST_F(ActionsTest, ScalePopEndsExactlyOnEachStepsValue) {
    node->runAction(Sequence::create({ScaleTo::create(0.1f, 1.54f), ScaleTo::create(0.1f, 1.4f)}));
    director->advance(0.1);
    // Compared with EXPECT_EQ, without tolerance: the last frame of a step must land on the target
    // itself, not on a sum of small increments that comes close to it.
    EXPECT_EQ(node->getScale(), 1.54f);
    director->advance(0.1);
    EXPECT_EQ(node->getScaleX(), 1.4f);
    EXPECT_EQ(node->getScaleY(), 1.4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EndValuesAreExactForEveryIntervalKind) {
    // A start away from zero matters: adding the difference to the start can round to something
    // other than the target.
    node->setPosition(3, 4);
    node->runAction(Spawn::create({MoveTo::create(0.3f, {100.1f, -7.3f}), FadeTo::create(0.25f, 51),
                                   RotateBy::create(0.2f, 33.3f), ScaleTo::create(0.15f, 0.7f, 1.3f)}));
    // This is the longest of the four durations. The shorter actions end earlier and must hold
    // their final values until then.
    director->advance(0.3);
    EXPECT_EQ(node->getPosition(), Vec2(100.1f, -7.3f));
    EXPECT_EQ(node->getOpacity(), 51);
    EXPECT_EQ(node->getRotation(), 33.3f);
    EXPECT_EQ(node->getScaleX(), 0.7f);
    EXPECT_EQ(node->getScaleY(), 1.3f);
}

TEST_F(ActionsTest, CallbacksRunOnTheFrameTheirStepEndsInOrder) {
    std::vector<std::pair<std::string, unsigned>> log;
    auto mark = [&](const std::string& what) {
        return CallFunc::create([&log, what, this](Node* n) {
            EXPECT_EQ(n, node);
            // The count goes up only after the frame's actions have run, so the frame being run is
            // one more than it says.
            log.emplace_back(what, director->getFrameCount() + 1);  // the frame being run
        });
    };
    node->runAction(
        Sequence::create({MoveTo::create(0.1f, {10, 0}), mark("a"), mark("b"), DelayTime::create(0.05f), mark("c")}));
    director->advance(0.5);
    // The move ends on frame 6, and both callbacks take no time, so they share it. The delay
    // brings the total to 0.15 s, which is frame 9.
    EXPECT_EQ(log, (std::vector<std::pair<std::string, unsigned>>{{"a", 6}, {"b", 6}, {"c", 9}}));
}

TEST_F(ActionsTest, CallbackWithABoundArgumentSeesTheNodeAndTheArgument) {
    std::vector<std::pair<Node*, int>> seen;
    auto callback = [&](Node* n, int extra) { seen.emplace_back(n, extra); };
    // The action captures callback by reference, so that local has to outlive the run.
    node->runAction(
        Sequence::create({DelayTime::create(0.2f), CallFunc::create([&callback](Node* n) { callback(n, -1); })}));
    EXPECT_EQ(framesUntil([&] { return !seen.empty(); }), 12);
    EXPECT_EQ(seen, (std::vector<std::pair<Node*, int>>{{node, -1}}));
}

TEST_F(ActionsTest, CardinalSplineEndsOnItsLastPointAndItsReverseWhereItStarted) {
    node->setPosition(500, 300);
    // The points are offsets from where the node stands, so the run ends at (500 - 410.3, 300 -
    // 60.1). Four points make three equal spans, which puts points[1] at a third of the way.
    std::vector<Vec2> points{{0, 0}, {-120.5f, 80.25f}, {-300.75f, 40.5f}, {-410.3f, -60.1f}};
    auto* spline = CardinalSplineBy::create(0.35f, points, 0.2f);
    spline->retain();  // kept past its run for reverse()
    node->runAction(spline);
    director->advance(0.35);
    EXPECT_EQ(node->getPosition(), Vec2(500 - 410.3f, 300 - 60.1f));
    node->runAction(spline->reverse());
    director->advance(0.35);
    // Positions are wrapped in rectangles of no size to use nearRect's tolerance, because going
    // back by offsets may leave a small rounding error.
    EXPECT_PRED2(nearRect, Rect(node->getPosition(), Size()), Rect(500, 300, 0, 0));
    // The curve passes through the inner control points.
    EXPECT_PRED2(nearRect, Rect(spline->pointAt(1.0f / 3), Size()), Rect(points[1], Size()));
    spline->release();
}

TEST_F(ActionsTest, SplineKeepsMovesMadeByOthersMeanwhile) {
    node->runAction(CardinalSplineBy::create(0.2f, {{0, 0}, {100, 0}}, 0));
    director->tick(kFrame);
    node->setPositionY(node->getPositionY() + 50);  // someone else moves it
    // The spline must add its own movement to the current position rather than write an absolute
    // one; otherwise the 50 added to y would be lost on the next frame.
    director->advance(0.2);
    EXPECT_PRED2(nearRect, Rect(node->getPosition(), Size()), Rect(100, 50, 0, 0));
}

TEST_F(ActionsTest, ReverseOfASequenceRunsBackwardsToTheStart) {
    node->setPosition(10, 10);
    std::vector<Vec2> visited;
    auto* forward = Sequence::create({MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 50}),
                                      CallFunc::create([&](Node* n) { visited.push_back(n->getPosition()); })});
    // The sequence is needed again for reverse() after it has finished, when the action manager no
    // longer holds it.
    forward->retain();
    node->runAction(forward);
    director->advance(0.2);
    EXPECT_EQ(node->getPosition(), Vec2(110, 60));
    node->runAction(forward->reverse());
    forward->release();
    // Reversed: the callback first, then up-move undone, then the right-move.
    director->tick(kFrame);
    // One visit came at the end of the forward run and one at the start of the reversed run, both
    // at (110, 60).
    ASSERT_EQ(visited.size(), 2u);
    EXPECT_EQ(visited[1], Vec2(110, 60));
    // The callback takes no time, so the tick above already used one frame of the reversed
    // up-move; only the rest of its 0.1 s remains.
    director->advance(0.1 - kFrame);
    EXPECT_EQ(node->getPosition(), Vec2(110, 10));
    director->advance(0.1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    // A sequence holding an action without a reverse has none.
    EXPECT_EQ(Sequence::create({ScaleTo::create(1, 2)})->reverse(), nullptr);
}

TEST_F(ActionsTest, RepeatForeverKeepsTimeAcrossRounds) {
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    // Two and a half rounds of 360 degrees make 900. Time left over when a round ends must go into
    // the next one, or the angle would fall behind.
    director->advance(2.5);
    EXPECT_NEAR(node->getRotation(), 900, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    director->tick(kFrame);
    // Stopping leaves the node at the angle it had reached; it neither turns on nor goes back.
    EXPECT_NEAR(node->getRotation(), 900, 1e-2);
}

TEST_F(ActionsTest, SpawnEndsWithItsLongestAction) {
    bool after = false;
    node->runAction(Sequence::create({Spawn::create({MoveTo::create(0.1f, {5, 5}), DelayTime::create(0.3f)}),
                                      CallFunc::create([&] { after = true; })}));
    // The callback waits for the 0.3 s delay, 18 frames, although the move is done after six.
    EXPECT_EQ(framesUntil([&] { return after; }), 18);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST_F(ActionsTest, StoppingAllActionsFromInsideACallback) {
    int later = 0;
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    // The callback stops the very sequence it is running in, along with the endless rotation,
    // while the manager is still going through them.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([](Node* n) { n->stopAllActions(); }),
                                      CallFunc::create([&] { ++later; })}));
    director->advance(0.5);
    EXPECT_EQ(later, 0);  // the rest of the stopped sequence never runs
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, NodeRemovedByItsOwnActionIsFreedSafely) {
    Node* child = Node::create();
    node->addChild(child);
    // Only the parent holds the child, so RemoveSelf gives up that hold in the middle of the
    // child's own sequence. A further step that touches the node and a second, endless action are
    // there to show that the manager copes and keeps nothing running for it.
    child->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([](Node* n) { n->setPosition(1, 1); })}));
    child->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    director->advance(0.2);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsByTag) {
    Action* a = MoveTo::create(1, {1, 1});
    a->setTag(7);
    node->runAction(a);
    node->runAction(FadeTo::create(1, 0));
    EXPECT_EQ(node->getActionByTag(7), a);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Only the tagged move is stopped; the fade, which was given no tag, runs on.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, DurationsThatAreNotPositiveEndOnTheFirstFrame) {
    // A duration computed from bad numbers must not leave an action running
    // (and the screen redrawing) for ever.
    for (float duration : {std::nanf(""), -1.0f, 0.0f}) {
        SCOPED_TRACE(duration);
        node->setPosition(0, 0);
        node->runAction(MoveTo::create(duration, {5, 6}));
        // The limit of three frames makes an action that never ends show up as -1 instead of
        // holding up the test.
        EXPECT_EQ(framesUntil([&] { return node->getNumberOfRunningActions() == 0; }, 3), 1);
        EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    }
}

TEST_F(ActionsTest, FrameStepsThatAreNotTimeAdvanceNothing) {
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.1f, "once");
    node->runAction(MoveTo::create(0.1f, {60, 0}));
    // Each bad step would do its own harm if it were added to the time: NaN would spoil every
    // later sum, a negative step would run time backwards, and positive infinity would finish
    // everything at once.
    for (float bad :
         {std::nanf(""), -5.0f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()}) {
        director->tick(bad);
    }
    EXPECT_FALSE(fired);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // Time then runs as if those frames had not been: both end on frame six.
    EXPECT_EQ(framesUntil([&] { return fired; }), 6);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(ActionsTest, AnActionRestartedWithinAFrameCanBeStoppedAgain) {
    // One callback restarts a kept action (stop, then run it anew); a later
    // callback of the same frame stops it: the new run must stop.
    Action* spin = RotateBy::create(1.0f, 90);
    // The first callback stops the action before running it again; without this reference the stop
    // could free it in between.
    spin->retain();
    node->runAction(spin);
    node->runAction(CallFunc::create([&](Node* n) {
        n->stopAction(spin);
        n->runAction(spin);
    }));
    node->runAction(CallFunc::create([&](Node* n) { n->stopAction(spin); }));
    director->tick(kFrame);
    // Both callbacks have ended too, so 0 means that the restarted run is gone and not just the
    // first one.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const float rotation = node->getRotation();
    // Half a second more shows that no hidden run still turns the node, which the count alone
    // would not prove.
    director->advance(0.5);
    EXPECT_EQ(node->getRotation(), rotation);
    spin->release();
}

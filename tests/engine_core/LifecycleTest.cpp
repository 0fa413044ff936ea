/*
 * Drives a Director by hand to check how nodes, with their actions, timers and listeners, live and
 * end, and when the Director runs tasks, wants a redraw and scales its window. A test in the
 * fixture starts with a new Director already running an empty scene. Time moves only through
 * tick() and advance(), in frames of 1/60 s, so results can be given as exact frame counts. New
 * nodes sit in the autorelease pool until the end of a frame, so what must outlive a tick needs a
 * parent or a retain().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

using namespace engine;

namespace {
// Counts its own destruction; a member timer for Node::schedule.
class Probe : public Node {
public:
    // freed may be null; otherwise it must outlive the node, because the destructor writes through
    // it.
    static Probe* create(int* freed) {
        Probe* p = engine::create<Probe>();
        p->freed_ = freed;
        return p;
    }
    ~Probe() override {
        if (freed_) ++*freed_;
    }
    void tick(float dt) {
        ticks.push_back(dt);
        // Unschedules the timer from inside its own callback, which the scheduler has to survive;
        // a stopAfter of zero lets it run on.
        if (stopAfter && ticks.size() == stopAfter) unschedule(&Probe::tick);
    }
    void once(float) { ++onceCalls; }
    std::vector<float> ticks;
    size_t stopAfter = 0;
    int onceCalls = 0;

private:
    int* freed_ = nullptr;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    // Must bear being called with no Director left, since DirectorTeardownFreesTheWholeTree
    // destroys it in its body.
    void TearDown() override { Director::destroyInstance(); }
    Director* director = nullptr;
    Scene* scene = nullptr;
};
}  // namespace

// ---- memory ----

TEST_F(LifecycleTest, UnkeptNodesAreFreedAtTheEndOfTheFrameKeptOnesLive) {
    int freed = 0;
    Probe* loose = Probe::create(&freed);
    Probe* kept = Probe::create(&freed);
    scene->addChild(kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);  // creator's (pooled) and the parent's
    EXPECT_TRUE(AutoreleasePool::current().contains(loose));
    // Emptying the pool takes loose from one reference to none, and kept from two to one.
    director->tick(1 / 60.f);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The parent held the last reference, so the node is freed inside this call and kept dangles
    // afterwards.
    kept->removeFromParent();
    EXPECT_EQ(freed, 2);
}

TEST_F(LifecycleTest, RemovingWithCleanupStopsActionsTimersAndListenersRecursively) {
    Node* layer = Node::create();
    Probe* inner = Probe::create(nullptr);
    layer->addChild(inner);
    scene->addChild(layer);
    inner->runAction(MoveTo::create(1, {100, 0}));
    inner->schedule(&Probe::tick, 0.1f);
    int heard = 0;
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("e", [&](EventCustom*) { ++heard; }), inner);
    // The advance below empties the pool, which would free inner before its ticks are read; this
    // reference is given back at the end.
    inner->retain();
    layer->removeFromParent();
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(director->getEventDispatcher()->listenerCount(), 0u);
    // Half a second is five timer intervals, so a timer that outlived the removal would have
    // fired.
    director->advance(0.5);
    EXPECT_TRUE(inner->ticks.empty());
    inner->release();
}

TEST_F(LifecycleTest, RemovingWithoutCleanupKeepsActionsForTheNextPlace) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(0.2f, {100, 0}));
    // Holds the node while it has no parent; release() follows once the scene has it again.
    n->retain();
    n->removeFromParentAndCleanup(false);
    scene->addChild(n);
    n->release();
    director->advance(0.2);
    EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

TEST_F(LifecycleTest, DirectorTeardownFreesTheWholeTree) {
    int freed = 0;
    Probe* p = Probe::create(&freed);
    // This action does not end by itself, so a reference kept by the action or by the timer would
    // show as a node that is not freed.
    p->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    p->schedule(&Probe::tick, 0.5f);
    Node* holder = Node::create();
    holder->addChild(p);
    scene->addChild(holder);
    Director::destroyInstance();
    EXPECT_EQ(freed, 1);
}

// ---- enter and exit ----

TEST_F(LifecycleTest, EnterAndExitReachTheWholeSubtreeOnce) {
    // The log order comes from where the base call stands: onEnter() recurses into the children
    // before logging, so the child comes first, while onExit() logs before recursing, so the
    // parent does.
    struct Hooks : Node {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void onEnter() override {
            Node::onEnter();
            log->push_back("enter " + name);
        }
        void onExit() override {
            log->push_back("exit " + name);
            Node::onExit();
        }
    };
    std::vector<std::string> log;
    auto make = [&](const std::string& name) {
        auto* h = engine::create<Hooks>();
        h->log = &log;
        h->name = name;
        return h;
    };
    Hooks* parent = make("parent");
    parent->addChild(make("child"));
    // The child was added to a parent outside the running scene, so neither has entered yet.
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent", "exit parent", "exit child"}));
}

// ---- timers ----

TEST_F(LifecycleTest, MemberTimersFireOnScheduleAndStopFromInside) {
    Probe* p = Probe::create(nullptr);
    scene->addChild(p);
    p->stopAfter = 3;
    p->schedule(&Probe::tick, 0.5f);
    p->scheduleOnce(&Probe::once, 1.5f);
    EXPECT_TRUE(p->isScheduled(&Probe::tick));
    // Ticks are due at 0.5 and 1.0 s. The third, at 1.5 s, falls in the same frame as the one-shot
    // timer and stops the repeating one.
    director->advance(1.0);
    EXPECT_EQ(p->ticks.size(), 2u);
    EXPECT_NEAR(p->ticks[0], 0.5f, 1e-4);
    EXPECT_EQ(p->onceCalls, 0);
    director->advance(0.5);  // exactly 1.5 s: the 90th frame
    EXPECT_EQ(p->onceCalls, 1);
    EXPECT_EQ(p->ticks.size(), 3u);
    director->advance(3);
    EXPECT_EQ(p->ticks.size(), 3u);  // unscheduled itself
    EXPECT_EQ(p->onceCalls, 1);
    EXPECT_FALSE(p->isScheduled(&Probe::tick));
}

TEST_F(LifecycleTest, ReschedulingReplacesTheTimer) {
    Probe* p = Probe::create(nullptr);
    scene->addChild(p);
    int fired = 0;
    p->scheduleOnce([&](float) { fired += 1; }, 0.1f, "toast");
    p->scheduleOnce([&](float) { fired += 10; }, 2.0f, "toast");  // replaces the first
    // Past the first timer's 0.1 s: had it survived under the shared name, fired would be 1 here
    // and 11 at the end.
    director->advance(1.9);
    EXPECT_EQ(fired, 0);
    director->advance(0.1);
    EXPECT_EQ(fired, 10);
}

TEST_F(LifecycleTest, TimerRescheduledFromItsOwnCallbackStartsAfresh) {
    Probe* p = Probe::create(nullptr);
    scene->addChild(p);
    std::vector<unsigned> frames;
    std::function<void(float)> again = [&](float) {
        // The frame count has not yet moved on while timers run, hence the + 1. 0.1 s is six
        // frames, and each new wait starts from zero at the frame that set it: 6, 12, 18.
        frames.push_back(director->getFrameCount() + 1);
        if (frames.size() < 3) p->scheduleOnce(again, 0.1f, "again");
    };
    p->scheduleOnce(again, 0.1f, "again");
    director->advance(1);
    EXPECT_EQ(frames, (std::vector<unsigned>{6, 12, 18}));
}

TEST_F(LifecycleTest, TimerWithANanIntervalFiresEveryFrameAndKeepsTheLoopAwake) {
    Probe* p = Probe::create(nullptr);
    scene->addChild(p);
    int fired = 0;
    p->schedule([&](float) { ++fired; }, std::nanf(""), "nan");
    director->advance(0.05);
    // 0.05 s is three frames, one call in each.
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(director->getScheduler()->secondsUntilNextTimer(), 0);
}

// ---- Director ----

TEST_F(LifecycleTest, AdvanceRunsWholeFrames) {
    director->advance(1.5);
    EXPECT_EQ(director->getFrameCount(), 90u);
    director->advance(0.001);  // part of a frame is a frame
    EXPECT_EQ(director->getFrameCount(), 91u);
    director->advance(0);
    EXPECT_EQ(director->getFrameCount(), 91u);
    // A frame interval that is no time at all is refused: advance would
    // otherwise divide by it.
    for (double bad : {0.0, -1.0, static_cast<double>(std::nanf(""))}) {
        director->setAnimationInterval(bad);
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    }
    // Six frames at 1/60 s, from 91 to 97, show that the refused intervals changed nothing.
    director->advance(0.1);
    EXPECT_EQ(director->getFrameCount(), 97u);
}

TEST_F(LifecycleTest, TasksPostedFromAnotherThreadRunAtTheStartOfTheNextTick) {
    std::vector<int> order;
    // Atomic because the wake-up handler runs on the posting thread. order needs no lock: its
    // tasks run in tick(), on this thread, after the worker has been joined.
    std::atomic<int> woken{0};
    director->setWakeUpHandler([&] { ++woken; });
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) director->postToUiThread([&order, i] { order.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(director->hasPendingUiTasks());
    EXPECT_TRUE(director->needsRedraw());
    bool ranBeforeTimers = false;
    // With an interval of 0 it fires in the next tick and sees whether the 100 tasks had already
    // run by then.
    scene->scheduleOnce([&](float) { ranBeforeTimers = order.size() == 100; }, 0, "check");
    director->tick(1 / 60.f);
    EXPECT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_TRUE(ranBeforeTimers);
    EXPECT_EQ(woken.load(), 100);
    // The handler refers to the local woken, so it has to go before the test returns; the Director
    // lives on until TearDown.
    director->setWakeUpHandler(nullptr);
}

TEST_F(LifecycleTest, NeedsRedrawWhileAnActionRunsAndNotWhenIdleAfterDrawing) {
    CountingCanvas canvas;
    // Drawing is what clears the request for a redraw; the tick after it must not raise it again.
    director->drawScene(canvas);
    EXPECT_FALSE(director->needsRedraw());
    director->tick(1 / 60.f);
    EXPECT_FALSE(director->needsRedraw());  // idle: no frame wanted
    Node* n = Node::create();
    scene->addChild(n);
    EXPECT_TRUE(director->needsRedraw());
    director->drawScene(canvas);
    n->runAction(MoveTo::create(0.1f, {10, 0}));
    // The 0.1 s move lasts six frames: a redraw is wanted before each, and the last draw leaves
    // nothing to do.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(director->needsRedraw());
        director->tick(1 / 60.f);
        director->drawScene(canvas);
    }
    EXPECT_FALSE(director->needsRedraw());
    n->setPosition(10, 0);  // no change: no frame
    EXPECT_FALSE(director->needsRedraw());
    n->setOpacity(10);
    EXPECT_TRUE(director->needsRedraw());
}

TEST_F(LifecycleTest, FixedWidthDesignResolution) {
    // The width stays 1920 and the height follows the frame's shape: 1024x768 gives 1920 * 768 /
    // 1024 = 1440, and 2560x1080 gives 810.
    struct Case {
        Size frame;
        Size win;
    } cases[] = {{{1920, 1080}, {1920, 1080}},
                 {{1280, 720}, {1920, 1080}},
                 {{1024, 768}, {1920, 1440}},
                 {{2560, 1080}, {1920, 810}}};
    for (const Case& c : cases) {
        director->setFrameSize(c.frame);
        EXPECT_EQ(director->getWinSize(), c.win) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(director->getFrameScale(), c.frame.width / 1920);
    }
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    for (Size bad : {Size(0, 100), Size(nan, 100), Size(100, nan), Size(inf, 100), Size(-5, -5)}) {
        director->setFrameSize(bad);  // ignored
        director->setDesignResolutionSize(bad);
    }
    // The last valid frame size from the loop above is still in force.
    EXPECT_EQ(director->getFrameSize(), Size(2560, 1080));
    EXPECT_EQ(director->getDesignResolutionSize(), Size(1920, 1080));
    // A layer takes the window size, 810 high for this frame, not the design height of 1080.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(1920, 810));
}

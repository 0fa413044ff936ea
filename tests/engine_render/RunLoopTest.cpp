// The real-time loop: it draws only when the Director asks, sleeps until the
// next input, timer or wake-up, and steps time without big jumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

using namespace engine;

// Checks the loop's timing rules first as plain calculations, with no window, and then drives a
// real loop one turn at a time. The fixture opens a hidden window, hands a scene to the Director
// and lets each test build its loop with the options it needs. Most checks compare the count of
// frames drawn before and after something happens. In the waits, a negative number stands for no
// limit or nothing due.
TEST(RunLoopPolicyTest, WaitsForTheFirstThingDue) {
    const double slot = 0.01;
    struct Case { const char* name; bool frame; double work, longPress, expected; };
    // The nearest due time wins: 0.3 beats 2. Work due now (0) is raised to the 0.01 interval, and
    // 3e6 seconds, about five weeks, is cut to the longest timed wait.
    const Case cases[] = {
        {"a frame is wanted: only the interval's rest", true, -1, -1, slot},
        {"idle: until an event", false, -1, -1, -1},
        {"a timer in 2 s", false, 2, -1, 2},
        {"a long press before the timer", false, 2, 0.3, 0.3},
        {"work due now still waits for the interval", false, 0, -1, slot},
        {"a timer weeks away: woken within the longest wait", false, 3e6, -1,
         RunLoop::kLongestTimedWaitSeconds},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RunLoop::waitSeconds(c.frame, c.work, c.longPress, slot), c.expected) << c.name;
    }
    // The result must be 0 here: passing the negative rest through would read as an endless wait.
    EXPECT_DOUBLE_EQ(RunLoop::waitSeconds(true, -1, -1, -0.5), 0) << "a late frame does not wait";
}

TEST(RunLoopPolicyTest, TimeStepsAreWallClockButStallsAreClamped) {
    struct Case { const char* name; double elapsed, planned, expected; };
    // The step is capped at the planned sleep plus 0.1, with an endless wait counting as 0: 30 s
    // against a planned 2 gives 2.1, and 500 s against -1 gives 0.1. Negative time becomes 0.
    const Case cases[] = {
        {"a normal frame", 0.016, 0.01, 0.016},
        {"a planned 2 s sleep for a timer", 2.001, 2, 2.001},
        {"a stall beyond the planned sleep", 30, 2, 2.1},
        {"woken by input after an endless wait", 500, -1, 0.1},
        {"a clock that went backwards", -1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RunLoop::frameDt(c.elapsed, c.planned, 0.1), c.expected) << c.name;
    }
}

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is created, since SDL picks its video driver when video
        // starts. It lets the tests run without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        Window::Options options;
        options.hidden = true;
        options.vsync = false;
        window = Window::create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The loop goes first because its draw callback uses both the window and the Director. It
        // may still be null if SetUp failed, which reset accepts.
        loop.reset();
        Director::destroyInstance();
        window.reset();
    }
    void makeLoop(RunLoop::Options options = {}) {
        // The callback reads the window through this when it draws, so the window must outlive the
        // loop.
        loop = std::make_unique<RunLoop>(input, [this] { window->drawFrame(*Director::getInstance()); }, options);
    }

    std::unique_ptr<Window> window;
    RemoteInput input;
    std::unique_ptr<RunLoop> loop;
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(RunLoopTest, StillSceneDrawsOnceThenNoMore) {
    scene->addChild(LayerColor::create({200, 0, 0, 255}, 100, 100));
    makeLoop();
    // The argument limits the wait: 0 does not block, while -1 would sleep until something
    // happens.
    ASSERT_TRUE(loop->runOnce(0));
    EXPECT_EQ(loop->framesDrawn(), 1u);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop->runOnce(0));
    EXPECT_EQ(loop->framesDrawn(), 1u);
}

TEST_F(RunLoopTest, RunningActionDrawsEveryTurnUntilItEnds) {
    LayerColor* layer = LayerColor::create({200, 0, 0, 255}, 100, 100);
    scene->addChild(layer);
    makeLoop();
    loop->runOnce(0);
    layer->runAction(MoveBy::create(0.05f, {10, 0}));
    for (int i = 0; i < 3; ++i) loop->runOnce(0);
    // One frame for the first turn and one for each of the three turns with the action running.
    EXPECT_EQ(loop->framesDrawn(), 4u);
    // Longer than the action's 0.05 s, so it is over however little real time the turns took.
    Director::getInstance()->advance(0.1);   // the action ends
    loop->runOnce(0);                         // its last picture
    // Counted after the extra turn, because the final position still has to be drawn once.
    const unsigned after = loop->framesDrawn();
    loop->runOnce(0);
    loop->runOnce(0);
    EXPECT_EQ(loop->framesDrawn(), after);
}

TEST_F(RunLoopTest, AlwaysRedrawDrawsEveryTurn) {
    RunLoop::Options options;
    options.alwaysRedraw = true;
    makeLoop(options);
    for (int i = 0; i < 4; ++i) loop->runOnce(0);
    EXPECT_EQ(loop->framesDrawn(), 4u);
}

TEST_F(RunLoopTest, KeyInputIsDeliveredAndDrawsAFrame) {
    int presses = 0;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { presses += k == KeyCode::KEY_UP_ARROW; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    makeLoop();
    // Uses up the scene's first frame, so the second one counted below must come from the key.
    loop->runOnce(0);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    // SDL copies the event into its queue, so the local variable need not outlive the call.
    SDL_PushEvent(&e);
    loop->runOnce(-1);   // returns at once: an event is queued
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(loop->framesDrawn(), 2u);
}

TEST_F(RunLoopTest, WorkerResultWakesTheSleepingLoop) {
    makeLoop();
    loop->runOnce(0);
    bool ran = false;
    // Posted from another thread while the loop would otherwise sleep for
    // ever; the wake-up handler ends the wait.
    std::thread worker([&] { Director::getInstance()->postToUiThread([&] { ran = true; }); });
    // The result is posted before the loop starts to wait, so the wake-up has to stay pending; if
    // it were lost, the next call would block.
    worker.join();
    loop->runOnce(-1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(loop->framesDrawn(), 2u);
}

TEST_F(RunLoopTest, QuitFromAnotherThreadEndsRun) {
    makeLoop();
    std::thread other([&] { loop->quit(); });
    other.join();
    // The request was made before run started and must be remembered; otherwise the test would
    // hang rather than fail.
    loop->run();   // returns: quit was asked
    SUCCEED();
}

// The real-time loop: it draws only when the Director asks, sleeps until the
// next input, timer or wake-up, and steps time without big jumps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

using namespace engine;

TEST(RunLoopPolicyTest, WaitsForTheFirstThingDue) {
    const double slot = 0.01;
    struct Case {
        const char* name;
        bool frame;
        double work, longPress, expected;
    };
    const Case cases[] = {
        {"a frame is wanted: only the interval's rest", true, -1, -1, slot},
        {"idle: until an event", false, -1, -1, -1},
        {"a timer in 2 s", false, 2, -1, 2},
        {"a long press before the timer", false, 2, 0.3, 0.3},
        {"work due now still waits for the interval", false, 0, -1, slot},
        {"a timer weeks away: woken within the longest wait", false, 3e6, -1, RunLoop::kLongestTimedWaitSeconds},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RunLoop::waitSeconds(c.frame, c.work, c.longPress, slot), c.expected) << c.name;
    }
    EXPECT_DOUBLE_EQ(RunLoop::waitSeconds(true, -1, -1, -0.5), 0) << "a late frame does not wait";
}

TEST(RunLoopPolicyTest, TimeStepsAreWallClockButStallsAreClamped) {
    struct Case {
        const char* name;
        double elapsed, planned, expected;
    };
    const Case cases[] = {
        {"a normal frame", 0.016, 0.01, 0.016},           {"a planned 2 s sleep for a timer", 2.001, 2, 2.001},
        {"a stall beyond the planned sleep", 30, 2, 2.1}, {"woken by input after an endless wait", 500, -1, 0.1},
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
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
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
        loop.reset();
        Director::destroyInstance();
        window.reset();
    }
    void makeLoop(RunLoop::Options options = {}) {
        loop = std::make_unique<RunLoop>(
            input, [this] { window->drawFrame(*Director::getInstance()); }, options);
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
    // Long enough that no stall of a busy machine between turns ends it.
    layer->runAction(MoveBy::create(30.0f, {10, 0}));
    for (int i = 0; i < 3; ++i) loop->runOnce(0);
    EXPECT_EQ(loop->framesDrawn(), 4u);
    Director::getInstance()->advance(31);  // the action ends
    loop->runOnce(0);                      // its last picture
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
    loop->runOnce(0);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&e);
    loop->runOnce(-1);  // returns at once: an event is queued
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
    worker.join();
    loop->runOnce(-1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(loop->framesDrawn(), 2u);
}

TEST_F(RunLoopTest, QuitFromAnotherThreadEndsRun) {
    makeLoop();
    std::thread other([&] { loop->quit(); });
    other.join();
    loop->run();  // returns: quit was asked
    SUCCEED();
}

// Work, timer deadlines and input posted from other threads at random
// moments, each while the loop sleeps without a time limit or is just going
// to: every one must end the sleep. The threads take turns and each waits
// for its item before the next is posted, so that a lost wake-up is not
// hidden by the next one; a watchdog ends the loop if one is lost.
TEST_F(RunLoopTest, SleepMissesNoWakeUpOrDeadlinePostedFromOtherThreads) {
    std::atomic<int> done{0};
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode, Event*) { ++done; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    makeLoop();
    loop->runOnce(0);
    constexpr int kRounds = 600;
    constexpr int kThreads = 3;
    constexpr auto kLost = std::chrono::seconds(5);  // a wake-up takes micro- to milliseconds
    std::atomic<int> lostAt{-1};
    Scheduler* scheduler = Director::getInstance()->getScheduler();

    auto post = [&](int round, std::mt19937& random) {
        std::uniform_int_distribution<int> pause(0, 300);  // microseconds
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        switch (round % 3) {
        case 0: Director::getInstance()->postToUiThread([&] { ++done; }); break;
        case 1: {
            // A timer the loop has to wake up for by itself, 1 to 4 ms on.
            const float delay = 0.001f * static_cast<float>(1 + pause(random) % 4);
            Director::getInstance()->postToUiThread([&, delay, round] {
                scheduler->schedule([&](float) { ++done; }, &done, "deadline" + std::to_string(round), 0, 0, delay);
            });
            break;
        }
        default: {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_LEFT;
            SDL_PushEvent(&e);
            e.type = SDL_KEYUP;
            SDL_PushEvent(&e);
        }
        }
    };
    std::vector<std::thread> posters;
    for (int p = 0; p < kThreads; ++p) {
        posters.emplace_back([&, p] {
            std::mt19937 random(1234u + static_cast<unsigned>(p));
            for (int round = p; round < kRounds && lostAt < 0; round += kThreads) {
                while (done < round && lostAt < 0) std::this_thread::yield();  // the previous one is handled
                if (lostAt >= 0) break;
                post(round, random);
                const auto start = std::chrono::steady_clock::now();
                while (done <= round && lostAt < 0) {
                    if (std::chrono::steady_clock::now() - start > kLost) {
                        lostAt = round;
                        loop->quit();
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
            }
        });
    }
    while (done < kRounds && lostAt < 0 && loop->runOnce(-1)) {}
    for (auto& t : posters) t.join();
    EXPECT_EQ(lostAt.load(), -1) << "the loop slept through round " << lostAt;
    EXPECT_EQ(done.load(), kRounds);
}

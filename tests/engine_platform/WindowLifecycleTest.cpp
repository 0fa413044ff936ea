// The desktop window going away and coming back: the window events of a
// launched app taking the focus (or of a minimise) reach the application's
// lifecycle hooks through the real-time loop, once a change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/RemoteInput.h"
#include "engine/platform/RunLoop.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {

// Like the launcher: coming back asks for a refresh a tenth of a second later.
class ReturningApplication : public Application {
public:
    explicit ReturningApplication(Node* owner) : owner_(owner) {}
    bool onLaunched() override { return true; }
    void onEnteredBackground() override { ++away; }
    void onEnteringForeground() override {
        ++back;
        owner_->scheduleOnce([this](float) { ++refreshed; }, 0.1f, "refresh");
    }
    int away = 0, back = 0, refreshed = 0;

private:
    Node* owner_;
};

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

class WindowLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        Window::Options options;
        options.hidden = true;
        options.vsync = false;
        window = Window::create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        loop = std::make_unique<RunLoop>(input, [this] { window->drawFrame(*Director::getInstance()); });
    }
    void TearDown() override {
        loop.reset();
        Director::destroyInstance();
        window.reset();
    }

    std::unique_ptr<Window> window;
    RemoteInput input;
    std::unique_ptr<RunLoop> loop;
    Scene* scene = nullptr;
};

}  // namespace

// The loop hands the events to the hooks once each, then sleeps until the
// timer the foreground hook set and runs it.
TEST_F(WindowLifecycleTest, FocusLostAndRegainedReachTheHooksAndTheLoopWakesForTheRefresh) {
    ReturningApplication application(scene);
    loop->runOnce(0);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    loop->runOnce(-1);
    EXPECT_EQ(application.away, 1);
    EXPECT_TRUE(application.isInBackground());
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    loop->runOnce(-1);
    EXPECT_EQ(application.back, 1);
    EXPECT_EQ(application.refreshed, 0);
    for (int turn = 0; turn < 20 && application.refreshed == 0; ++turn) loop->runOnce(-1);
    EXPECT_EQ(application.refreshed, 1);
    EXPECT_EQ(application.away, 1);
    EXPECT_EQ(application.back, 1);
}

// A home screen is up all day: its window must leave the system's own
// screen blanking and DPMS on (SDL holds them off unless told otherwise).
TEST_F(WindowLifecycleTest, TheWindowLeavesTheSystemsScreenSaverOn) { EXPECT_TRUE(SDL_IsScreenSaverEnabled()); }

/*
 * Runs small scripts against a fake stage and compares what the launcher would hear, and at which
 * frame, with exact expectations. A script's text is parsed and run line by line; key lines reach
 * the listeners set up by the fixture, which note each event with the stage's frame count. That
 * count is the clock of these tests: one frame is 1/60 s, so no real time passes. Later tests
 * cover screenshots, the scene dump, background changes and typed text, along with the error texts
 * that name the script line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Data/CustKeyEventData.h"
#include "app/ScriptRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TextInputBox.h"
#include "tests/support/EventCapture.h"

using lumo::Script;
using lumo::ScriptError;
using lumo::ScriptRunner;

namespace {

// Counts frames and steps the Director as the headless session does.
class FakeStage : public lumo::ScriptStage {
public:
    void frame() override {
        // Counted before the tick, so whatever is heard during the tick bears the new number,
        // while an event sent before the first frame bears 0.
        ++frames;
        engine::Director::getInstance()->tick(1.0f / 60);
    }
    bool saveShot(const std::string& path, std::string* error) override {
        // Notes the path even when the shot is set to fail. The error text is written only on
        // failure, and the runner's message is expected to end with it.
        shots.push_back(path);
        if (!shotsWork) *error = "disk full";
        return shotsWork;
    }
    int frames = 0;
    bool shotsWork = true;
    std::vector<std::string> shots;
};

// Records what the launcher would hear of the remote, with the frame it came in.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
            heard.push_back("down " + std::to_string(static_cast<int>(key)) + " @" + std::to_string(stage.frames));
        };
        // Key presses come through the engine's keyboard listener, releases and long presses as
        // named events, so three sources write into the one list and its order is the order of
        // arrival.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        keyUps = std::make_unique<EventCapture>("onAndroidKeyUp", [this](void* data) {
            auto key = static_cast<CustKeyEventData*>(data)->getKeyCode();
            heard.push_back("up " + std::to_string(static_cast<int>(key)) + " @" + std::to_string(stage.frames));
        });
        longPresses = std::make_unique<EventCapture>(
            "keyboardKeyLongPress", [this](void*) { heard.push_back("long @" + std::to_string(stage.frames)); });
    }
    void TearDown() override {
        // The captures go first, while the Director they were set up under still exists.
        keyUps.reset();
        longPresses.reset();
        engine::Director::destroyInstance();
    }
    void run(const std::string& text) {
        ScriptRunner runner(stage, "demo.txt");
        runner.run(Script::parse(text, "demo.txt"));
    }
    int count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches only at the start, so this counts the entries that begin
        // with the prefix.
        for (const std::string& h : heard) n += h.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    FakeStage stage;
    std::vector<std::string> heard;
    std::unique_ptr<EventCapture> keyUps;
    std::unique_ptr<EventCapture> longPresses;
};

TEST_F(ScriptRunnerTest, KeyGoesDownThenUpAFrameApartWithTheKeysOwnCodes) {
    // The key-up arrives through the Android key code; the launcher must see
    // the same engine key come back up as went down.
    const struct {
        const char* name;
        int engineKey;
    } keys[] = {{"back", 6},   {"menu", 18},   {"up", 161}, {"down", 162},
                {"left", 159}, {"right", 160}, {"ok", 163}, {"enter", 164}};
    for (const auto& key : keys) {
        // The fixture is shared by all the keys in this loop, so the list and the clock start
        // afresh for each.
        heard.clear();
        stage.frames = 0;
        run(std::string("key ") + key.name + "\n");
        const std::string code = std::to_string(key.engineKey);
        EXPECT_EQ(heard, (std::vector<std::string>{"down " + code + " @0", "up " + code + " @1"})) << key.name;
        // One frame follows the press and one the release, which is why the release is heard at 1
        // and the count ends at 2.
        EXPECT_EQ(stage.frames, 2) << key.name;
    }
}

TEST_F(ScriptRunnerTest, HalfPressesAndWaitsStepWholeFrames) {
    // The press takes one frame and the wait 60, so the release comes at 61 and takes one itself.
    // A wait of 0 takes none, while 0.01 s, less than a frame, is rounded up to one: 63 in all.
    run("key left down\nwait 1\nkey left up\nwait 0\nwait 0.01\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"down 159 @0", "up 159 @61"}));
    EXPECT_EQ(stage.frames, 1 + 60 + 1 + 0 + 1);
}

TEST_F(ScriptRunnerTest, HeldArrowRepeatsAfterAPauseAndHasNoLongPress) {
    // In frames, 0.40 s is 24 and each further 0.05 s is 3, so repeats fall on 24, 27, ... 60.
    // That makes (60 - 24) / 3 + 1 = 13, the last one in the same frame as the release.
    run("hold down 1\n");
    // The press, then repeats at 0.40, 0.45, ... 1.00 s.
    EXPECT_EQ(count("down 162"), 1 + 13);
    EXPECT_EQ(heard[0], "down 162 @0");
    EXPECT_EQ(heard[1], "down 162 @24");
    EXPECT_EQ(heard[2], "down 162 @27");
    EXPECT_EQ(count("long"), 0);
    EXPECT_EQ(heard.back(), "up 162 @60");
}

TEST_F(ScriptRunnerTest, HeldOkOrMenuLongPressesOnceAfterPointEightSeconds) {
    // The threshold of 0.8 s is frame 48. A hold of exactly 0.8 s still counts, 0.7 s ends at
    // frame 42 without one, and 2 s must not give a second.
    const struct {
        const char* script;
        int longPresses;
    } cases[] = {{"hold ok 2\n", 1}, {"hold menu 0.9\n", 1}, {"hold enter 0.8\n", 1}, {"hold menu 0.7\n", 0}};
    for (const auto& c : cases) {
        heard.clear();
        stage.frames = 0;
        run(c.script);
        EXPECT_EQ(count("long"), c.longPresses) << c.script;
        if (c.longPresses) {
            EXPECT_EQ(count("long @48"), 1) << c.script;
        }
    }
}

TEST_F(ScriptRunnerTest, ShotThatFailsNamesTheScriptLineAndTheFile) {
    stage.shotsWork = false;
    try {
        run("wait 0.1\n\nshot out/home.png\nwait 5\n");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "demo.txt:3: cannot write the screenshot out/home.png: disk full");
    }
    EXPECT_EQ(stage.frames, 6) << "the run stops at the failing line";
}

TEST_F(ScriptRunnerTest, DumpWritesTheRunningSceneIntoANewFolder) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* root = engine::Layer::create();
    root->setName("homeLayer");
    scene->addChild(root);
    engine::Director::getInstance()->runWithScene(scene);
    // A folder of this run's own: runs side by side must not share it.
    char pattern[] = "/tmp/lumo-script-dump-XXXXXX";
    // mkdtemp writes the real name over the X's, so pattern must be a writable array and is read
    // only afterwards. The subfolder does not exist yet: the dump has to create it.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/new-folder";

    run("dump " + folder + "/tree.json\n");

    std::ifstream in(folder + "/tree.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"homeLayer\""), std::string::npos) << text.str();
    std::filesystem::remove_all(pattern);
}

}  // namespace

namespace {
// Counts the lifecycle hooks the runner reaches.
class CountingApplication : public engine::Application {
public:
    bool onLaunched() override { return true; }
    void onEnteredBackground() override { ++backgrounds; }
    void onEnteringForeground() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};
}  // namespace

TEST_F(ScriptRunnerTest, BackgroundAndForegroundRunEachHookOnceAChange) {
    // Not handed to the runner, which must find the application by itself; it has to exist before
    // the script starts.
    CountingApplication application;
    // A run starts in the foreground: the first "foreground" is no change.
    run("foreground\nbackground\nbackground\nforeground\nforeground\n");
    EXPECT_EQ(application.backgrounds, 1);
    EXPECT_EQ(application.foregrounds, 1);
    EXPECT_FALSE(application.isInBackground());
    // Every line takes a frame, including the three that change nothing.
    EXPECT_EQ(stage.frames, 5);
}

TEST_F(ScriptRunnerTest, TypeGoesToTheBoxWithTheKeyboardAsTheWindowsTextDoes) {
    engine::TextInputBox* box = engine::TextInputBox::create({540, 90});
    // Held by the test until the release at the end, so the box outlives the frames that the
    // script steps.
    box->retain();
    box->openKeyboard();
    // Chinese characters, an emoji and a # must arrive unchanged, and the second line adds to the
    // text instead of replacing it.
    run("type 密码 🔑#1\ntype x\n");
    EXPECT_EQ(box->getText(), "密码 🔑#1x");
    EXPECT_EQ(stage.frames, 2);

    box->closeKeyboard();
    try {
        run("wait 0\ntype lost\n");
        ADD_FAILURE() << "typing with no box attached ran";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("demo.txt:2: no text box"), std::string::npos) << e.what();
    }
    // The refused text must not reach the box that had the keyboard before.
    EXPECT_EQ(box->getText(), "密码 🔑#1x");
    box->release();
}

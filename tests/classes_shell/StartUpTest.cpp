/*
 * Launches the application against a fake host and checks what it builds: the display settings,
 * the search paths, the logo sequence and the hand-over to the home screen. Most tests call
 * onLaunched, move the director's clock by hand with advance or tick, and then look at the
 * children of the root layer. The director, the platform interface, the language manager and the
 * file search paths are shared by the whole process, so the fixture resets them around each test.
 * Image decoding runs on a worker, so tests that depend on it wait for pending loads before the
 * next tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/home/LogoLayer.h"
#include "Classes/home/LumoApplication.h"
#include "Classes/home/LumoScene.h"
#include "Classes/home/MainLayer.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "tests/support/EventCapture.h"
#include "tests/support/FakeHostChannel.h"

namespace {

const std::string kResources = std::string(LUMO_SOURCE_DIR) + "/Resources";

class StartUp : public ::testing::Test {
protected:
    // The search paths are global, so the old ones are saved first and restored in TearDown.
    // Dropping the two singletons makes the test start from fresh instances instead of data cached
    // by an earlier test. The canned getFilesDir answer must be in place before onLaunched, which
    // turns it into search paths.
    void SetUp() override {
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({kResources});
        PlatformInterface::destroyInstance();
        LanguageManager::destroyInstance();
        host_.reply("common", "getFilesDir", "/data/box/files");
    }
    // Runs before the fixture's members are destroyed, so host_ and app_ still exist while the
    // singletons are torn down.
    void TearDown() override {
        engine::Director::destroyInstance();
        PlatformInterface::destroyInstance();
        LanguageManager::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Null when no scene is running, which lets a caller tell that state from a launched one.
    engine::Node* root() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName(LumoScene::kRootLayerName) : nullptr;
    }
    // Returns the first direct child of the root layer that is a T, or null; it does not look
    // deeper. The root layer must exist, as it does after onLaunched, because the result of root()
    // is used unchecked.
    template <typename T>
    T* childOfRoot() const {
        for (engine::Node* child : root()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    // Declared before app_, so the fake host is built first and outlives the application.
    FakeHostChannel host_;
    LumoApplication app_;
    std::vector<std::string> savedPaths_;
};

TEST_F(StartUp, LaunchSetsUpTheDisplayAndRunsTheHomeScene) {
    ASSERT_TRUE(app_.onLaunched());
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getDesignResolutionSize(), engine::Size(1920, 1080));
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_TRUE(app_.hasView());
    EXPECT_EQ(app_.getViewTitle(), LumoApplication::kViewTitle);

    // Scene -> root layer "homeLayer" at z 0 -> the logo at z 2, nothing else.
    engine::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    engine::Node* rootLayer = scene->getChildren()[0];
    EXPECT_EQ(rootLayer->getName(), "homeLayer");
    EXPECT_EQ(rootLayer->getLocalZOrder(), 0);
    EXPECT_NE(dynamic_cast<engine::Layer*>(rootLayer), nullptr);
    ASSERT_EQ(rootLayer->getChildrenCount(), 1u);
    auto* logo = dynamic_cast<LogoLayer*>(rootLayer->getChildren()[0]);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getLocalZOrder(), LumoScene::kLogoZOrder);
}

TEST_F(StartUp, AViewMadeByThePlatformIsKept) {
    // With a view already attached, the launch must not put its own in its place; without one, it
    // makes a view titled kViewTitle, as the test above checks.
    app_.attachView("Lumo");
    app_.onLaunched();
    EXPECT_EQ(app_.getViewTitle(), "Lumo");
}

TEST_F(StartUp, ContextAttributes) {
    engine::ContextAttributes a = app_.contextAttributes();
    // Comparing all six values as one vector shows the whole set on a failure; the order is red,
    // green, blue, alpha, depth, stencil.
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

TEST_F(StartUp, HostDirectoriesComeAfterThePackage) {
    struct Case {
        const char* filesDir;
        std::vector<std::string> expected;
    };
    // The vectors are compared in order, so the package must come first. With an empty answer the
    // wallpaper folder must be left out too, or a bare "/wallpaper" would turn up in the list.
    const Case cases[] = {
        {"/data/box/files", {kResources, "/data/box/files", "/data/box/files/wallpaper"}},
        {"", {kResources}},  // no answer: only the package is searched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filesDir);
        // Each round starts from the package alone; otherwise the directories added by the round
        // before would still be in the list.
        engine::FileUtils::getInstance()->setSearchPaths({kResources});
        host_.reply("common", "getFilesDir", c.filesDir);
        app_.onLaunched();
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), c.expected);
        // Drops the running scene, so the next onLaunched starts without one.
        engine::Director::destroyInstance();
    }
}

TEST_F(StartUp, LogoShowsVanishesShowsThenHandsOverToTheHomeScreen) {
    app_.onLaunched();
    engine::Director* director = engine::Director::getInstance();
    LogoLayer* logoLayer = childOfRoot<LogoLayer>();
    ASSERT_NE(logoLayer, nullptr);
    engine::Sprite* logo = logoLayer->getLogoSprite();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getFileName(), "logo.png");
    ASSERT_EQ(logoLayer->getChildrenCount(), 3u);  // plain background, logo, title in order
    auto* background = dynamic_cast<engine::LayerColor*>(logoLayer->getChildren()[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(),
              engine::Color3B(LogoLayer::kPlainColour[0], LogoLayer::kPlainColour[1], LogoLayer::kPlainColour[2]));
    auto* title = dynamic_cast<engine::Label*>(logoLayer->getChildren()[2]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), LanguageManager::getInstance()->getLocalStringByKey("logo_title"));
    EXPECT_EQ(title->getPosition(), engine::Vec2(960, 150));
    EXPECT_EQ(background->getBoundingBox().size, engine::Size(1920, 1080));

    struct Sample {
        double at;
        int opacity;
    };
    // Times are seconds since launch. The logo rises from 0 to 255 in the first second, is gone at
    // 2 and rises again until 3: at 2.95 it has 0.95 * 255 = 242.
    const Sample samples[] = {{0, 0}, {0.5, 127}, {1, 255}, {2, 0}, {2.5, 127}, {2.95, 242}};
    double now = 0;
    for (const Sample& s : samples) {
        // advance takes a step, not a point in time, so the sample times are turned into
        // differences: from 1 to 2 it moves on by 1.
        director->advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        // At 255 steps a second, one frame of 1/60 second changes the opacity by 4.25, so a
        // tolerance of 5 allows for being one frame off.
        EXPECT_NEAR(logo->getOpacity(), s.opacity, 5);
        EXPECT_TRUE(background->isVisible());
        // The background and the title must stay fully opaque while the logo fades, so its opacity
        // must not reach its siblings.
        EXPECT_EQ(background->getDisplayedOpacity(), 255);
        EXPECT_EQ(title->getDisplayedOpacity(), 255);
        EXPECT_EQ(childOfRoot<LogoLayer>(), logoLayer);  // not handed over early
        EXPECT_EQ(childOfRoot<MainLayer>(), nullptr);
    }

    // now is 2.95 here, so this moves to one frame past the 3 second mark, where the sequence
    // ends.
    director->advance(3.0 - now + 1.0 / 60);
    EXPECT_EQ(childOfRoot<LogoLayer>(), nullptr);
    MainLayer* home = childOfRoot<MainLayer>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getLocalZOrder(), LogoLayer::kMainLayerZOrder);
    // The home screen and its screen saver, which sits over everything.
    EXPECT_EQ(root()->getChildrenCount(), 2u);
    EXPECT_NE(root()->getChildByName("screenSaver"), nullptr);
    ASSERT_NE(home->getBackground(), nullptr);
    EXPECT_EQ(home->getBackground()->getFileName(), MainLayer::kDefaultBackground);

    director->advance(1);  // nothing runs twice after the hand-over
    EXPECT_EQ(childOfRoot<MainLayer>(), home);
    EXPECT_EQ(root()->getChildrenCount(), 2u);
}

// The first frame has the logo on a plain colour: the 1080p background is
// still decoding on the worker, and fades in over the colour once it is
// there.
TEST_F(StartUp, TheFirstFrameShowsThePlainColourAndTheBackgroundFadesInWhenDecoded) {
    app_.onLaunched();
    engine::Director* director = engine::Director::getInstance();
    LogoLayer* logoLayer = childOfRoot<LogoLayer>();
    ASSERT_NE(logoLayer, nullptr);
    EXPECT_EQ(logoLayer->getBackgroundSprite(), nullptr);
    engine::RecordingCanvas first;
    director->drawScene(first);
    ASSERT_FALSE(first.calls().empty());
    EXPECT_EQ(first.calls()[0].texture, nullptr) << "the plain colour, under everything";
    EXPECT_EQ(engine::RecordingCanvas::bounds(first.calls()[0]), engine::Rect(0, 0, 1920, 1080));
    for (const auto& call : first.calls()) {
        EXPECT_TRUE(!call.texture || call.texture->getKey().find("logo_bg") == std::string::npos)
            << "the background image is not in the first frame";
    }

    // Decoded before the first tick (a slow window): that tick's frame still
    // has the plain colour alone, and the fade starts with the next.
    director->getTextureCache()->waitForPendingLoads();
    // A step of 0 runs a frame without letting time pass, so what changes between these two ticks
    // depends on the frame count alone.
    director->tick(0);
    EXPECT_EQ(logoLayer->getBackgroundSprite(), nullptr) << "the first frame shows no background";
    director->tick(0);
    engine::Sprite* image = logoLayer->getBackgroundSprite();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFileName(), "logo_bg.jpg");
    EXPECT_EQ(image->getBoundingBox().size, engine::Size(1920, 1080));
    EXPECT_LT(image->getLocalZOrder(), logoLayer->getLogoSprite()->getLocalZOrder()) << "behind the logo";
    EXPECT_EQ(image->getOpacity(), 0);
    // Half the fade time should give about half of 255. The second step adds 0.05 seconds, so that
    // the fade has surely ended when full opacity is checked.
    director->advance(LogoLayer::kBackgroundFadeSeconds / 2);
    EXPECT_NEAR(image->getOpacity(), 127, 10);
    director->advance(LogoLayer::kBackgroundFadeSeconds / 2 + 0.05);
    EXPECT_EQ(image->getOpacity(), 255);
}

// The home screen's images, decoded while the window opened, go to the GPU
// with the second frame: the first shows the logo as soon as it can.
TEST_F(StartUp, TheHomeImagesAreUploadedAfterTheFirstFrame) {
    app_.onLaunched();
    engine::Director* director = engine::Director::getInstance();
    director->getTextureCache()->waitForPendingLoads();
    // Empties the director's list of textures waiting for upload and returns their keys. Each
    // texture comes with a reference that the taker must release, and its key is copied first
    // because the release may free it.
    auto take = [director] {
        std::vector<std::string> keys;
        for (engine::Texture2D* texture : director->takeTexturesToPrepare()) {
            keys.push_back(texture->getKey());
            texture->release();
        }
        return keys;
    };
    director->tick(0);
    EXPECT_EQ(take(), std::vector<std::string>()) << "nothing to upload with the first frame";
    director->tick(1.0f / 60);
    const std::vector<std::string> second = take();
    EXPECT_EQ(second.size(), MainLayer::firstImages().size());
    // The slash matters: "logo_bg.jpg" also ends in "bg.jpg", but has an underscore before it and
    // so does not match.
    EXPECT_NE(std::find_if(second.begin(), second.end(),
                           [](const std::string& key) { return key.find("/bg.jpg") != std::string::npos; }),
              second.end());
    director->tick(1.0f / 60);
    EXPECT_EQ(take(), std::vector<std::string>()) << "each once";
}

// An image that arrives after the logo has handed over is not kept.
TEST_F(StartUp, ABackgroundDecodedAfterTheLogoWentIsNotCached) {
    engine::Director* director = engine::Director::getInstance();
    // Nothing retains the new layer, so the autorelease pool holds the last reference and draining
    // it destroys the layer while its background load may still be running.
    ASSERT_NE(LogoLayer::create(), nullptr);
    engine::AutoreleasePool::current().drain();  // gone before the worker is done
    director->getTextureCache()->waitForPendingLoads();
    // The finished load is delivered on a tick, so the cache is checked after one.
    director->tick(0);
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("logo_bg.jpg"), nullptr);
}

TEST_F(StartUp, HandOverWithoutTheRootLayerDoesNothing) {
    engine::Director* director = engine::Director::getInstance();
    // A running scene that has no "homeLayer": the logo stays where it is.
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* other = engine::Layer::create();
    other->setName("otherLayer");
    scene->addChild(other);
    LogoLayer* logo = LogoLayer::create();
    ASSERT_NE(logo, nullptr);
    other->addChild(logo, 2);
    director->runWithScene(scene);
    // Goes past the 3 second mark, so the hand-over is attempted and finds no root layer to work
    // on.
    director->advance(3.5);
    EXPECT_EQ(other->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildren()[0], logo);

    // No running scene at all.
    engine::Director::destroyInstance();
    LogoLayer* orphan = LogoLayer::create();
    ASSERT_NE(orphan, nullptr);
    // The layer has no parent to hold it, so the test keeps its own reference across the direct
    // call and gives it back at the end.
    orphan->retain();
    orphan->fadeToCallback(nullptr, -1);
    EXPECT_EQ(orphan->getParent(), nullptr);
    orphan->release();
}

TEST_F(StartUp, ForegroundOnlyAnnouncesItself) {
    app_.onLaunched();
    engine::Director* director = engine::Director::getInstance();
    // Stops in the middle of the first fade, at an opacity near 127, so that a restarted sequence
    // would show up as a drop to 0.
    director->advance(0.5);
    LogoLayer* logoLayer = childOfRoot<LogoLayer>();
    ASSERT_NE(logoLayer, nullptr);
    const int opacity = logoLayer->getLogoSprite()->getOpacity();

    EventCapture foreground("android.enter.foreground");
    app_.onEnteredBackground();
    app_.onEnteringForeground();
    EXPECT_EQ(foreground.count(), 1);
    // The same logo goes on where it was; the sequence does not restart.
    EXPECT_EQ(childOfRoot<LogoLayer>(), logoLayer);
    EXPECT_EQ(logoLayer->getLogoSprite()->getOpacity(), opacity);
    // 0.5 + 3 seconds lies beyond the 3 second sequence, so the hand-over must have happened if
    // the logo simply went on.
    director->advance(3);
    EXPECT_NE(childOfRoot<MainLayer>(), nullptr);
}

TEST_F(StartUp, LogoCachesThePreferredAppListsEarly) {
    app_.onLaunched();
    // The files are no longer found, yet the lists read at start-up remain.
    engine::FileUtils::getInstance()->setSearchPaths({});
    PlatformInterface* platform = PlatformInterface::getInstance();
    EXPECT_FALSE(platform->getTvList().empty());
    EXPECT_FALSE(platform->getMoveList().empty());
}

TEST_F(StartUp, MissingImagesStillHandOver) {
    // Emptied before the launch, so the package's images cannot be found. The hand-over has to
    // follow the clock and not wait for an image, and 3.1 seconds is just past its time.
    engine::FileUtils::getInstance()->setSearchPaths({});
    app_.onLaunched();
    engine::Director::getInstance()->advance(3.1);
    EXPECT_NE(childOfRoot<MainLayer>(), nullptr);
}

}  // namespace

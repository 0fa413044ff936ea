// The screen saver and the power dialog on their own: when the saver shows,
// what it shows and how often it draws; which entries the power dialog
// offers and where its focus stays when the host's answer changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Classes/Data/HostMessageDispatcher.h"
#include "Classes/apps/ApplicationLayer.h"
#include "Classes/home/MainLayer.h"
#include "Classes/home/PowerMenuLayer.h"
#include "Classes/home/ScreenSaverLayer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/TextureCache.h"
#include "tests/classes_home/HomeTestEnv.h"

namespace {

using engine::KeyCode;
using Entry = PowerMenuLayer::Entry;

// Adds a way to put a saver in the scene and a count of drawn frames to the shared home
// environment.
class ShellLayersTest : public HomeTestEnv {
protected:
    ScreenSaverLayer* addSaver(int minutes) {
        ScreenSaverLayer* saver = ScreenSaverLayer::create(minutes);
        root()->addChild(saver, 10);
        return saver;
    }
    // Frames of 1/60 s for `seconds`, drawing those that changed; the frames
    // drawn in each whole second.
    std::vector<int> framesPerSecond(double seconds) {
        // Needs a whole number of seconds, as there is one slot per second and i / 60 picks it: 60
        // seconds give 3600 frames in slots 0 to 59.
        engine::Director* director = engine::Director::getInstance();
        engine::RecordingCanvas canvas;
        std::vector<int> drawn(static_cast<size_t>(seconds), 0);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // Waiting for image loads before every frame keeps the counts independent of how fast
            // the pictures are read.
            director->getTextureCache()->waitForPendingLoads();
            frame();
            // Only frames the director wants redrawn are drawn and counted, so a still picture
            // adds nothing.
            if (director->needsRedraw()) {
                director->drawScene(canvas);
                ++drawn[static_cast<size_t>(i / 60)];
            }
        }
        return drawn;
    }
};

TEST_F(ShellLayersTest, TheSaverShowsAfterItsMinutesAndAKeyPutsItOffAgain) {
    ScreenSaverLayer* saver = addSaver(2);
    advance(119);
    EXPECT_FALSE(saver->isShowing());
    // False means the key is not consumed and goes on to the screen below, yet it still restarts
    // the wait.
    EXPECT_FALSE(saver->keyDown(KeyCode::KEY_LEFT_ARROW)) << "an ordinary key while it does not show";
    // 238 seconds have passed in all, but only 119 since the key. The next 2 make it 121, past the
    // limit of 120.
    advance(119);
    EXPECT_FALSE(saver->isShowing()) << "the key started the two minutes again";
    advance(2);
    ASSERT_TRUE(saver->isShowing());
    EXPECT_TRUE(saver->isVisible());

    EXPECT_TRUE(saver->keyDown(KeyCode::KEY_DPAD_CENTER)) << "the waking key is dropped";
    EXPECT_FALSE(saver->isShowing());
    EXPECT_TRUE(saver->keyDown(KeyCode::KEY_DPAD_CENTER)) << "and so are its repeats";
    EXPECT_TRUE(saver->wakingKeyHeld());
    EXPECT_TRUE(saver->keyUp(KeyCode::KEY_DPAD_CENTER)) << "and its key-up";
    EXPECT_FALSE(saver->keyUp(KeyCode::KEY_DPAD_CENTER)) << "but only that one";
    // Once the waking key has been released, a new press of the same key is an ordinary one again.
    EXPECT_FALSE(saver->keyDown(KeyCode::KEY_DPAD_CENTER));
}

TEST_F(ShellLayersTest, OffMeansNever) {
    ScreenSaverLayer* saver = addSaver(0);
    advance(3600);
    EXPECT_FALSE(saver->isShowing());
}

TEST_F(ShellLayersTest, TheShowDrawsAFewFramesASecondAtMost) {
    ScreenSaverLayer* saver = addSaver(1);
    // Shown directly, so the 60 measured seconds are all show and no waiting time.
    saver->show();
    const std::vector<int> drawn = framesPerSecond(60);
    const int busiest = *std::max_element(drawn.begin(), drawn.end());
    int total = 0;
    for (int n : drawn) total += n;
    // The steps that fit in a second, plus one for a step or change that falls at the edge of the
    // counted second.
    EXPECT_LE(busiest, static_cast<int>(1 / ScreenSaverLayer::kStepSeconds) + 1);
    EXPECT_LE(total, 90) << "most of a minute draws nothing";
    EXPECT_GE(total, 2) << "the picture fades in, the clock shows";
}

TEST_F(ShellLayersTest, TheShowHasTheHomeWallpaperThenTheStoresFullSizePicturesNotItsThumbnails) {
    std::filesystem::create_directories(files_.path() + "/files/wallpaper");
    // The reply has to be set before findPictures runs, since that is how the folder is found.
    host_.reply("common", "getFilesDir", files_.path() + "/files");
    writeImage("files/wallpaper/b-full.png", 1920, 1080);
    writeImage("files/wallpaper/a-720.png", 1280, 720);
    writeImage("files/wallpaper/thumb.png", 384, 216);
    files_.write("files/wallpaper/notes.txt", "not a picture");
    writeImage("home.png", 1920, 1080);
    settings()->setStringForKey(MainLayer::kBackgroundKey, "home.png");

    const std::vector<std::string> pictures = ScreenSaverLayer::findPictures();
    std::vector<std::string> names;
    // Compared by file name only, because the folder part depends on where the test's files live.
    for (const std::string& path : pictures) names.push_back(std::filesystem::path(path).filename().string());
    // The chosen wallpaper comes first, then the folder's pictures by name although b was written
    // before a, and bg.jpg last. The 384 x 216 picture and the text file are left out, while 1280
    // x 720 is large enough.
    EXPECT_EQ(names, (std::vector<std::string>{"home.png", "a-720.png", "b-full.png", "bg.jpg"}));
}

TEST_F(ShellLayersTest, ThePowerDialogOffersWhatTheHostSaysAndKeepsItsFocusWhenThatChanges) {
    // Set before the menu is built, as its entries are checked right after that with no frame in
    // between.
    host_.reply("power", "getPowerActions", R"({"powerOff":true,"reboot":true,"suspend":true})");
    PowerMenuLayer* menu = PowerMenuLayer::create();
    root()->addChild(menu);
    EXPECT_EQ(menu->entries(), (std::vector<Entry>{Entry::PowerOff, Entry::Reboot, Entry::Suspend, Entry::Cancel}));
    EXPECT_EQ(menu->focusedEntry(), Entry::PowerOff);
    menu->upArrowOper();
    EXPECT_EQ(menu->focusedEntry(), Entry::PowerOff) << "no wrap";
    menu->downArrowOper();
    menu->downArrowOper();
    EXPECT_EQ(menu->focusedEntry(), Entry::Suspend);

    HostMessageDispatcher::handle(
        R"({"module":"power","action":"powerActions","data":{"powerOff":true,"suspend":true}})");
    EXPECT_EQ(menu->entries(), (std::vector<Entry>{Entry::PowerOff, Entry::Suspend, Entry::Cancel}));
    // The focus follows the entry, not its position: Suspend moved from index 2 to 1, and keeping
    // index 2 would have landed on Cancel.
    EXPECT_EQ(menu->focusedEntry(), Entry::Suspend);
    HostMessageDispatcher::handle(R"({"module":"power","action":"powerActions","data":{"powerOff":"yes"}})");
    // The string "yes" is not the JSON value true, and a missing action counts as not offered.
    // Cancel does not depend on the host, so the dialog can still be left.
    EXPECT_EQ(menu->entries(), (std::vector<Entry>{Entry::Cancel})) << "only true counts";

    menu->enterArrowOper();
    EXPECT_TRUE(menu->done());
    EXPECT_TRUE(host_.requestsFor("power", "powerOff").empty()) << "cancel asks nothing";
}

// No reply is set for getPowerActions here, which stands for a host without that request.
TEST_F(ShellLayersTest, AHostThatDoesNotKnowThePowerRequestsOffersOnlyCancel) {
    PowerMenuLayer* menu = PowerMenuLayer::create();
    root()->addChild(menu);
    EXPECT_EQ(menu->entries(), (std::vector<Entry>{Entry::Cancel}));
}

TEST_F(ShellLayersTest, TheScreenSaversMinutesFromTheHost) {
    // Whole numbers from 0 to 1440, the minutes of a day, are taken as they are. Others fall back
    // to 10: 1441 and -1 are out of range, and "5x" and " 5" hold more than digits.
    const struct {
        const char* reply;
        int minutes;
    } cases[] = {{"", 10}, {"0", 0}, {"25", 25}, {"1440", 1440}, {"1441", 10}, {"-1", 10}, {"5x", 10}, {" 5", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        host_.reply("common", "getScreenSaverMinutes", c.reply);
        // The host is asked on each call; a value kept from an earlier case would fail the next
        // one.
        EXPECT_EQ(PlatformInterface::getInstance()->getScreenSaverMinutes(), c.minutes);
    }
}

}  // namespace

namespace {

TEST_F(ShellLayersTest, HomeLeavesALoadingOverlayAndTheGridForTheHomeScreen) {
    MainLayer* home = MainLayer::create();
    root()->addChild(home, 1);
    ApplicationLayer* grid = ApplicationLayer::create();
    home->addChild(grid);
    // The grid is both a child of home and the layer home keeps a pointer to; the Home key has to
    // clear that pointer too.
    home->setApplicationLayer(grid);
    PlatformInterface::getInstance()->showLoadingLayer();
    ASSERT_FALSE(PlatformInterface::getInstance()->getRemoteController()) << "the overlay closes the key gate";
    // The Home key must work although the gate is closed, or a loading overlay that stays up would
    // hold the user there.
    press(KeyCode::KEY_HOME);
    EXPECT_EQ(PlatformInterface::getInstance()->getLoadingLayer(), nullptr);
    EXPECT_EQ(home->getApplicationLayer(), nullptr);
}

}  // namespace

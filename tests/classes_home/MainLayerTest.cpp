/*
 * Drives the home screen controller through keys, touches and host events, and checks which screen
 * or host request each one reaches. Stub screens replace the real sub-screens and write the
 * operations called on them into one shared log, which the fixture installs in SetUp and a test
 * empties with take(). Host replies and stored settings are put in place before the step that
 * reads them, and requests sent to the host are read back from host_. Animations and delayed work
 * move on only when a test advances the clock, so assertions about a finished state follow an
 * advance.
 */
#include "Classes/home/MainLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/BlurData.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/apps/ApplicationLayer.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainBtnLayer.h"
#include "Classes/home/MainStatusBarLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/settings/UpdateVersionDialog.h"
#include "engine/core/ScrollView.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;
using K = engine::KeyCode;

namespace {

// Screens that write down which of their operations the controller called.
std::vector<std::string>* gCalls = nullptr;
// Drops the call when no log is installed. The fixture clears the pointer before the base
// teardown, so a stub that is still alive then has nowhere stale to write.
void note(const std::string& call) {
    if (gCalls) gCalls->push_back(call);
}

// Up and Down are not recorded here, so four arrows on the bare settings menu leave just a left
// and a right entry. The index is part of the OK entry and shows what the controller passes: -1
// for the key.
class TestSetting : public SettingLayer {
public:
    void leftArrowOper() override { note("setting.left"); }
    void rightArrowOper() override { note("setting.right"); }
    void enterArrowOper(int index) override { note("setting.ok" + std::to_string(index)); }
    void checkUpdateResult(EventCustom*) override { note("setting.update"); }
    void updateBg() override { note("setting.bg"); }
};
class TestWifi : public WifiMainLayer {
public:
    void upArrowOper() override { note("wifi.up"); }
    void downArrowOper() override { note("wifi.down"); }
    void leftArrowOper() override { note("wifi.left"); }
    void rightArrowOper() override { note("wifi.right"); }
    void enterArrowOper() override { note("wifi.ok"); }
};
class TestWallpaper : public WallpaperLayer {
public:
    // Fetches no list, so no loading overlay closes the key gate.
    void onEnter() override { engine::Layer::onEnter(); }
    void upArrowOper() override { note("wallpaper.up"); }
    void downArrowOper() override { note("wallpaper.down"); }
    void leftArrowOper() override { note("wallpaper.left"); }
    // The spelling is that of the base class; with any other, override would not compile.
    void rigthArrowOper() override { note("wallpaper.right"); }
    void enterArrowOper(int index) override { note("wallpaper.ok" + std::to_string(index)); }
    void updateBg() override { note("wallpaper.bg"); }
};
class TestCheckUpdate : public CheckUpdateLayer {
public:
    void leftArrowOper() override { note("check.left"); }
    void rightArrowOper() override { note("check.right"); }
    int enterArrowOper() override {
        note("check.ok");
        return answer;
    }
    // What OK returns to the controller: 1 or 2 makes it close this screen, -1 leaves the screen
    // open.
    int answer = -1;
};
class TestBootStart : public BootStartLayer {
public:
    void enterArrowOper() override { note("boot.ok"); }
};
class TestLogin : public WifiLoginLayer {
public:
    // Reports the keyboard as showing at all times, so a Back on this screen has to go through
    // backArrowOper before the screen closes.
    bool getKeyShowFlag() const override { return true; }
    void backArrowOper() override { note("login.back"); }
};

template <typename T>
T* make() {
    return engine::create<T>();
}

// Opens a sub-screen the way its parent screen would: a child of the parent,
// kept in the parent's reference.
template <typename Screen, typename Parent, typename Setter>
Screen* openIn(Parent* parent, Setter setter) {
    // The setter is a pointer to a member function. Its type is deduced apart from Screen, so a
    // stub such as TestWifi can be passed to a setter that takes its base class.
    auto* screen = make<Screen>();
    (parent->*setter)(screen);
    parent->addChild(screen);
    return screen;
}

class MainLayerTest : public HomeTestEnv {
protected:
    void SetUp() override {
        HomeTestEnv::SetUp();
        gCalls = &calls_;
    }
    void TearDown() override {
        gCalls = nullptr;
        HomeTestEnv::TearDown();
    }
    // Settings and host replies that the home screen reads while it is built must be set before
    // this call. home_ follows the latest screen made here; it is not updated when the program
    // itself replaces the home screen.
    MainLayer* makeHome() {
        home_ = MainLayer::create();
        root()->addChild(home_, 1);
        return home_;
    }
    MainBtnContainerLayer* strip() const { return home_->getMainBtnContainerLayer(); }
    void openWheel() {
        press(K::KEY_UP_ARROW);
        // The wheel refuses steps while it opens, so the wait lets the opening run out before a
        // test sends the next key.
        advance(0.4);
    }
    // Puts the stub in directly instead of going through the wheel's settings tile, which would
    // create the real screen. It sets both links a screen needs: the controller's reference and
    // the place in the node tree.
    TestSetting* openSettings() {
        auto* setting = make<TestSetting>();
        home_->setSettingLayer(setting);
        home_->addChild(setting);
        return setting;
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // Swapping hands over the entries and empties the log in one go, so an assertion sees only
        // what was called since the previous take().
        out.swap(calls_);
        return out;
    }
    // The tag decides who gets the answer: update.dialog.tag belongs to the home screen's own
    // check, while update.layer.tag is passed on to an open settings screen.
    static void sendUpdateAnswer(const std::string& tag, int status, int versionCode) {
        auto* info = new VersionUpdateInfo();  // the controller releases it
        info->setTag(tag);
        info->setStatus(status);
        info->setVersionCode(versionCode);
        dispatcher()->dispatchCustomEvent("android.version.update", info);
    }

    MainLayer* home_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(MainLayerTest, MissingWallpaperFallsBackToThePackageDefault) {
    // Half the design size in each direction, so the 1920 x 1080 box checked below comes out only
    // if the background is scaled up by 2.
    writeImage("mine.jpg", 960, 540);
    writeImage("bg.jpg", 1920, 1080);
    struct Case {
        const char* stored;
        const char* blurred;
        bool blurredThere;
        const char* shown;
        const char* blurAfter;
    };
    const Case cases[] = {
        {"mine.jpg", "blur_mine.jpg", true, "mine.jpg", "blur_mine.jpg"},  // both exist: both keys kept
        {"gone.jpg", "blur_mine.jpg", true, "bg.jpg", "blur_bg.jpg"},      // missing: both keys reset
        // The blurred copy alone has gone: the other screens show the plain
        // wallpaper instead.
        {"mine.jpg", "gone_blur.jpg", false, "mine.jpg", "mine.jpg"},
        // A wallpaper no decoder may take (here cut short) is as one gone.
        {"cut.jpg", "blur_mine.jpg", true, "bg.jpg", "blur_bg.jpg"},
    };
    writeImage("cut.jpg", 1920, 1080);
    {
        const std::string whole = *engine::FileUtils::getInstance()->getStringFromFile(files_.path() + "/cut.jpg");
        // IEND is the closing chunk of a PNG and takes 12 bytes: length, name and checksum, four
        // each. Dropping 6 leaves the length and half the name, so the file exists and starts
        // correctly but has no valid end.
        files_.write("cut.jpg", whole.substr(0, whole.size() - 6));  // IEND cut off
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blurred);
        // Blurred copies stay on disk from case to case, so the case without one uses a name that
        // is not written anywhere in this test.
        if (c.blurredThere) writeImage(c.blurred, 640, 360);
        settings()->setStringForKey("main_bg_image_normal_tag", c.stored);
        settings()->setStringForKey("main_bg_image_tag", c.blurred);
        MainLayer* home = makeHome();
        EXPECT_EQ(home->getBackground()->getFileName(), c.shown);
        EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag"), c.shown);
        EXPECT_EQ(settings()->getStringForKey("main_bg_image_tag"), c.blurAfter);
        const Rect box = home->getBackground()->getBoundingBox();
        EXPECT_FLOAT_EQ(box.size.width, 1920);
        EXPECT_FLOAT_EQ(box.size.height, 1080);
        // Takes the screen out before the next case builds another, so that two home screens do
        // not listen side by side.
        home->removeFromParent();
    }
}

TEST_F(MainLayerTest, EnteringTheSceneAsksForAnUpdateOffer) {
    makeHome();
    // Exactly one request, sent by entering the scene alone. Its tag comes back with the answer,
    // and the controller uses it to tell its own check from that of another screen.
    ASSERT_EQ(host_.requestsFor("update", "checkUpdate").size(), 1u);
    EXPECT_EQ(host_.requestsFor("update", "checkUpdate")[0],
              R"({"module":"update","method":"checkUpdate","data":{"tag":"update.dialog.tag"}})");
    EXPECT_TRUE(home_->isKeyboardEnabled());
    ASSERT_NE(home_->getMainStatusBarLayer(), nullptr);
    EXPECT_EQ(home_->getStatusView()->getViewSize(), Size(1920, 100));
    EXPECT_EQ(home_->getStatusView()->getPosition(), Vec2(0, 1080 - 135));
}

TEST_F(MainLayerTest, BackPacksOnKeyDownAndKeyUpDoesNothingMore) {
    makeHome();
    openWheel();
    ASSERT_FALSE(strip()->packUpFlag);
    // Down and up are sent apart, with the animation run between them, to show that the down half
    // alone does the packing.
    keyDown(K::KEY_BACK);
    advance(0.4);
    EXPECT_TRUE(strip()->packUpFlag);
    // Taken between the two halves: a key-up that opened or closed a screen would change the
    // count.
    const size_t children = home_->getChildrenCount();
    keyUp(K::KEY_BACK);
    EXPECT_EQ(home_->getChildrenCount(), children);
    EXPECT_TRUE(strip()->packUpFlag);
}

TEST_F(MainLayerTest, ClosedKeyGateLetsOnlyBackThroughToTheOverlay) {
    makeHome();
    PlatformInterface::getInstance()->showLoadingLayer();
    ASSERT_FALSE(PlatformInterface::getInstance()->getRemoteController());
    for (K key : {K::KEY_UP_ARROW, K::KEY_RIGHT_ARROW, K::KEY_DPAD_CENTER, K::KEY_ENTER}) press(key);
    // Long enough for an opening to finish, so a wheel that is still packed shows the keys were
    // dropped and not merely that the animation is on its way.
    advance(0.4);
    EXPECT_TRUE(strip()->packUpFlag) << "arrows and OK are ignored";
    EXPECT_TRUE(host_.requestsFor("analysis", "sendEvent").empty());

    press(K::KEY_BACK);
    EXPECT_EQ(PlatformInterface::getInstance()->getLoadingLayer(), nullptr);
    EXPECT_TRUE(PlatformInterface::getInstance()->getRemoteController());
    // The same key that was ignored above now opens the wheel, which proves the gate is open again
    // in practice and not just by its flag.
    press(K::KEY_UP_ARROW);
    advance(0.4);
    EXPECT_FALSE(strip()->packUpFlag);
}

TEST_F(MainLayerTest, ArrowsAndOkGoToTheInnermostScreen) {
    makeHome();
    using Open = void (*)(MainLayerTest*, TestSetting*);
    struct Case {
        const char* screen;
        // A plain function pointer. The lambdas convert to it because they capture nothing, so the
        // fixture and the settings stub are passed in as arguments.
        Open open;
        std::vector<std::string> expected;  // for Up, Down, Left, Right, OK
    };
    const Case cases[] = {
        {"settings menu", [](MainLayerTest*, TestSetting*) {}, {"setting.left", "setting.right", "setting.ok-1"}},
        {"Wi-Fi list",
         [](MainLayerTest* t, TestSetting* s) { openIn<TestWifi>(s, &SettingLayer::setWifiMainLayer); },
         {"wifi.up", "wifi.down", "wifi.left", "wifi.right", "wifi.ok"}},
        {"wallpaper grid",
         [](MainLayerTest* t, TestSetting* s) { openIn<TestWallpaper>(s, &SettingLayer::setWallpaperLayer); },
         {"wallpaper.up", "wallpaper.down", "wallpaper.left", "wallpaper.right", "wallpaper.ok-1"}},
        {"about", [](MainLayerTest* t, TestSetting* s) { openIn<AboutLayer>(s, &SettingLayer::setAboutLayer); }, {}},
        {"update check",
         [](MainLayerTest* t, TestSetting* s) { openIn<TestCheckUpdate>(s, &SettingLayer::setCheckUpdateLayer); },
         {"check.left", "check.right", "check.ok"}},
        {"boot start",
         [](MainLayerTest* t, TestSetting* s) { openIn<TestBootStart>(s, &SettingLayer::setBootStartLayer); },
         {"boot.ok"}},
    };
    for (const Case& c : cases) {
        TestSetting* setting = openSettings();
        c.open(this, setting);
        // Throws away whatever the stubs logged while being opened, so the comparison below covers
        // the five keys alone.
        take();
        // Arrows are handled on key-down and OK on key-up, so just that half of the press is sent
        // for each. The about screen expects an empty log: it takes the keys without passing them
        // to the settings menu beneath.
        for (K key : {K::KEY_UP_ARROW, K::KEY_DOWN_ARROW, K::KEY_LEFT_ARROW, K::KEY_RIGHT_ARROW}) {
            keyDown(key);
        }
        keyUp(K::KEY_DPAD_CENTER);
        EXPECT_EQ(take(), c.expected) << c.screen;
        EXPECT_TRUE(strip()->packUpFlag) << "the wheel never hears keys under " << c.screen;
        setting->removeFromParent();
        // Leaving the tree does not clear the controller's reference. Without this the controller
        // would go on sending keys to a screen that has been removed.
        home_->setSettingLayer(nullptr);
    }
}

TEST_F(MainLayerTest, OkThatTheUpdateCheckAnswersWithOneOrTwoClosesIt) {
    makeHome();
    for (int answer : {-1, 1, 2}) {
        TestSetting* setting = openSettings();
        auto* check = openIn<TestCheckUpdate>(setting, &SettingLayer::setCheckUpdateLayer);
        check->answer = answer;
        press(K::KEY_ENTER);
        // Compares two truth values, so one line covers both outcomes: for -1 the reference must
        // stay, for 1 and 2 it must be gone. The next line asks the same of the node tree.
        EXPECT_EQ(setting->getCheckUpdateLayer() == nullptr, answer != -1) << answer;
        EXPECT_EQ(check->getParent() == nullptr, answer != -1) << answer;
        setting->removeFromParent();
        home_->setSettingLayer(nullptr);
    }
}

TEST_F(MainLayerTest, BackClosesExactlyOneScreenPerPress) {
    makeHome();
    // The wheel lies open under all the screens, so a Back that slipped through to it would show
    // as a packed wheel at the end.
    openWheel();
    TestSetting* setting = openSettings();
    auto* wifi = openIn<TestWifi>(setting, &SettingLayer::setWifiMainLayer);
    auto* login = openIn<TestLogin>(wifi, &WifiMainLayer::setWifiLoginLayer);
    auto* offer = new VersionUpdateInfo();
    PlatformInterface::getInstance()->showUpdateDialog(offer);
    ASSERT_NE(PlatformInterface::getInstance()->getUpdateVersionDialog(), nullptr);

    press(K::KEY_BACK);  // the dialog only
    EXPECT_EQ(PlatformInterface::getInstance()->getUpdateVersionDialog(), nullptr);
    EXPECT_EQ(wifi->getWifiLoginLayer(), login);

    press(K::KEY_BACK);  // the password screen, hiding its keyboard first
    EXPECT_EQ(take(), std::vector<std::string>{"login.back"});
    EXPECT_EQ(wifi->getWifiLoginLayer(), nullptr);
    EXPECT_EQ(login->getParent(), nullptr);
    // Closing the password screen returns to the list, which still needs its access points
    // tracked. The request to stop belongs to the next press, when the list itself closes.
    EXPECT_TRUE(host_.requestsFor("wifi", "sendAccessPointChange").empty());

    press(K::KEY_BACK);  // the Wi-Fi list, telling the host to stop tracking
    ASSERT_EQ(host_.requestsFor("wifi", "sendAccessPointChange").size(), 1u);
    EXPECT_NE(host_.requestsFor("wifi", "sendAccessPointChange")[0].find("false"), std::string::npos);
    EXPECT_EQ(setting->getWifiMainLayer(), nullptr);
    EXPECT_EQ(home_->getSettingLayer(), setting);

    press(K::KEY_BACK);  // the settings screen
    EXPECT_EQ(home_->getSettingLayer(), nullptr);
    EXPECT_FALSE(strip()->packUpFlag) << "Back under a screen never packs the wheel";

    press(K::KEY_BACK);  // home: key-down packs
    advance(0.4);
    EXPECT_TRUE(strip()->packUpFlag);
}

TEST_F(MainLayerTest, BackClosesSettingsSubScreensInnermostFirst) {
    makeHome();
    using Open = Node* (*)(MainLayerTest*, TestSetting*);
    struct Case {
        const char* name;
        Open open;
    };
    const Case cases[] = {
        {"wallpaper preview",
         [](MainLayerTest* t, TestSetting* s) -> Node* {
             auto* grid = openIn<TestWallpaper>(s, &SettingLayer::setWallpaperLayer);
             return openIn<WallpaperPreviewLayer>(grid, &WallpaperLayer::setWallpaperPreviewLayer);
         }},
        {"Wi-Fi detail",
         [](MainLayerTest* t, TestSetting* s) -> Node* {
             auto* wifi = openIn<TestWifi>(s, &SettingLayer::setWifiMainLayer);
             return openIn<WifiInfoLayer>(wifi, &WifiMainLayer::setWifiInfoLayer);
         }},
        {"about",
         [](MainLayerTest* t, TestSetting* s) -> Node* { return openIn<AboutLayer>(s, &SettingLayer::setAboutLayer); }},
        {"update check",
         [](MainLayerTest* t, TestSetting* s) -> Node* {
             return openIn<TestCheckUpdate>(s, &SettingLayer::setCheckUpdateLayer);
         }},
        {"boot start",
         [](MainLayerTest* t, TestSetting* s) -> Node* {
             return openIn<TestBootStart>(s, &SettingLayer::setBootStartLayer);
         }},
    };
    for (const Case& c : cases) {
        TestSetting* setting = openSettings();
        Node* innermost = c.open(this, setting);
        // Kept before any key is sent, because the innermost screen has no parent once it is
        // closed.
        Node* parent = innermost->getParent();
        // Count Backs until the settings screen itself is gone.
        int presses = 0;
        // The limit of five ends the loop if Back gets stuck; the count below then fails instead
        // of the test hanging.
        while (home_->getSettingLayer() && presses < 5) {
            press(K::KEY_BACK);
            ++presses;
            if (presses == 1) {
                EXPECT_EQ(innermost->getParent(), nullptr) << c.name;
                EXPECT_NE(parent->getParent(), nullptr) << c.name << ": only one screen per press";
            }
        }
        // A screen directly under settings takes two presses, itself and then settings. One that
        // sits a level deeper, such as the preview in the wallpaper grid, takes three. Settings is
        // closed by then, so the next case needs no clean-up.
        EXPECT_EQ(presses, parent == setting ? 2 : 3) << c.name;
    }
}

TEST_F(MainLayerTest, OkOnTheWheel) {
    makeHome();
    press(K::KEY_DPAD_CENTER);  // packed: OK opens instead of acting
    EXPECT_TRUE(host_.requestsFor("analysis", "sendEvent").empty());
    advance(0.4);
    ASSERT_FALSE(strip()->packUpFlag);
    EXPECT_EQ(strip()->getCurOperIndex(), MainBtnContainerLayer::BTN_TV);

    // The focus starts on live TV, index 4. This press moves it to 3, the next is dropped, the
    // third moves it to 2 (all apps) and the last to 1 (settings). Each wait of 0.3 s covers the
    // 0.15 s step and the label sliding out after it.
    press(K::KEY_DOWN_ARROW);
    press(K::KEY_DOWN_ARROW);  // dropped: a step is running
    advance(0.3);
    press(K::KEY_DOWN_ARROW);
    advance(0.3);
    ASSERT_EQ(strip()->getCurOperIndex(), MainBtnContainerLayer::BTN_ALL_APPS);
    press(K::KEY_DOWN_ARROW);
    advance(0.3);
    ASSERT_EQ(strip()->getCurOperIndex(), MainBtnContainerLayer::BTN_SETTING);
    press(K::KEY_ENTER);
    ASSERT_NE(home_->getSettingLayer(), nullptr);
    EXPECT_EQ(home_->getSettingLayer()->getParent(), home_);
    const auto reports = host_.requestsFor("analysis", "sendEvent");
    ASSERT_EQ(reports.size(), 1u);
    // The whole request is compared, so the key categery has to be spelled as the request carries
    // it. Category and action are looked up as display texts and follow the current language.
    EXPECT_EQ(reports[0], R"({"module":"analysis","method":"sendEvent","data":{"id":"home_click","categery":")" +
                              text("home_click") + R"(","action":")" + text("setting") + R"(","label":"","value":0}})");
}

TEST_F(MainLayerTest, TouchOnTheMarketTileActsLikeOkOnIt) {
    // An empty list means the market app is not among the installed ones, so acting on its tile
    // ends in a download request for market.apk.
    host_.reply("app", "getAppList", R"({"data":{"list":[]}})");
    makeHome();
    openWheel();  // live TV focused, market on the lower slot
    MainBtnLayer* market = strip()->getBtn(MainBtnContainerLayer::BTN_MARKET);
    // The market tile is visible but not focused, so the action must come from the index of the
    // touched tile and not from the wheel's current focus.
    Touch touch(market->getPosition());
    EventTouch began(EventTouch::Phase::Began, &touch);
    dispatcher()->dispatchEvent(&began);
    EventTouch ended(EventTouch::Phase::Ended, &touch);
    dispatcher()->dispatchEvent(&ended);
    const auto reports = host_.requestsFor("analysis", "sendEvent");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(text("lumo_market")), std::string::npos);
    ASSERT_EQ(host_.requestsFor("download", "download").size(), 1u);
    EXPECT_NE(host_.requestsFor("download", "download")[0].find("market.apk"), std::string::npos);
}

TEST_F(MainLayerTest, OkWhileTheWheelCoastsDoesNothing) {
    makeHome();
    openWheel();
    // Steps keep their normal length for the first 1.5 s of a hold and then get shorter. 150
    // frames at 60 a second are 2.5 s, so the key is let go while the wheel is accelerated, and
    // that starts the coast.
    for (int f = 0; f < 150; ++f) {  // Up held 2.5 s, repeating every frame
        keyDown(K::KEY_UP_ARROW);
        frame();
    }
    keyUp(K::KEY_UP_ARROW);
    ASSERT_TRUE(strip()->resetDurFlag);
    press(K::KEY_DPAD_CENTER);
    keyDown(K::KEY_BACK);
    EXPECT_TRUE(host_.requestsFor("analysis", "sendEvent").empty());
    EXPECT_EQ(home_->getSettingLayer(), nullptr);
    advance(1.0);  // the coast ends
    EXPECT_FALSE(strip()->resetDurFlag);
    // Back pressed during the coast was dropped, not put off: the wheel is still open after the
    // coast has ended.
    EXPECT_FALSE(strip()->packUpFlag);
}

TEST_F(MainLayerTest, UpdateOfferShownOnlyForANewerRemindableVersion) {
    struct Case {
        int stored;  // -2: nothing stored
        std::string tag;
        int status;
        int versionCode;
        bool shown;
    };
    // An offer passes when its code is greater than the stored one, its status is not 1 and its
    // tag is the dialog's. With 7 stored, code 7 is refused and 8 is shown; with nothing stored, 0
    // still beats the default of -1.
    const Case cases[] = {
        {-2, "update.dialog.tag", 0, 0, true},  // -1 by default lets 0 through
        {-2, "update.dialog.tag", 2, 7, true}, {-2, "update.dialog.tag", 1, 7, false},
        {7, "update.dialog.tag", 0, 7, false},                                         // declined this version
        {7, "update.dialog.tag", 0, 8, true},  {-2, "update.layer.tag", 0, 9, false},  // not this screen's check
    };
    makeHome();
    for (const Case& c : cases) {
        if (c.stored == -2) {
            // Removing the key makes the controller use its own default. Storing -1 instead would
            // leave that default untested.
            settings()->removeKey("update.dialog.versioncode");
        } else {
            settings()->setIntegerForKey("update.dialog.versioncode", c.stored);
        }
        sendUpdateAnswer(c.tag, c.status, c.versionCode);
        UpdateVersionDialog* dialog = PlatformInterface::getInstance()->getUpdateVersionDialog();
        EXPECT_EQ(dialog != nullptr, c.shown)
            << c.tag << " status " << c.status << " code " << c.versionCode << " stored " << c.stored;
        if (dialog) {
            EXPECT_EQ(dialog->getVersionUpdateInfo()->getVersionCode(), c.versionCode);
            // Closes the dialog, otherwise the next case would find this one and take it for its
            // own.
            PlatformInterface::getInstance()->removeUpdateDialog();
        }
    }
    // Another screen's answer goes to the open settings screen.
    openSettings();
    take();
    // The same answer as in the last case above, which had no effect while no settings screen was
    // open.
    sendUpdateAnswer("update.layer.tag", 0, 9);
    EXPECT_EQ(take(), std::vector<std::string>{"setting.update"});
}

TEST_F(MainLayerTest, WallpaperHandOverStoresTheBlurAndRefreshesEveryScreen) {
    writeImage("new.jpg", 1280, 720);
    makeHome();
    TestSetting* setting = openSettings();
    openIn<TestWallpaper>(setting, &SettingLayer::setWallpaperLayer);
    // The plain wallpaper's key is switched before the event goes out. The event brings only the
    // blurred copy, and the background is then loaded from this key.
    settings()->setStringForKey("main_bg_image_normal_tag", "new.jpg");
    struct Case {
        bool result;
        const char* blurAfter;
    };
    for (const Case& c : {Case{true, "/files/wallpaper/blur_new.jpg"}, Case{false, "new.jpg"}}) {
        take();
        // Lives on the stack, so the receiver must only read it. This differs from the update
        // answer, which is allocated with new and released by the controller.
        BlurData blur;
        blur.setFilePath("/files/wallpaper/blur_new.jpg");
        // On failure the blur key gets the name of the plain wallpaper. The successful case runs
        // first, so the second one also has to replace the blurred path already stored.
        blur.setResult(c.result);
        dispatcher()->dispatchCustomEvent("android.wallpaper.change.action", &blur);
        EXPECT_EQ(settings()->getStringForKey("main_bg_image_tag"), c.blurAfter);
        // The order counts too: the wallpaper grid is refreshed before the settings screen that
        // holds it.
        EXPECT_EQ(take(), (std::vector<std::string>{"wallpaper.bg", "setting.bg"}));
        EXPECT_EQ(home_->getBackground()->getFileName(), "new.jpg");
        // The image is 1280 wide, so it has to be scaled by 1.5 to fill the 1920.
        EXPECT_FLOAT_EQ(home_->getBackground()->getBoundingBox().size.width, 1920);
    }
}

TEST_F(MainLayerTest, StatusBarFollowsTheHostAndIsRebuiltInTheForeground) {
    host_.reply("time", "getTime", "1427767140000");  // 09:59 in UTC+8
    makeHome();
    MainStatusBarLayer* first = home_->getMainStatusBarLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent()->getParent(), static_cast<Node*>(home_->getStatusView()));

    // In seconds, while getTime answers in milliseconds. It is 60 s after the reply above, which
    // takes the clock from 09:59 to 10:00 and the first hour digit from 0 to 1.
    int64_t minute = 1427767200;
    dispatcher()->dispatchCustomEvent("android.time.action", &minute);
    advance(1.0);
    EXPECT_EQ(first->getChildByTag<Label>(1)->getString(), "1");
    EXPECT_EQ(first->getCurTime()->tm_hour, 10);

    host_.reply("time", "getTime", "1427770800000");  // 11:00
    PlatformInterface::getInstance()->enterForeground();
    advance(0.05);
    // The rebuild is delayed: 0.05 s after the return the old bar is still there, and by 0.15 s
    // the new one has taken its place.
    EXPECT_EQ(home_->getMainStatusBarLayer(), first);
    advance(0.1);
    // A new bar (the old one may be freed and its memory reused) built
    // for the host's time now.
    MainStatusBarLayer* rebuilt = home_->getMainStatusBarLayer();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getCurTime()->tm_hour, 11);
    EXPECT_EQ(rebuilt->getPosition(), Vec2(0, 0));
    // One child means the old bar was taken out and not just covered by the new one.
    EXPECT_EQ(home_->getStatusView()->getContainer()->getChildrenCount(), 1u);
}

TEST_F(MainLayerTest, ANewLanguageOnComingBackBuildsTheHomeScreenAgainInIt) {
    host_.reply("time", "getTime", "1427767140000");  // 01:59 UTC
    ViewerLocale::instance().refreshLanguage();       // the host says nothing: zh-CN
    makeHome();
    EXPECT_EQ(LanguageManager::getInstance()->currentLanguage(), "zh-CN");
    EXPECT_EQ(home_->getMainStatusBarLayer()->getChildByTag<Label>(1)->getString(), "0");  // 09:59

    // While another app ran, the viewer chose English in New York.
    host_.reply("common", "getLocale", "en-US");
    // The offset is in seconds: -14400 is four hours behind UTC.
    host_.reply("time", "getUtcOffset", "-14400");
    PlatformInterface::getInstance()->enterForeground();
    advance(0.2);
    EXPECT_EQ(LanguageManager::getInstance()->currentLanguage(), "en");
    std::vector<MainLayer*> homes;
    // home_ still points at the screen that was replaced, which may be freed by now, so the new
    // one is looked up in the root layer. Finding exactly one also shows that the old screen has
    // left.
    for (Node* child : root()->getChildren()) {
        if (auto* home = dynamic_cast<MainLayer*>(child)) homes.push_back(home);
    }
    ASSERT_EQ(homes.size(), 1u);
    MainStatusBarLayer* bar = homes[0]->getMainStatusBarLayer();
    ASSERT_NE(bar, nullptr);
    // 01:59 UTC is 9:59 PM the day before in New York, on a 12-hour clock.
    EXPECT_EQ(bar->getChildByTag<Label>(1)->getString(), "");
    EXPECT_EQ(bar->getChildByTag<Label>(2)->getString(), "9");
    ASSERT_NE(bar->getClockMark(), nullptr);
    EXPECT_EQ(bar->getClockMark()->getString(), text("clock_pm"));
    // The line above looks the text up in the current language and would hold in any of them; the
    // literal pins it to English.
    EXPECT_EQ(bar->getClockMark()->getString(), "PM");

    // The same language again changes nothing: only the bar is rebuilt.
    MainLayer* kept = homes[0];
    PlatformInterface::getInstance()->enterForeground();
    advance(0.2);
    const auto& children = root()->getChildren();
    // Only compares pointers, so nothing is read through kept if the screen was replaced and freed
    // after all.
    EXPECT_NE(std::find(children.begin(), children.end(), kept), children.end());
}

TEST_F(MainLayerTest, EventsForClosedScreensStillReleaseTheirPayloads) {
    host_.reply("app", "getAppList", R"({"data":{"list":[{"pkgName":"com.tv","label":"TV"}]}})");
    settings()->setStringForKey("main.tv.packagename", "com.tv");
    makeHome();
    // Tiles are made when the wheel first opens, and the live TV tile's label is read further
    // down.
    openWheel();
    // Under the sanitizer a record or list left behind, or freed twice, fails.
    auto* list = new AppInfoDataVec();
    list->items.push_back(new AppInfoData());
    dispatcher()->dispatchCustomEvent("android.app.update.list", list);
    dispatcher()->dispatchCustomEvent("android.wifi.list.change.action", new WifiInfoVec());

    // The package matches the one stored for live TV, so its removal sets the app flag to 1.
    // Adding the same package again brings the flag back to 0 and puts the new name on the tile.
    auto* removed = new AppInfoData();
    removed->setPackageName("com.tv");
    dispatcher()->dispatchCustomEvent("android.app.DELETE", removed);
    EXPECT_EQ(strip()->getTvAppInfoData()->getAppFlag(), 1) << "the strip heard it";

    auto* added = new AppInfoData();
    added->setPackageName(strip()->getTvAppInfoData()->getPackageName());
    added->setLabel("Back again");
    dispatcher()->dispatchCustomEvent("android.app.add", added);
    EXPECT_EQ(strip()->getTvAppInfoData()->getAppFlag(), 0);
    EXPECT_EQ(strip()->getBtn(MainBtnContainerLayer::BTN_TV)->getLabel()->getString(), "Back again");

    for (const char* name :
         {"android.app.add", "android.app.DELETE", "android.download.apk.action", "android.version.update",
          "android.wallpaper.change.action", "onAndroidKeyUp", "android.wifi.status.action"}) {
        dispatcher()->dispatchCustomEvent(name, nullptr);  // no payload: ignored
    }
}

TEST_F(MainLayerTest, ListenersOnlyHearWhileInTheSceneAndGoWithTheLayer) {
    const size_t before = dispatcher()->listenerCount();
    MainLayer* home = MainLayer::create();
    // An extra reference keeps the layer alive through removeFromParent, so the test decides when
    // it goes. The release and the pool drain below give up the remaining references, and only
    // then can the listeners be counted.
    home->retain();
    dispatcher()->dispatchCustomEvent("android.enter.foreground");  // not in the scene yet
    root()->addChild(home, 1);
    // At least, not exactly: screens inside the layer may register listeners of their own on
    // entering.
    EXPECT_GE(dispatcher()->listenerCount(), before + MainLayer::kListenerCount);
    home->removeFromParent();
    home->release();
    AutoreleasePool::current().drain();
    EXPECT_LE(dispatcher()->listenerCount(), before);
}

}  // namespace

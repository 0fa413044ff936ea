/*
 * Runs the home screen: it stacks wallpaper, button strip and status bar, and passes keys and host
 * events to the screen that is open. Keys go to the shell handlers first, then in most cases
 * through a gate the host controls, then to the update dialog, the settings screen, the
 * application screen or the strip, in that order. Host events arrive through the listeners made in
 * addListeners, and several carry heap objects that a handler must hand on or delete.
 * settingLayer_ and applicationLayer_ tell which screens are open, so closing one must also clear
 * its pointer.
 */
#include "Classes/home/MainLayer.h"

#include <cstdint>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/BlurData.h"
#include "Classes/Data/CustKeyEventData.h"
#include "Classes/Data/DownLoadApkData.h"
#include "Classes/Data/HostMessageDispatcher.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/Data/ViewerLocale.h"
#include "Classes/Data/WifiInfoVec.h"
#include "Classes/apps/ApplicationLayer.h"
#include "Classes/common/BlurredWallpaper.h"
#include "Classes/common/ScreenSprite.h"
#include "Classes/common/ToastLayer.h"
#include "Classes/home/LogoLayer.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainBtnLayer.h"
#include "Classes/home/MainStatusBarLayer.h"
#include "Classes/home/ScreenSaverLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/settings/UpdateVersionDialog.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ScrollView.h"
#include "engine/core/StoredSettings.h"

using namespace engine;

namespace {
constexpr const char* kBlurBgKey = "main_bg_image_tag";
constexpr const char* kUpdateVersionKey = "update.dialog.versioncode";
constexpr const char* kDefaultBlurBg = "blur_bg.jpg";
constexpr float kStatusViewHeight = 100;
// Measured from the top of the window to the bottom edge of the status view. With a window 1080
// high, the view spans 945 to 1045.
constexpr float kStatusViewTopGap = 135;

PlatformInterface* host() { return PlatformInterface::getInstance(); }
StoredSettings* settings() { return StoredSettings::getInstance(); }
bool isOk(KeyCode key) { return key == KeyCode::KEY_DPAD_CENTER || key == KeyCode::KEY_ENTER; }
bool isArrow(KeyCode key) {
    return key == KeyCode::KEY_LEFT_ARROW || key == KeyCode::KEY_RIGHT_ARROW || key == KeyCode::KEY_UP_ARROW ||
           key == KeyCode::KEY_DOWN_ARROW;
}

// Removes a screen from its parent, stopping its actions and timers.
void closeScreen(Node* screen) {
    // The caller must clear its own pointer to the screen afterwards, because the key routing
    // reads a non-null pointer as an open screen.
    if (screen) screen->removeFromParentAndCleanup(true);
}
}  // namespace

MainLayer::~MainLayer() {
    if (screenSaver_) screenSaver_->release();  // normally gone with onExit
    EventDispatcher* dispatcher =
        Director::getInstanceIfExists() ? Director::getInstance()->getEventDispatcher() : nullptr;
    // addListeners retained each listener, so these pointers are still valid here even if the
    // dispatcher has already dropped its own reference. Each one is taken off the dispatcher
    // before that last reference is given up, since its lambda captures this.
    for (EventListenerCustom*& listener : listeners_) {
        if (!listener) continue;
        if (dispatcher) dispatcher->removeEventListener(listener);
        listener->release();
        listener = nullptr;
    }
}

std::vector<std::string> MainLayer::firstImages() {
    std::vector<std::string> images;
    const std::string bg = settings()->getStringForKey(kBackgroundKey, kDefaultBackground);
    // The same fallback as in init, but without writing the setting, so the list names the
    // wallpaper that init will really show.
    images.push_back(BlurredWallpaper::isUsable(bg) ? bg : kDefaultBackground);
    images.push_back(MainBtnContainerLayer::kHubLogoImage);
    // Ends at the first index whose file name is empty, which is the one after the last table
    // entry.
    for (int i = 0; *MainBtnLayer::iconFileForIndex(i); ++i) images.push_back(MainBtnLayer::iconFileForIndex(i));
    images.push_back(MainBtnLayer::kShadowImage);
    images.push_back(MainBtnLayer::kColorDiscImage);
    return images;
}

bool MainLayer::init() {
    if (!Layer::init()) return false;
    // Registered before any child exists, so the handlers check strip_, statusBar_ and the screen
    // pointers before using them.
    addListeners();
    const Size win = Director::getInstance()->getWinSize();

    std::string bg = settings()->getStringForKey(kBackgroundKey, kDefaultBackground);
    LUMO_LOGD("MainLayer::init depath = %s", bg.c_str());
    // A wallpaper that has gone, or that no decoder may take (cut short, a
    // JPEG of thousands of scans that would hold up every start), gives way
    // to the package's own.
    if (!BlurredWallpaper::isUsable(bg)) {
        settings()->setStringForKey(kBackgroundKey, kDefaultBackground);
        bg = kDefaultBackground;
        // The blurred copy belongs to the wallpaper just given up, so both settings are changed
        // together.
        settings()->setStringForKey(kBlurBgKey, kDefaultBlurBg);
    }
    // The blurred copy the other screens show may have gone on its own.
    BlurredWallpaper::repairStoredSetting();
    background_ = ScreenSprite::create(bg);
    ScreenSprite::scaleToFill(background_, win.width, win.height);
    background_->setPosition(win.width / 2, win.height / 2);
    addChild(background_);

    strip_ = MainBtnContainerLayer::create();
    if (strip_) {
        // The delegate is set before checkTvAndMove, so the strip already has someone to report to
        // when it starts moving buttons.
        strip_->setDelegate(this);
        addChild(strip_);
        strip_->checkTvAndMove();
    }

    statusView_ = ScrollView::create(Size(win.width, kStatusViewHeight));
    statusView_->setDirection(ScrollView::Direction::VERTICAL);
    statusView_->setPosition(0, win.height - kStatusViewTopGap);
    addChild(statusView_);
    createStatusBar();
    return true;
}

void MainLayer::createStatusBar() {
    // Also called by delayToTime, which clears the old bar first. Time and Wi-Fi title are read
    // from the host on each call, so a new bar starts with current values.
    statusBar_ = MainStatusBarLayer::create();
    if (!statusBar_) return;
    statusBar_->showView(host()->getAndroidTime(), host()->getWifiTitle());
    statusBar_->setPosition(0, 0);
    statusView_->addChild(statusBar_);
}

void MainLayer::addListeners() {
    using Handler = void (MainLayer::*)(EventCustom*);
    // The table and listeners_ share kListenerCount, so a new event needs that count raised too.
    // One entry too many does not compile; one too few leaves a null name and handler at the end.
    static const struct {
        const char* name;
        Handler handler;
    } kTable[kListenerCount] = {
        {"keyboardKeyLongPress", &MainLayer::onKeyboardKeyLongPress},
        {"onAndroidKeyUp", &MainLayer::onKeyboardKeyUp},
        {"android.time.action", &MainLayer::updateMainStatusTime},
        {"android.app.update.list", &MainLayer::updateAppList},
        {"android.enter.foreground", &MainLayer::enterForeground},
        {"android.app.add", &MainLayer::addItemCallback},
        {"android.app.DELETE", &MainLayer::deleItemCallback},
        {"android.wifi.change.action", &MainLayer::wifiChangeCallback},
        {"android.wifi.list.change.action", &MainLayer::wifiListChangeCallback},
        {"android.wifi.status.action", &MainLayer::wifiStatusCallback},
        {"android.wallpaper.change.action", &MainLayer::wallpaperCallback},
        {"android.download.apk.action", &MainLayer::downloadApkCallback},
        {"main.btn.tv.action", &MainLayer::tvChangeCallback},
        {"main.btn.move.action", &MainLayer::moveChangeCallback},
        {"android.version.update", &MainLayer::checkUpdateResult},
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < kListenerCount; ++i) {
        // Copied into a local so that each lambda holds its own handler.
        const Handler handler = kTable[i].handler;
        EventListenerCustom* listener =
            EventListenerCustom::create(kTable[i].name, [this, handler](EventCustom* e) { (this->*handler)(e); });
        // This reference belongs to listeners_ and is given back in the destructor.
        listener->retain();
        listeners_[i] = listener;
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
}

void MainLayer::onEnter() {
    Layer::onEnter();
    if (!isKeyboardEnabled()) setKeyboardEnabled(true);
    // The answer comes back later as "android.version.update"; checkUpdateResult recognises it by
    // this tag.
    host()->checkUpdate(kUpdateDialogTag);
    addScreenSaver();
}

void MainLayer::onExit() {
    removeShellLayers();
    Layer::onExit();
}

// ---------------------------------------------------------------- keys

bool MainLayer::keyGateOpen() const { return host()->getRemoteController(); }

bool MainLayer::updateDialogShown() const { return host()->getUpdateVersionDialog() != nullptr; }

// Acts on key-down: arrows and paging work here, while OK, Menu, Home and the closing of screens
// wait for the key-up. Back does one thing here, packing up an open wheel when no dialog or screen
// covers it.
void MainLayer::onKeyPressed(KeyCode key, Event*) {
    if (shellKeyDown(key)) return;
    if (!keyGateOpen()) return;
    switch (key) {
    case KeyCode::KEY_BACK:
        if (!updateDialogShown() && !settingLayer_ && !applicationLayer_ && strip_ && !strip_->packUpFlag) {
            strip_->packUpOper();
        }
        break;
    case KeyCode::KEY_LEFT_ARROW: leftArrowOper(); break;
    case KeyCode::KEY_RIGHT_ARROW: rightArrowOper(); break;
    case KeyCode::KEY_UP_ARROW: upArrowOper(); break;
    case KeyCode::KEY_DOWN_ARROW: downArrowOper(); break;
    case KeyCode::KEY_PAGE_UP: pageOper(false); break;
    case KeyCode::KEY_PAGE_DOWN: pageOper(true); break;
    default: break;
    }
}

// The event is not looked at: whichever key was held, a long press the shell does not take works
// like Menu.
void MainLayer::onKeyboardKeyLongPress(EventCustom*) {
    if (shellLongPress()) return;
    menuArrowOper();
}

void MainLayer::onKeyboardKeyUp(EventCustom* event) {
    auto* data = static_cast<CustKeyEventData*>(event->getUserData());
    if (!data) return;
    const KeyCode key = data->getKeyCode();
    if (shellKeyUp(key)) return;
    if (key == KeyCode::KEY_BACK) {
        if (keyGateOpen()) {
            backArrowOper();
        } else {
            // While the gate is closed, Back does no more than take away the loading overlay; the
            // screens beneath stay as they are.
            host()->removeLoadingLayer();
        }
    } else if (key == KeyCode::KEY_MENU) {
        menuArrowOper();
    } else if (isArrow(key)) {
        if (keyGateOpen() && strip_) {
            // Holding an arrow speeds the wheel up, so letting go restores the normal step time.
            // The schedule is stopped even if the speed-up had not begun yet, or it could still
            // start after the release.
            if (strip_->accelerateFlag) strip_->resetBtnAnimationDur();
            strip_->stopAcclerateSchedule();
        }
    } else if (isOk(key)) {
        // -1 stands for the button the strip currently has in focus.
        if (keyGateOpen()) enterArrowOper(-1);
    } else if (key == KeyCode::KEY_HOME) {
        // From anywhere, a loading overlay included.
        if (!keyGateOpen()) host()->removeLoadingLayer();
        homeOper();
    }
}

// ---------------------------------------------------------------- arrows

namespace {
// An arrow for a screen that takes all four.
template <typename Screen>
void pressArrow(Screen* screen, MainLayer::Arrow arrow) {
    // Works for any screen class that has these four methods, without a common base class.
    switch (arrow) {
    case MainLayer::Arrow::Up: screen->upArrowOper(); break;
    case MainLayer::Arrow::Down: screen->downArrowOper(); break;
    case MainLayer::Arrow::Left: screen->leftArrowOper(); break;
    case MainLayer::Arrow::Right: screen->rightArrowOper(); break;
    }
}

// The wallpaper grid spells its Right operation its own way.
void pressArrow(WallpaperLayer* grid, MainLayer::Arrow arrow) {
    // For a WallpaperLayer pointer, overload resolution prefers this plain function to the
    // template above, so callers write the same pressArrow call for every screen.
    switch (arrow) {
    case MainLayer::Arrow::Up: grid->upArrowOper(); break;
    case MainLayer::Arrow::Down: grid->downArrowOper(); break;
    case MainLayer::Arrow::Left: grid->leftArrowOper(); break;
    case MainLayer::Arrow::Right: grid->rigthArrowOper(); break;
    }
}

// An arrow for a screen that takes only Left and Right.
template <typename Screen>
void pressSideArrow(Screen* screen, MainLayer::Arrow arrow) {
    // Up and Down fall through both tests and are dropped.
    if (arrow == MainLayer::Arrow::Left) screen->leftArrowOper();
    if (arrow == MainLayer::Arrow::Right) screen->rightArrowOper();
}
}  // namespace

void MainLayer::upArrowOper() { routeArrow(Arrow::Up); }
void MainLayer::downArrowOper() { routeArrow(Arrow::Down); }
void MainLayer::leftArrowOper() { routeArrow(Arrow::Left); }
void MainLayer::rightArrowOper() { routeArrow(Arrow::Right); }

// The first open screen in the fixed order takes the arrow.
void MainLayer::routeArrow(Arrow arrow) {
    // The order matters because several of these can be open at once: a dialog over the settings
    // screen takes the arrow, and the settings screen beneath must not move.
    if (UpdateVersionDialog* dialog = host()->getUpdateVersionDialog()) {
        pressArrow(dialog, arrow);
    } else if (settingLayer_) {
        routeSettingsArrow(arrow);
    } else if (applicationLayer_) {
        pressArrow(applicationLayer_, arrow);
    } else {
        turnStrip(arrow == Arrow::Up || arrow == Arrow::Left);
    }
}

// Inside the settings screen: its innermost open sub-screen, or the menu
// itself. The about and boot-start screens take no arrows.
void MainLayer::routeSettingsArrow(Arrow arrow) {
    // The two empty branches are deliberate stops: without them an arrow pressed on the about or
    // boot-start screen would move the settings menu behind it. The order of the tests matches
    // enterArrowOper and closeSettingsLevel, so arrows, OK and Back agree on which sub-screen is
    // in front.
    SettingLayer* setting = settingLayer_;
    if (WifiMainLayer* wifi = setting->getWifiMainLayer()) {
        pressArrow(wifi, arrow);
    } else if (WallpaperLayer* wallpaper = setting->getWallpaperLayer()) {
        pressArrow(wallpaper, arrow);
    } else if (setting->getAboutLayer()) {
    } else if (CheckUpdateLayer* check = setting->getCheckUpdateLayer()) {
        pressArrow(check, arrow);
    } else if (setting->getBootStartLayer()) {
    } else {
        pressSideArrow(setting, arrow);
    }
}

// On the bare home screen any arrow opens a packed wheel; otherwise Up and
// Left turn it one way, Down and Right the other.
void MainLayer::turnStrip(bool upward) {
    if (!strip_) return;
    // The arrow that opens the wheel is used up by that; it takes another press to turn it.
    if (strip_->packUpFlag) {
        strip_->openUpOper();
    } else if (upward) {
        strip_->showUpAnimation();
    } else {
        strip_->showDownAnimation();
    }
}

// ---------------------------------------------------------------- OK

void MainLayer::enterArrowOper(int index) {
    LUMO_LOGD("MainLayer::enterArrowOper line = %d", 885);
    if (UpdateVersionDialog* dialog = host()->getUpdateVersionDialog()) {
        LUMO_LOGD("MainLayer::enterArrowOper line = %d", 888);
        dialog->enterArrowOper();
        return;
    }
    LUMO_LOGD("MainLayer::enterArrowOper line = %d", 892);
    if (settingLayer_) {
        if (WifiMainLayer* wifi = settingLayer_->getWifiMainLayer()) {
            wifi->enterArrowOper();
        } else if (WallpaperLayer* wallpaper = settingLayer_->getWallpaperLayer()) {
            wallpaper->enterArrowOper(-1);
        } else if (settingLayer_->getAboutLayer()) {
        } else if (CheckUpdateLayer* check = settingLayer_->getCheckUpdateLayer()) {
            const int answer = check->enterArrowOper();
            // Answers 1 and 2 close the check screen and return to the settings menu; with any
            // other answer it stays open.
            if (answer == 1 || answer == 2) {
                closeScreen(check);
                settingLayer_->setCheckUpdateLayer(nullptr);
            }
        } else if (BootStartLayer* boot = settingLayer_->getBootStartLayer()) {
            boot->enterArrowOper();
        } else {
            settingLayer_->enterArrowOper(-1);
        }
        return;
    }
    if (applicationLayer_) {
        applicationLayer_->enterArrowOper();
        return;
    }
    if (!strip_) return;
    // On a packed wheel OK just opens it, whatever index was passed, and no button is run.
    if (strip_->packUpFlag) {
        strip_->openUpOper();
        return;
    }
    const int button = index == -1 ? strip_->getCurOperIndex() : index;
    // The press is dropped, not stored, while the strip has this flag set.
    if (strip_->resetDurFlag) return;
    openMainButton(button);
}

// Expects strip_ to be set, which enterArrowOper checks before calling. The index is tested before
// it is used on the report table.
void MainLayer::openMainButton(int index) {
    static const char* const kReportKeys[] = {nullptr,       "setting", "more_application",
                                              "lumo_market", "tv_live", "move_order"};
    if (index < 0 || index >= MainBtnContainerLayer::BTN_COUNT) return;
    // The pack-up button has a null key, so pressing it is not reported.
    if (kReportKeys[index]) {
        host()->sendEvent("home_click", localText("home_click"), localText(kReportKeys[index]), "");
    }
    switch (index) {
    case MainBtnContainerLayer::BTN_PACK_UP: strip_->packUpOper(); break;
    case MainBtnContainerLayer::BTN_SETTING:
        if (SettingLayer* setting = SettingLayer::create()) {
            // The layer tree owns the screen once it is added; settingLayer_ is a plain pointer
            // that marks it as open and sends the keys there.
            settingLayer_ = setting;
            addChild(setting);
        }
        break;
    case MainBtnContainerLayer::BTN_ALL_APPS:
        if (ApplicationLayer* apps = ApplicationLayer::create()) {
            applicationLayer_ = apps;
            // The list is filled in before the screen joins the scene.
            apps->showView(host()->getApplist());
            addChild(apps);
        }
        break;
    case MainBtnContainerLayer::BTN_MARKET: strip_->marketBtnAction(); break;
    case MainBtnContainerLayer::BTN_TV: strip_->tvBtnAction(); break;
    case MainBtnContainerLayer::BTN_MOVE: strip_->moveBtnAction(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- Back, Menu

void MainLayer::backArrowOper() {
    if (updateDialogShown()) {
        host()->removeUpdateDialog();
        return;
    }
    if (settingLayer_) {
        closeSettingsLevel();
        return;
    }
    if (applicationLayer_) {
        if (applicationLayer_->getApplicationMenuLayer()) {
            applicationLayer_->removeMenuLayer();
        } else {
            closeScreen(applicationLayer_);
            applicationLayer_ = nullptr;
        }
    }
    // On the bare home screen Back was handled on key-down (packing up).
}

// Closes the innermost screen at or under the settings screen.
void MainLayer::closeSettingsLevel() {
    // One press takes away one level. From a Wi-Fi detail screen it takes three to get home: the
    // detail, the Wi-Fi list, then the settings screen. Each branch clears the pointer its owner
    // holds, or the next key would go to a removed screen.
    SettingLayer* setting = settingLayer_;
    if (WifiMainLayer* wifi = setting->getWifiMainLayer()) {
        if (WifiInfoLayer* detail = wifi->getWifiInfoLayer()) {
            closeScreen(detail);
            wifi->setWifiInfoLayer(nullptr);
        } else if (WifiLoginLayer* login = wifi->getWifiLoginLayer()) {
            // An open on-screen keyboard is told to go back first, and the login screen then
            // closes on the same press.
            if (login->getKeyShowFlag()) login->backArrowOper();
            closeScreen(login);
            wifi->setWifiLoginLayer(nullptr);
        } else {
            // Sent when the Wi-Fi list itself is left, not when one of its sub-screens closes.
            host()->sendAccessPointChange(false);
            closeScreen(wifi);
            setting->setWifiMainLayer(nullptr);
        }
    } else if (WallpaperLayer* wallpaper = setting->getWallpaperLayer()) {
        if (WallpaperPreviewLayer* preview = wallpaper->getWallpaperPreviewLayer()) {
            closeScreen(preview);
            wallpaper->setWallpaperPreviewLayer(nullptr);
        } else {
            closeScreen(wallpaper);
            setting->setWallpaperLayer(nullptr);
        }
    } else if (AboutLayer* about = setting->getAboutLayer()) {
        closeScreen(about);
        setting->setAboutLayer(nullptr);
    } else if (CheckUpdateLayer* check = setting->getCheckUpdateLayer()) {
        closeScreen(check);
        setting->setCheckUpdateLayer(nullptr);
    } else if (BootStartLayer* boot = setting->getBootStartLayer()) {
        closeScreen(boot);
        setting->setBootStartLayer(nullptr);
    } else {
        closeScreen(setting);
        settingLayer_ = nullptr;
    }
}

void MainLayer::menuArrowOper() {
    // The menu belongs to the application screen, so elsewhere the key does nothing.
    if (keyGateOpen() && !updateDialogShown() && applicationLayer_) {
        applicationLayer_->showApplicationMenuLayer();
    }
}

// ---------------------------------------------------------------- events

void MainLayer::updateMainStatusTime(EventCustom* event) {
    // The payload holds the time in seconds; one value feeds both the status bar and the screen
    // saver, so the two clocks agree.
    const int64_t time = HostMessageDispatcher::secondsFromUserData(event->getUserData());
    // Each minute the zone's offset is asked again, so a change to or from
    // daylight saving time shows at once.
    ViewerLocale::instance().refreshUtcOffset();
    if (statusBar_) statusBar_->showTimeAnimation(time);
    if (screenSaver_) screenSaver_->setHostTime(time);
}

void MainLayer::updateAppList(EventCustom* event) {
    // The list must end up somewhere: the open application screen gets it, otherwise it goes back
    // to the host to be freed.
    auto* list = static_cast<AppInfoDataVec*>(event->getUserData());
    if (applicationLayer_) {
        applicationLayer_->showView(list);
    } else {
        host()->deleAppInfoDataVec(list);
    }
}

void MainLayer::enterForeground(EventCustom*) {
    if (screenSaver_) screenSaver_->noteActivity();
    // The viewer may have changed the language or the zone while another
    // app had the screen.
    ViewerLocale& locale = ViewerLocale::instance();
    locale.refreshUtcOffset();
    if (locale.refreshLanguage()) {
        // The whole layer is about to be replaced, so the status bar refresh below would be wasted
        // work.
        rebuildHome();
        return;
    }
    scheduleOnce(&MainLayer::delayToTime, 0.1f);
}

void MainLayer::rebuildHome() {
    // The lambda captures root and not this, because it removes this very layer while it runs.
    Node* root = getParent();
    if (!root) return;
    // Every screen is built from the table in use, so a new language means
    // new screens: the home screen is made again (the viewer starts from it),
    // with the overlays of the old texts gone; an update offer on screen is
    // shown again in the new language. It happens on the root layer's
    // timer, after this layer's event delivery is over.
    root->scheduleOnce(
        [root](float) {
            PlatformInterface* platform = PlatformInterface::getInstance();
            VersionUpdateInfo* offer = nullptr;
            if (UpdateVersionDialog* dialog = platform->getUpdateVersionDialog()) {
                // Copied before removeUpdateDialog, since the original belongs to the dialog that
                // is about to go.
                if (dialog->getVersionUpdateInfo()) offer = new VersionUpdateInfo(dialog->getVersionUpdateInfo());
            }
            platform->removeUpdateDialog();
            platform->removeLoadingLayer();
            // The children are collected first, because removing them inside the loop would change
            // the list being walked.
            std::vector<Node*> old;
            for (Node* child : root->getChildren()) {
                if (dynamic_cast<MainLayer*>(child) || dynamic_cast<ToastLayer*>(child)) old.push_back(child);
            }
            for (Node* child : old) child->removeFromParentAndCleanup(true);
            if (MainLayer* home = MainLayer::create()) root->addChild(home, LogoLayer::kMainLayerZOrder);
            if (offer) platform->showUpdateDialog(offer);
        },
        0, "lumo.language.rebuild");
}

void MainLayer::delayToTime(float) {
    // Replaces the bar instead of updating it, which makes createStatusBar ask the host again for
    // what changed while another app was in front.
    if (statusBar_) statusBar_->removeFromParentAndCleanup(true);
    statusBar_ = nullptr;
    createStatusBar();
}

void MainLayer::addItemCallback(EventCustom* event) {
    auto* app = static_cast<AppInfoData*>(event->getUserData());
    if (!app) return;
    // Set when the application screen takes the object over. The strip looks at it in either case,
    // so the delete has to come last.
    bool kept = false;
    if (applicationLayer_) kept = applicationLayer_->addAppItem(app);
    if (strip_) strip_->installApkCallback(app);
    if (!kept) delete app;
}

void MainLayer::deleItemCallback(EventCustom* event) {
    auto* app = static_cast<AppInfoData*>(event->getUserData());
    if (!app) return;
    if (applicationLayer_) applicationLayer_->deleAppItem(app);
    if (strip_) strip_->unInstallApkCallback(app);
    // Neither receiver takes this object over, so it is freed here after both have seen it, and
    // they must not hold on to the pointer.
    delete app;
}

void MainLayer::wifiChangeCallback(EventCustom* event) {
    // The state number travels in the pointer value itself: a state of 3 arrives as address 3. It
    // must not be dereferenced or freed.
    const int state = static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData()));
    if (!settingLayer_) return;
    if (WifiMainLayer* wifi = settingLayer_->getWifiMainLayer()) wifi->wifiChange(state);
}

void MainLayer::wifiListChangeCallback(EventCustom* event) {
    auto* list = static_cast<WifiInfoVec*>(event->getUserData());
    // As with the app list, the open Wi-Fi screen takes the list, or the host frees it.
    WifiMainLayer* wifi = settingLayer_ ? settingLayer_->getWifiMainLayer() : nullptr;
    if (wifi) {
        wifi->updateScrollView(list);
    } else {
        host()->deleWifiInfoVec(list);
    }
}

void MainLayer::wifiStatusCallback(EventCustom* event) {
    const auto* text = static_cast<const char*>(event->getUserData());
    // The text is copied into a string before it is passed on.
    if (statusBar_ && text) statusBar_->updateWifiStatus(std::string(text));
}

void MainLayer::wallpaperCallback(EventCustom* event) {
    auto* blur = static_cast<BlurData*>(event->getUserData());
    if (!blur) return;
    settings()->setStringForKey(kBlurBgKey, blur->getFilePath());
    if (!blur->getResult()) {
        // When blurring failed, the path stored just above is replaced by the plain wallpaper's,
        // so the other screens still have a picture to show.
        settings()->setStringForKey(kBlurBgKey, settings()->getStringForKey(kBackgroundKey, kDefaultBackground));
    }
    if (settingLayer_) {
        // The settings are written before this point because each updateBg is meant to pick up the
        // new picture; the one below reads its path from them.
        if (WallpaperLayer* wallpaper = settingLayer_->getWallpaperLayer()) wallpaper->updateBg();
        settingLayer_->updateBg();
    }
    updateBg();
}

void MainLayer::updateBg() {
    if (!background_) return;
    const Size win = Director::getInstance()->getWinSize();
    background_->setTexture(settings()->getStringForKey(kBackgroundKey, kDefaultBackground));
    // The new picture may differ in size from the old one, whose scale the sprite would otherwise
    // keep.
    ScreenSprite::scaleToFill(background_, win.width, win.height);
}

void MainLayer::downloadApkCallback(EventCustom* event) {
    auto* data = static_cast<DownLoadApkData*>(event->getUserData());
    if (data && strip_) strip_->downloadApkCallback(data);
}

void MainLayer::tvChangeCallback(EventCustom* event) {
    if (strip_) strip_->tvBtnChangeAction(static_cast<AppInfoData*>(event->getUserData()));
}

void MainLayer::moveChangeCallback(EventCustom* event) {
    if (strip_) strip_->moveBtnChangeAction(static_cast<AppInfoData*>(event->getUserData()));
}

void MainLayer::checkUpdateResult(EventCustom* event) {
    auto* info = static_cast<VersionUpdateInfo*>(event->getUserData());
    if (!info) return;
    // Answers to the check made in onEnter carry this tag; the rest were asked for elsewhere and
    // go to the settings screen if it is open.
    if (info->getTag() == kUpdateDialogTag) {
        const int status = info->getStatus();
        const int declined = settings()->getIntegerForKey(kUpdateVersionKey, -1);
        // An offer is shown only if it is newer than the stored version code. With 12 stored,
        // version 12 stays quiet and 13 is shown; with nothing stored, -1 lets any code from 0 up
        // through.
        if ((status == 0 || status == 2) && declined < info->getVersionCode()) {
            // The dialog gets its own copy, because info is deleted at the end of this method.
            host()->showUpdateDialog(new VersionUpdateInfo(info));
        }
    } else if (settingLayer_) {
        settingLayer_->checkUpdateResult(event);
    }
    // Reached on both paths, so the settings screen must finish with the info before its
    // checkUpdateResult returns.
    delete info;
}

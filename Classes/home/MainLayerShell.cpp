// MainLayer: what a living-room box adds around the screens: the screen
// saver, the power dialog (a long press of Menu on the home screen), the
// remote's Home key and its page (channel) keys.
#include "Classes/Data/PlatformInterface.h"
#include "Classes/apps/ApplicationLayer.h"
#include "Classes/home/MainLayer.h"
#include "Classes/home/PowerMenuLayer.h"
#include "Classes/home/ScreenSaverLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "Classes/settings/WifiLoginLayer.h"
#include "Classes/settings/WifiMainLayer.h"

using engine::KeyCode;

namespace {
// On the root layer: the power dialog over the update dialog (5), the
// screen saver over everything.
constexpr int kPowerMenuZOrder = 6;
constexpr int kScreenSaverZOrder = 10;

PlatformInterface* host() { return PlatformInterface::getInstance(); }
bool isOk(KeyCode key) { return key == KeyCode::KEY_DPAD_CENTER || key == KeyCode::KEY_ENTER; }
}  // namespace

void MainLayer::addScreenSaver() {
    if (screenSaver_ || !getParent()) return;
    screenSaver_ = ScreenSaverLayer::create(host()->getScreenSaverMinutes());
    if (!screenSaver_) return;
    screenSaver_->retain();
    getParent()->addChild(screenSaver_, kScreenSaverZOrder);
}

void MainLayer::removeShellLayers() {
    closePowerMenu();
    if (!screenSaver_) return;
    screenSaver_->removeFromParentAndCleanup(true);
    screenSaver_->release();
    screenSaver_ = nullptr;
}

bool MainLayer::bareHomeScreen() const {
    return !updateDialogShown() && !settingLayer_ && !applicationLayer_ && !powerMenu_;
}

bool MainLayer::shellKeyDown(KeyCode key) {
    // The key that wakes the saver does nothing else.
    if (screenSaver_ && screenSaver_->keyDown(key)) return true;
    lastKeyDown_ = key;
    if (!powerMenu_) return false;
    if (keyGateOpen()) {
        if (key == KeyCode::KEY_UP_ARROW) powerMenu_->upArrowOper();
        if (key == KeyCode::KEY_DOWN_ARROW) powerMenu_->downArrowOper();
    }
    return true;
}

bool MainLayer::shellKeyUp(KeyCode key) {
    if (screenSaver_ && screenSaver_->keyUp(key)) return true;
    if (!powerMenu_) return false;
    if (!keyGateOpen()) return false;  // Back removes the loading overlay as usual
    if (key == KeyCode::KEY_BACK || key == KeyCode::KEY_HOME) {
        powerMenu_->backArrowOper();
    } else if (isOk(key)) {
        powerMenu_->enterArrowOper();
    }
    // Menu coming up after the long press that opened the dialog does nothing.
    if (powerMenu_->done()) closePowerMenu();
    return true;
}

bool MainLayer::shellLongPress() {
    if (screenSaver_ && screenSaver_->wakingKeyHeld()) return true;
    if (powerMenu_) return true;
    if (lastKeyDown_ == KeyCode::KEY_MENU && keyGateOpen() && bareHomeScreen()) {
        openPowerMenu();
        return true;
    }
    return false;
}

void MainLayer::openPowerMenu() {
    if (powerMenu_) return;
    PowerMenuLayer* menu = PowerMenuLayer::create();
    if (!menu) return;
    powerMenu_ = menu;
    if (getParent()) {
        getParent()->addChild(menu, kPowerMenuZOrder);
    } else {
        addChild(menu, kPowerMenuZOrder);
    }
}

void MainLayer::closePowerMenu() {
    if (!powerMenu_) return;
    PowerMenuLayer* menu = powerMenu_;
    powerMenu_ = nullptr;
    menu->removeFromParentAndCleanup(true);
}

void MainLayer::homeOper() {
    closePowerMenu();
    if (updateDialogShown()) host()->removeUpdateDialog();
    if (SettingLayer* setting = settingLayer_) {
        if (WifiMainLayer* wifi = setting->getWifiMainLayer()) {
            if (WifiLoginLayer* login = wifi->getWifiLoginLayer(); login && login->getKeyShowFlag()) {
                login->backArrowOper();  // puts its on-screen keyboard away
            }
            host()->sendAccessPointChange(false);
        }
        settingLayer_ = nullptr;
        setting->removeFromParentAndCleanup(true);
    }
    if (ApplicationLayer* apps = applicationLayer_) {
        applicationLayer_ = nullptr;
        apps->removeFromParentAndCleanup(true);
    }
}

void MainLayer::pageOper(bool forward) {
    if (updateDialogShown() || settingLayer_ || !applicationLayer_) return;
    applicationLayer_->pageOper(forward);
}

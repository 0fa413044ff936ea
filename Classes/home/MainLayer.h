#pragma once
// The home screen and the launcher's one router of keys and host events.
//
// It draws the wallpaper, holds the main button wheel and the status bar,
// and opens the two top-level screens (settings, application grid) as its
// children. Every remote key and every host event reaches it first and is
// passed to the innermost open screen, tested in a fixed order: self-update
// dialog, settings sub-screens, settings menu, application grid, wheel.
// Screens keep non-owning references to the sub-screens they open; Back
// closes exactly one screen, the innermost, and clears its reference.
//
// Keys come twice: onKeyPressed when a key goes down (and on each
// auto-repeat) moves the focus and packs the wheel; the custom event
// "onAndroidKeyUp" on release runs Back, Menu and OK and ends the held-key
// acceleration of the wheel. While the loading overlay is up the key gate
// of PlatformInterface is closed: keys are ignored and Back removes it.

#include <string>
#include <vector>

#include "Classes/home/MainBtnDelegate.h"
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class ApplicationLayer;
class MainBtnContainerLayer;
class PowerMenuLayer;
class ScreenSaverLayer;
class MainStatusBarLayer;
class SettingLayer;
namespace engine {
class ScrollView;
}

class MainLayer : public engine::Layer, public MainBtnDelegate {
public:
    static constexpr int kListenerCount = 15;
    static constexpr const char* kUpdateDialogTag = "update.dialog.tag";
    // The stored name of the home wallpaper, and the package's own.
    static constexpr const char* kBackgroundKey = "main_bg_image_normal_tag";
    static constexpr const char* kDefaultBackground = "bg.jpg";

    // The four arrows, for routing them through one table.
    enum class Arrow { Up, Down, Left, Right };

    static MainLayer* create() { return engine::create<MainLayer>(); }
    // The package images the home screen's first picture shows (the stored
    // wallpaper when its file exists, the main buttons, the hub logo), so
    // that the logo screen can have them decoded in the background first.
    static std::vector<std::string> firstImages();
    MainLayer() = default;
    ~MainLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "MainLayer"; }

    // The engine's key-down hook (also on every auto-repeat).
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;

    void mainBtnAnimationEnd() override {}
    void mainBtnCallback(int index) override { enterArrowOper(index); }

    void upArrowOper();
    void downArrowOper();
    void leftArrowOper();
    void rightArrowOper();
    // OK on the focused main button (-1) or on a touched one.
    void enterArrowOper(int index);
    void backArrowOper();
    void menuArrowOper();
    // Home: closes every screen and dialog down to the home screen.
    void homeOper();
    // Page (channel) up or down: the application grid turns a page.
    void pageOper(bool forward);
    // Opens the power dialog over the bare home screen.
    void openPowerMenu();
    void closePowerMenu();
    // Shows the wallpaper named by "main_bg_image_normal_tag".
    void updateBg();

    engine::Sprite* getBackground() const { return background_; }
    MainBtnContainerLayer* getMainBtnContainerLayer() const { return strip_; }
    MainStatusBarLayer* getMainStatusBarLayer() const { return statusBar_; }
    engine::ScrollView* getStatusView() const { return statusView_; }
    SettingLayer* getSettingLayer() const { return settingLayer_; }
    void setSettingLayer(SettingLayer* layer) { settingLayer_ = layer; }
    ApplicationLayer* getApplicationLayer() const { return applicationLayer_; }
    void setApplicationLayer(ApplicationLayer* layer) { applicationLayer_ = layer; }
    // The screen saver and the power dialog, children of the root layer
    // "homeLayer" above everything else; null until made (or without it).
    ScreenSaverLayer* getScreenSaverLayer() const { return screenSaver_; }
    PowerMenuLayer* getPowerMenuLayer() const { return powerMenu_; }

private:
    void addListeners();
    void onKeyboardKeyLongPress(engine::EventCustom* event);
    void onKeyboardKeyUp(engine::EventCustom* event);
    void updateMainStatusTime(engine::EventCustom* event);
    void updateAppList(engine::EventCustom* event);
    void enterForeground(engine::EventCustom* event);
    // Makes the home screen again after the language changed.
    void rebuildHome();
    void addItemCallback(engine::EventCustom* event);
    void deleItemCallback(engine::EventCustom* event);
    void wifiChangeCallback(engine::EventCustom* event);
    void wifiListChangeCallback(engine::EventCustom* event);
    void wifiStatusCallback(engine::EventCustom* event);
    void wallpaperCallback(engine::EventCustom* event);
    void downloadApkCallback(engine::EventCustom* event);
    void tvChangeCallback(engine::EventCustom* event);
    void moveChangeCallback(engine::EventCustom* event);
    void checkUpdateResult(engine::EventCustom* event);
    void delayToTime(float dt);

    void routeArrow(Arrow arrow);
    void routeSettingsArrow(Arrow arrow);
    void turnStrip(bool upward);
    void createStatusBar();
    void openMainButton(int index);
    bool keyGateOpen() const;
    bool updateDialogShown() const;
    void closeSettingsLevel();
    // The screen saver and the power dialog take keys before the screens
    // (MainLayerShell.cpp): true when they took this one.
    void addScreenSaver();
    // They go with the home screen (they sit on its parent).
    void removeShellLayers();
    bool shellKeyDown(engine::KeyCode key);
    bool shellKeyUp(engine::KeyCode key);
    bool shellLongPress();
    bool bareHomeScreen() const;

    engine::Sprite* background_ = nullptr;
    MainBtnContainerLayer* strip_ = nullptr;
    MainStatusBarLayer* statusBar_ = nullptr;
    engine::ScrollView* statusView_ = nullptr;
    SettingLayer* settingLayer_ = nullptr;
    ApplicationLayer* applicationLayer_ = nullptr;
    ScreenSaverLayer* screenSaver_ = nullptr;  // retained
    PowerMenuLayer* powerMenu_ = nullptr;      // a child of "homeLayer" while open
    // The last key that went down: a long press is that key's.
    engine::KeyCode lastKeyDown_ = engine::KeyCode::KEY_NONE;
    // Retained here as well as by the dispatcher, so that the destructor can
    // remove them even after a clean-up has.
    engine::EventListenerCustom* listeners_[kListenerCount] = {};
};

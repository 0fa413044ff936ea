#pragma once
// The settings screen, opened from the home screen's settings button. It
// never listens to keys itself: the home screen controller calls its key
// operations while no sub-screen is open, and otherwise routes the keys to
// the open sub-screen. The five references to its sub-screens are
// non-owning (the screens are its children); the controller reads them and
// clears the one it closes.

#include "engine/core/Event.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "settings/AboutLayer.h"
#include "settings/BootStartLayer.h"
#include "settings/CheckUpdateLayer.h"
#include "settings/WifiMainLayer.h"
#include "wallpaper/WallpaperLayer.h"

class SettingLayer : public engine::Layer {
public:
    static SettingLayer* create() { return engine::create<SettingLayer>(); }
    SettingLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "SettingLayer"; }

    virtual WallpaperLayer* getWallpaperLayer() const { return wallpaperLayer_; }
    virtual void setWallpaperLayer(WallpaperLayer* layer) { wallpaperLayer_ = layer; }
    virtual WifiMainLayer* getWifiMainLayer() const { return wifiMainLayer_; }
    virtual void setWifiMainLayer(WifiMainLayer* layer) { wifiMainLayer_ = layer; }
    virtual AboutLayer* getAboutLayer() const { return aboutLayer_; }
    virtual void setAboutLayer(AboutLayer* layer) { aboutLayer_ = layer; }
    virtual CheckUpdateLayer* getCheckUpdateLayer() const { return checkUpdateLayer_; }
    virtual void setCheckUpdateLayer(CheckUpdateLayer* layer) { checkUpdateLayer_ = layer; }
    virtual BootStartLayer* getBootStartLayer() const { return bootStartLayer_; }
    virtual void setBootStartLayer(BootStartLayer* layer) { bootStartLayer_ = layer; }

    virtual void leftArrowOper() {}
    virtual void rightArrowOper() {}
    // Opens the tile with this index, -1 for the focused one.
    virtual void enterArrowOper(int index) { (void)index; }
    // The host's answer to an update check of this screen ("android.version.update").
    virtual void checkUpdateResult(engine::EventCustom* event) { (void)event; }
    // Reloads the blurred background after a wallpaper change.
    virtual void updateBg() {}

private:
    WallpaperLayer* wallpaperLayer_ = nullptr;
    WifiMainLayer* wifiMainLayer_ = nullptr;
    AboutLayer* aboutLayer_ = nullptr;
    CheckUpdateLayer* checkUpdateLayer_ = nullptr;
    BootStartLayer* bootStartLayer_ = nullptr;
};

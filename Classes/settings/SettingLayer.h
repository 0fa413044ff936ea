#pragma once
// The settings screen, opened from the home screen's settings button: the
// blurred wallpaper and a row of five tiles (Wi-Fi, wallpaper, start at
// boot, update check, about). The row pops in one tile after another; the
// focused tile is enlarged and shows its caption.
//
// It never listens to keys itself: the home screen controller calls its key
// operations while no sub-screen is open, and otherwise routes the keys to
// the open sub-screen. The five references to its sub-screens are
// non-owning (the screens are its children); the controller reads them and
// clears the one it closes.

#include "Classes/settings/AboutLayer.h"
#include "Classes/settings/BootStartLayer.h"
#include "Classes/settings/CheckUpdateLayer.h"
#include "Classes/settings/SettingItemLayer.h"
#include "Classes/settings/WifiMainLayer.h"
#include "Classes/wallpaper/WallpaperLayer.h"
#include "engine/core/Event.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class SettingLayer : public engine::Layer {
public:
    enum TileIndex { TILE_WIFI = 0, TILE_WALLPAPER, TILE_BOOT_START, TILE_UPDATE, TILE_ABOUT };
    static constexpr int kTileCount = 5;
    static constexpr float kFocusScale = 1.2f;
    static constexpr float kPopScale = 1.32f;
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr float kNudge = 10;
    // The tag of this screen's own update check, and of the home screen's.
    static constexpr const char* kUpdateTag = "update.layer.tag";
    // Preloaded for the wallpaper grid while this screen is open.
    static constexpr const char* kWallpaperPlaceholder = "wallpaper_store_icon_default_small.jpg";

    static SettingLayer* create() { return engine::create<SettingLayer>(); }
    SettingLayer() = default;
    ~SettingLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "SettingLayer"; }

    virtual bool getStartFlag() const { return startFlag_; }
    virtual void setStartFlag(bool flag) { startFlag_ = flag; }
    virtual int getCurIndex() const { return curIndex_; }
    virtual void setCurIndex(int index) { curIndex_ = index; }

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

    // Move the focus one tile, wrapping at the ends of the row.
    virtual void leftArrowOper();
    virtual void rightArrowOper();
    // Opens the tile with this index, -1 for the focused one.
    virtual void enterArrowOper(int index);
    // The host's answer to an update check of this screen ("android.version.update").
    virtual void checkUpdateResult(engine::EventCustom* event);
    // Reloads the blurred background after a wallpaper change.
    virtual void updateBg();

    void showStartAnimation();
    void checkUpdate();

    // Tile colour: the table's row for 1 to 4, Wi-Fi red for 0 and anything else.
    static engine::Color3B getColorByIndex(int index);
    static const char* iconForIndex(int index);
    static const char* captionKeyForIndex(int index);
    // Resting place (lower-left corner) of tile `index`.
    static engine::Vec2 tilePosition(int index);

    SettingItemLayer* getTile(int index) const { return getChildByTag<SettingItemLayer>(index); }
    engine::Sprite* getBackground() const { return background_; }

private:
    // Action callbacks; the bound integers are the tile index.
    void delayCallback(engine::Node* node, int index);
    void startEndCallback(engine::Node* node, int index);
    void operEndCallback(engine::Node* node, int index);

    // Moves the focus from the current tile to `next`. `far` is the tile on
    // the other side of `next`; `away` points from the old tile to the new
    // one. A neighbour across the wrap of the row is not nudged.
    void moveFocus(int next, int far, float away, bool nudgeOld, bool nudgeFar);
    void restTile(int index, bool nudge, float dx);
    void popTile(int index);
    void openTile(int index);
    template <typename Screen>
    Screen* addSubScreen();

    bool startFlag_ = false;
    int curIndex_ = 0;
    WallpaperLayer* wallpaperLayer_ = nullptr;
    WifiMainLayer* wifiMainLayer_ = nullptr;
    AboutLayer* aboutLayer_ = nullptr;
    CheckUpdateLayer* checkUpdateLayer_ = nullptr;
    BootStartLayer* bootStartLayer_ = nullptr;
    engine::Sprite* background_ = nullptr;
};

#pragma once
// The wallpaper grid, opened from the settings screen. It keeps a
// non-owning reference to the preview it opened over itself; the home
// screen controller reads and clears it on Back.

#include "engine/core/Layer.h"
#include "wallpaper/WallpaperPreviewLayer.h"

class WallpaperLayer : public engine::Layer {
public:
    static WallpaperLayer* create() { return engine::create<WallpaperLayer>(); }
    WallpaperLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WallpaperLayer"; }

    virtual WallpaperPreviewLayer* getWallpaperPreviewLayer() const { return preview_; }
    virtual void setWallpaperPreviewLayer(WallpaperPreviewLayer* layer) { preview_ = layer; }

    virtual void upArrowOper() {}
    virtual void downArrowOper() {}
    virtual void leftArrowOper() {}
    virtual void rigthArrowOper() {}
    // OK on the thumbnail with this index, -1 for the focused one.
    virtual void enterArrowOper(int index) { (void)index; }
    // Reloads the blurred background after a wallpaper change.
    virtual void updateBg() {}

private:
    WallpaperPreviewLayer* preview_ = nullptr;
};

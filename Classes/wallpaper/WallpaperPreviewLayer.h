#pragma once
// The full-screen preview of one wallpaper, opened over the wallpaper grid.
// Its content comes with the wallpaper screens; Back closes it.

#include "engine/core/Layer.h"

class WallpaperPreviewLayer : public engine::Layer {
public:
    static WallpaperPreviewLayer* create() { return engine::create<WallpaperPreviewLayer>(); }
    WallpaperPreviewLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WallpaperPreviewLayer"; }
};

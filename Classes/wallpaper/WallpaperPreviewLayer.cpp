#include "wallpaper/WallpaperPreviewLayer.h"

bool WallpaperPreviewLayer::init() { return engine::Layer::init(); }

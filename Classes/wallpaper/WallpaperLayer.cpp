#include "wallpaper/WallpaperLayer.h"

bool WallpaperLayer::init() { return engine::Layer::init(); }

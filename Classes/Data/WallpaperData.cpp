/*
 * A new record starts with flag -1, zero hits and empty texts.
 */
#include "Classes/Data/WallpaperData.h"

WallpaperData::WallpaperData() = default;

WallpaperData::~WallpaperData() = default;

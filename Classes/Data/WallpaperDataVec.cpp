/*
 * The list starts empty; its raw pointers are not deleted with it.
 */
#include "Classes/Data/WallpaperDataVec.h"

WallpaperDataVec::WallpaperDataVec() = default;

WallpaperDataVec::~WallpaperDataVec() = default;

#pragma once
// An ordered list of WallpaperData records that its users walk, append to and index
// directly through `items`. Deleting the list frees only the sequence, never
// the records: release a list with its records through
// ServiceData::deleWallpaperDataVec.

#include <vector>

#include "Classes/Data/WallpaperData.h"
#include "engine/core/Ref.h"

class WallpaperDataVec : public engine::Ref {
public:
    WallpaperDataVec();
    ~WallpaperDataVec() override;

    std::vector<WallpaperData*> items;
};

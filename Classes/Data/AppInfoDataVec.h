#pragma once
// An ordered list of AppInfoData records that its users walk, append to and index
// directly through `items`. Deleting the list frees only the sequence, never
// the records: release a list with its records through
// PlatformInterface::deleAppInfoDataVec.

#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "engine/core/Ref.h"

class AppInfoDataVec : public engine::Ref {
public:
    AppInfoDataVec();
    ~AppInfoDataVec() override;

    std::vector<AppInfoData*> items;
};

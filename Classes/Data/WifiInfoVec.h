#pragma once
// An ordered list of WifiInfo records that its users walk, append to and index
// directly through `items`. Deleting the list frees only the sequence, never
// the records: release a list with its records through
// PlatformInterface::deleWifiInfoVec.

#include <vector>

#include "Classes/Data/WifiInfo.h"
#include "engine/core/Ref.h"

class WifiInfoVec : public engine::Ref {
public:
    WifiInfoVec();
    ~WifiInfoVec() override;

    std::vector<WifiInfo*> items;
};

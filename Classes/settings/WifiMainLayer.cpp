#include "settings/WifiMainLayer.h"

#include "Data/PlatformInterface.h"

bool WifiMainLayer::init() { return engine::Layer::init(); }

void WifiMainLayer::updateScrollView(WifiInfoVec* list) {
    // No rows are shown yet, so the list is released at once.
    PlatformInterface::getInstance()->deleWifiInfoVec(list);
}

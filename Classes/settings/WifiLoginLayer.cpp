#include "settings/WifiLoginLayer.h"

bool WifiLoginLayer::init() { return engine::Layer::init(); }

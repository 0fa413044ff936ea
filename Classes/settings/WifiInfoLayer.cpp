#include "settings/WifiInfoLayer.h"

bool WifiInfoLayer::init() { return engine::Layer::init(); }

#include "settings/CheckUpdateLayer.h"

bool CheckUpdateLayer::init() { return engine::Layer::init(); }

#include "settings/BootStartLayer.h"

bool BootStartLayer::init() { return engine::Layer::init(); }

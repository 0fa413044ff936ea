#include "settings/AboutLayer.h"

bool AboutLayer::init() { return engine::Layer::init(); }

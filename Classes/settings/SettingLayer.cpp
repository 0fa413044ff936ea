#include "settings/SettingLayer.h"

bool SettingLayer::init() { return engine::Layer::init(); }

#include "settings/CheckUpdateLayer.h"

CheckUpdateLayer::~CheckUpdateLayer() { delete info_; }

bool CheckUpdateLayer::init() { return engine::Layer::init(); }

void CheckUpdateLayer::setVersionUpdateInfo(VersionUpdateInfo* info) {
    if (info_ != info) delete info_;
    info_ = info;
}

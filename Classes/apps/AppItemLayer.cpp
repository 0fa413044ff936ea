#include "apps/AppItemLayer.h"

AppItemLayer::AppItemLayer() = default;
AppItemLayer::~AppItemLayer() = default;

AppItemLayer* AppItemLayer::create() { return engine::create<AppItemLayer>(); }

bool AppItemLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

std::string AppItemLayer::getPackageName() const { return packageName_; }
void AppItemLayer::setPackageName(std::string name) { packageName_ = std::move(name); }
std::string AppItemLayer::getClassName() const { return className_; }
void AppItemLayer::setClassName(std::string name) { className_ = std::move(name); }
std::string AppItemLayer::getIconPath() const { return iconPath_; }
void AppItemLayer::setIconPath(std::string path) { iconPath_ = std::move(path); }
AppInfoData* AppItemLayer::getAppInfoData() const { return appInfoData_; }
void AppItemLayer::setAppInfoData(AppInfoData* app) { appInfoData_ = app; }
engine::Vec2 AppItemLayer::getPos() const { return pos_; }
void AppItemLayer::setPos(engine::Vec2 pos) { pos_ = pos; }

void AppItemLayer::updateIcon(const std::string&) {}
void AppItemLayer::updateLabel(const std::string&) {}
void AppItemLayer::labelShowAnimation() {}
void AppItemLayer::labelHideAnimation() {}

#include "apps/ApplicationLayer.h"

ApplicationLayer::ApplicationLayer() = default;
ApplicationLayer::~ApplicationLayer() = default;

ApplicationLayer* ApplicationLayer::create() { return engine::create<ApplicationLayer>(); }

bool ApplicationLayer::init() { return Layer::init(); }

engine::Vec2 ApplicationLayer::getCurScrollViewOffset() const { return curScrollViewOffset_; }
void ApplicationLayer::setCurScrollViewOffset(engine::Vec2 offset) { curScrollViewOffset_ = offset; }
int ApplicationLayer::getCurrentLayerIndex() const { return currentLayerIndex_; }
void ApplicationLayer::setCurrentLayerIndex(int index) { currentLayerIndex_ = index; }
int ApplicationLayer::getLayerTotalNum() const { return layerTotalNum_; }
void ApplicationLayer::setLayerTotalNum(int total) { layerTotalNum_ = total; }
int ApplicationLayer::getCurrentFocusIndex() const { return currentFocusIndex_; }
void ApplicationLayer::setCurrentFocusIndex(int index) { currentFocusIndex_ = index; }
int ApplicationLayer::getAppTotalNum() const { return appTotalNum_; }
void ApplicationLayer::setAppTotalNum(int total) { appTotalNum_ = total; }
AppInfoDataVec* ApplicationLayer::getAppInfoDataVec() const { return appInfoDataVec_; }
void ApplicationLayer::setAppInfoDataVec(AppInfoDataVec* list) { appInfoDataVec_ = list; }

void ApplicationLayer::showView(AppInfoDataVec*) {}
void ApplicationLayer::resetApptemRowAndCol() {}
void ApplicationLayer::leftArrowOper() {}
void ApplicationLayer::rightArrowOper() {}
void ApplicationLayer::upArrowOper() {}
void ApplicationLayer::downArrowOper() {}
void ApplicationLayer::enterArrowOper() {}
void ApplicationLayer::showApplicationMenuLayer() {}
void ApplicationLayer::removeMenuLayer() {}
bool ApplicationLayer::addAppItem(AppInfoData*) { return false; }
void ApplicationLayer::deleAppItem(AppInfoData*) {}
void ApplicationLayer::resetDrawNode() {}
void ApplicationLayer::clearNode() {}
void ApplicationLayer::operEndCallback(engine::Node*, int) {}
void ApplicationLayer::menuCallback(engine::Node*, int) {}
void ApplicationLayer::scrollviewMoveLeftCallback(engine::Node*, int) {}
void ApplicationLayer::scrollviewMoveRightCallback(engine::Node*, int) {}
AppItemLayer* ApplicationLayer::getAppItemByIndex(int) const { return nullptr; }
engine::Vec2 ApplicationLayer::tilePosition(int) const { return {}; }

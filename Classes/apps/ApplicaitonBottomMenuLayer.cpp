#include "apps/ApplicaitonBottomMenuLayer.h"

#include "apps/ApplicationMenuItemLayer.h"

ApplicaitonBottomMenuLayer::ApplicaitonBottomMenuLayer() = default;
ApplicaitonBottomMenuLayer::~ApplicaitonBottomMenuLayer() = default;

ApplicaitonBottomMenuLayer* ApplicaitonBottomMenuLayer::create() {
    return engine::create<ApplicaitonBottomMenuLayer>();
}

bool ApplicaitonBottomMenuLayer::init() { return Layer::init(); }

int ApplicaitonBottomMenuLayer::getTotoalBtnCount() const { return totoalBtnCount_; }
void ApplicaitonBottomMenuLayer::setTotoalBtnCount(int count) { totoalBtnCount_ = count; }
int ApplicaitonBottomMenuLayer::getCurBtnCount() const { return curBtnCount_; }
void ApplicaitonBottomMenuLayer::setCurBtnCount(int index) { curBtnCount_ = index; }
bool ApplicaitonBottomMenuLayer::getStartFlag() const { return startFlag_; }
void ApplicaitonBottomMenuLayer::setStartFlag(bool on) { startFlag_ = on; }
AppInfoData* ApplicaitonBottomMenuLayer::getAppInfoData() const { return appInfoData_; }
void ApplicaitonBottomMenuLayer::setAppInfoData(AppInfoData* app) { appInfoData_ = app; }

void ApplicaitonBottomMenuLayer::showMenuView(bool, AppInfoData* app) { appInfoData_ = app; }
void ApplicaitonBottomMenuLayer::showStartAnimation() {}
void ApplicaitonBottomMenuLayer::setMenuItemVisible(bool) {}
void ApplicaitonBottomMenuLayer::leftArrowOper() {}
void ApplicaitonBottomMenuLayer::rightArrowOper() {}
void ApplicaitonBottomMenuLayer::enterArrowOper() {}

engine::Color3B ApplicaitonBottomMenuLayer::getColorByIndex(APPLICATION_MENU_ITEM_TYPE type) {
    switch (type) {
    case MENU_ITEM_UNLOAD: return {51, 176, 255};
    case MENU_ITEM_SET_TV: return {250, 121, 43};
    case MENU_ITEM_SET_MOVE: return {244, 71, 37};
    case MENU_ITEM_PACK_UP: return {232, 194, 43};
    }
    return {244, 71, 37};
}

void ApplicaitonBottomMenuLayer::startEndCallback(engine::Node*, int) { startFlag_ = false; }
void ApplicaitonBottomMenuLayer::operEndCallback(engine::Node*, int) {}

ApplicationMenuItemLayer* ApplicaitonBottomMenuLayer::getMenuItem(int index) const {
    return getChildByTag<ApplicationMenuItemLayer>(index);
}

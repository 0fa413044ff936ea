#include "apps/ApplicationMenuItemLayer.h"

ApplicationMenuItemLayer::ApplicationMenuItemLayer() = default;
ApplicationMenuItemLayer::~ApplicationMenuItemLayer() = default;

ApplicationMenuItemLayer* ApplicationMenuItemLayer::create() {
    return engine::create<ApplicationMenuItemLayer>();
}

bool ApplicationMenuItemLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

engine::Vec2 ApplicationMenuItemLayer::getItemPos() const { return itemPos_; }
void ApplicationMenuItemLayer::setItemPos(engine::Vec2 pos) { itemPos_ = pos; }
int ApplicationMenuItemLayer::getMenuItemType() const { return menuItemType_; }
void ApplicationMenuItemLayer::setMenuItemType(int type) { menuItemType_ = type; }

void ApplicationMenuItemLayer::showItemView(const std::string&, const std::string&,
                                            engine::Color3B) {}
void ApplicationMenuItemLayer::labelShowAnimation() {}
void ApplicationMenuItemLayer::labelHideAnimation() {}

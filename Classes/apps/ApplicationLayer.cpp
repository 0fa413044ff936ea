#include "Classes/apps/ApplicationLayer.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/apps/AppItemLayer.h"
#include "Classes/apps/ApplicaitonBottomMenuLayer.h"
#include "Classes/apps/findAppInfoData.h"
#include "Classes/apps/findAppItem.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/ScrollView.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextureCache.h"

namespace {
constexpr float kStepSeconds = 0.1f;
constexpr float kPopScale = 1.54f;
constexpr float kNudge = 10;
constexpr float kScrollSeconds = 0.2f;
constexpr float kMenuSlideSeconds = 0.15f;

// Tile grid: the first column's left edge, the column pitch, the top row's
// bottom edge and the row pitch.
constexpr float kGridLeft = 290;
constexpr float kColumnPitch = 240;
constexpr float kTopRowY = 660;
constexpr float kRowPitch = 290;

// Page dots: radius, gap between dots, centre height.
constexpr float kDotRadius = 9;
constexpr float kDotGap = 9;
constexpr float kDotY = 229;
// The end dot of a window of dots that does not show every page.
constexpr float kEdgeDotRadius = 5;

constexpr const char* kBlurredWallpaperKey = "main_bg_image_tag";
constexpr const char* kBlurredWallpaperDefault = "blur_bg.jpg";

// x mod 6 for any sign (the column of an index relative to its page).
int columnOf(int index, int page) {
    const int k = (index - ApplicationLayer::kPerPage * page) % ApplicationLayer::kColumns;
    return k < 0 ? k + ApplicationLayer::kColumns : k;
}
}  // namespace

ApplicationLayer::ApplicationLayer() = default;

ApplicationLayer::~ApplicationLayer() {
    PlatformInterface::getInstance()->screenShowByFixed();
    // The tiles (children, freed after this body) only point at the records.
    PlatformInterface::getInstance()->deleAppInfoDataVec(appInfoDataVec_);
    appInfoDataVec_ = nullptr;
}

ApplicationLayer* ApplicationLayer::create() { return engine::create<ApplicationLayer>(); }

bool ApplicationLayer::init() {
    if (!Layer::init()) return false;
    PlatformInterface::getInstance()->screenShowByExactFit();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    const std::string file =
        engine::StoredSettings::getInstance()->getStringForKey(kBlurredWallpaperKey, kBlurredWallpaperDefault);
    background_ = engine::Sprite::create(file);
    if (!background_ && file != kBlurredWallpaperDefault) {
        background_ = engine::Sprite::create(kBlurredWallpaperDefault);
    }
    if (background_) {
        const engine::Size image = background_->getContentSize();
        if (image.width > 0 && image.height > 0) {
            background_->setScale(win.width / image.width, win.height / image.height);
        }
        background_->setPosition(win.width / 2, win.height / 2);
        addChild(background_, 0);
    }
    return true;
}

// ---- state ----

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

// ---- geometry ----

engine::Vec2 ApplicationLayer::tilePosition(int index) const {
    const int page = index / kPerPage;
    const int row = (index % kPerPage) / kColumns;
    const int column = index % kColumns;
    const float width = getContentSize().width;
    return {page * width + kGridLeft + kColumnPitch * column,
            kTopRowY - kRowPitch * row + PlatformInterface::getInstance()->getScreenHeightOffsetY()};
}

AppItemLayer* ApplicationLayer::getAppItemByIndex(int index) const {
    if (!scrollView_ || index < 0) return nullptr;
    const int k = index - firstTileIndex_;
    if (k >= 0 && k < static_cast<int>(appItems_.size()) && appItems_[static_cast<size_t>(k)]->getTag() == index) {
        return appItems_[static_cast<size_t>(k)];
    }
    return nullptr;
}

void ApplicationLayer::resetApptemRowAndCol() {
    appTotalNum_ = appInfoDataVec_ ? static_cast<int>(appInfoDataVec_->items.size()) : 0;
    layerTotalNum_ = (appTotalNum_ + kPerPage - 1) / kPerPage;
}

void ApplicationLayer::updateContainerSize() {
    if (!scrollView_) return;
    scrollView_->getContainer()->setContentSize({getContentSize().width * layerTotalNum_, getContentSize().height});
}

// ---- tile animations ----

void ApplicationLayer::focusTile(int index) {
    AppItemLayer* tile = getAppItemByIndex(index);
    if (!tile) return;
    tile->setPosition(tile->getPos());
    tile->stopAllActions();
    tile->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kStepSeconds, kPopScale),
                                  engine::ScaleTo::create(kStepSeconds, AppItemLayer::kFocusScale),
                                  engine::CallFunc::create([this](engine::Node* node) { operEndCallback(node, 0); })}));
}

void ApplicationLayer::releaseTile(int index) {
    AppItemLayer* tile = getAppItemByIndex(index);
    if (!tile) return;
    tile->setScale(1.0f);
    tile->setPosition(tile->getPos());
    tile->labelHideAnimation();
    tile->stopAllActions();
}

void ApplicationLayer::nudgeTile(int index, float d) {
    AppItemLayer* tile = getAppItemByIndex(index);
    if (!tile) return;
    tile->stopAllActions();
    tile->setScale(1.0f);
    const engine::Vec2 home = tile->getPos();
    tile->setPosition(home);
    tile->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kStepSeconds, home + engine::Vec2(d, 0)), engine::MoveTo::create(kStepSeconds, home)}));
}

void ApplicationLayer::operEndCallback(engine::Node* node, int) {
    if (auto* tile = dynamic_cast<AppItemLayer*>(node)) tile->labelShowAnimation();
}

// ---- layout ----

void ApplicationLayer::createScrollView() {
    scrollView_ = engine::ScrollView::create(getContentSize());
    scrollView_->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scrollView_->setPosition(0, 0);
    addChild(scrollView_, 1);
}

void ApplicationLayer::takeList(AppInfoDataVec* list) {
    PlatformInterface::getInstance()->sortAppListByType(list);
    // Tile k must be the tile of list position k: empty slots would shift them.
    auto& items = list->items;
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    appInfoDataVec_ = list;
}

void ApplicationLayer::showView(AppInfoDataVec* list) {
    if (!list) return;
    if (appInfoDataVec_) {
        replaceList(list);
        return;
    }
    takeList(list);
    if (!scrollView_) createScrollView();
    resetApptemRowAndCol();
    updateContainerSize();
    curScrollViewOffset_ = scrollView_->getContentOffset();
    updateNearbyTiles();
    focusTile(currentFocusIndex_);
    resetDrawNode();
}

void ApplicationLayer::replaceList(AppInfoDataVec* list) {
    if (list == appInfoDataVec_) return;  // already shown: nothing to release
    // The menu acts on a record of the old list: close it before that goes.
    removeMenuLayer();

    // Identify the focused application by value: its record is about to go.
    AppInfoData focused;
    bool hadFocus = false;
    if (AppItemLayer* tile = getAppItemByIndex(currentFocusIndex_)) {
        if (AppInfoData* app = tile->getAppInfoData()) {
            focused.setPackageName(app->getPackageName());
            focused.setClassName(app->getClassName());
            hadFocus = true;
        }
    }

    for (AppItemLayer* tile : appItems_) tile->removeFromParentAndCleanup(true);
    appItems_.clear();
    PlatformInterface::getInstance()->deleAppInfoDataVec(appInfoDataVec_);
    appInfoDataVec_ = nullptr;

    takeList(list);
    resetApptemRowAndCol();
    updateContainerSize();

    int focus = std::min(currentFocusIndex_, appTotalNum_ - 1);
    if (hadFocus) {
        const auto& items = appInfoDataVec_->items;
        auto it = std::find_if(items.begin(), items.end(), findAppInfoData(&focused));
        if (it != items.end()) focus = static_cast<int>(it - items.begin());
    }
    setFocusAndJump(std::max(focus, 0));
    focusTile(currentFocusIndex_);
    resetDrawNode();
}

void ApplicationLayer::setFocusAndJump(int focus) {
    currentFocusIndex_ = focus;
    currentLayerIndex_ = focus / kPerPage;
    const engine::Vec2 offset(-getContentSize().width * currentLayerIndex_, 0);
    engine::Node* container = scrollView_->getContainer();
    container->stopAllActions();
    container->setPosition(offset);
    curScrollViewOffset_ = offset;
    updateNearbyTiles();
}

// Only the current page and its neighbours can be on screen, the
// neighbours only while a page scroll runs, so only they have tiles: a frame,
// a key and the memory cost the same however many applications there are.
// The tiles of a page that went away show the page that came near.
void ApplicationLayer::updateNearbyTiles() {
    if (!scrollView_ || !appInfoDataVec_) return;
    const auto& items = appInfoDataVec_->items;
    const int first = std::max(0, (currentLayerIndex_ - 1) * kPerPage);
    const int end = std::max(first, std::min(appTotalNum_, (currentLayerIndex_ + 2) * kPerPage));

    // A tile keeps its application while that is near; the others are spare.
    std::vector<AppItemLayer*> tiles(static_cast<size_t>(end - first), nullptr);
    std::vector<AppItemLayer*> spare;
    for (AppItemLayer* tile : appItems_) {
        int index = -1;
        for (int i = first; i < end && index < 0; ++i) {
            if (items[i] == tile->getAppInfoData() && !tiles[i - first]) index = i;
        }
        if (index >= 0)
            tiles[index - first] = tile;
        else
            spare.push_back(tile);
    }

    for (int i = first; i < end; ++i) {
        AppItemLayer*& tile = tiles[i - first];
        const engine::Vec2 home = tilePosition(i);
        if (!tile) {
            if (!spare.empty()) {
                tile = spare.back();
                spare.pop_back();
            } else {
                tile = AppItemLayer::create();
                if (!tile) continue;
                scrollView_->getContainer()->addChild(tile, 0, i);
                tile->setResident(true);
            }
            tile->showApp(items[i]);
            tile->setPos(home);
            tile->setPosition(home);
        } else if (!(tile->getPos() == home)) {
            tile->setPos(home);
            // A nudge or pop still running would end on the old place.
            if (tile->getNumberOfRunningActions() > 0) {
                tile->stopAllActions();
                if (i == currentFocusIndex_) {
                    tile->setScale(AppItemLayer::kFocusScale);
                    tile->labelShowAnimation();
                } else {
                    tile->setScale(1.0f);
                }
            }
            tile->setPosition(home);
        }
        tile->setTag(i);
    }
    for (AppItemLayer* tile : spare) tile->removeFromParentAndCleanup(true);
    tiles.erase(std::remove(tiles.begin(), tiles.end(), nullptr), tiles.end());
    appItems_ = std::move(tiles);
    firstTileIndex_ = first;
    keepChildrenInGridOrder();
}

// The container lists the tiles in grid order (the tree dump too): tiles
// that took a page ahead come back behind the others.
void ApplicationLayer::keepChildrenInGridOrder() {
    engine::Node* container = scrollView_->getContainer();
    const auto& children = container->getChildren();
    if (std::equal(children.begin(), children.end(), appItems_.begin(), appItems_.end())) return;
    for (AppItemLayer* tile : appItems_) {
        tile->retain();
        container->removeChild(tile, false);
        container->addChild(tile, 0, tile->getTag());
        tile->release();
    }
}

// ---- page dots ----

void ApplicationLayer::resetDrawNode() {
    if (!drawNode_) {
        drawNode_ = engine::ShapeNode::create();
        addChild(drawNode_, 1);
    }
    drawNode_->clear();
    // One dot a page in a centred row while the row fits between the grid's
    // margins; beyond that (some fifty pages) a window of as many dots as fit,
    // around the current page, whose end dots are smaller where the row
    // goes on past them.
    const int n = layerTotalNum_;
    const float pitch = 2 * kDotRadius + kDotGap;
    const float room = getContentSize().width - 2 * kGridLeft + kDotGap;
    const int shown = std::min(n, std::max(1, static_cast<int>(room / pitch)));
    const int firstPage = n > shown ? std::clamp(currentLayerIndex_ - shown / 2, 0, n - shown) : 0;
    const float first = (getContentSize().width - 2 * kDotRadius * shown - kDotGap * (shown - 1)) * 0.5f + kDotRadius;
    for (int k = 0; k < shown; ++k) {
        const int page = firstPage + k;
        const bool moreBeyond = (k == 0 && page > 0) || (k == shown - 1 && page < n - 1);
        const float alpha = page == currentLayerIndex_ ? 1.0f : 0.5f;
        drawNode_->drawDot({first + pitch * k, kDotY}, moreBeyond ? kEdgeDotRadius : kDotRadius,
                           engine::Color4F(1, 1, 1, alpha));
    }
}

void ApplicationLayer::clearNode() {
    if (drawNode_) drawNode_->clear();
}

void ApplicationLayer::refreshPageDots() {
    // The dots stay hidden while the action menu covers them.
    if (!menuLayer_) resetDrawNode();
}

// ---- keys ----

void ApplicationLayer::scrollTo(engine::Vec2 target, bool towardsLeft) {
    engine::Node* container = scrollView_->getContainer();
    container->stopAllActions();
    container->setPosition(curScrollViewOffset_);
    container->runAction(engine::Sequence::create({engine::MoveTo::create(kScrollSeconds, target),
                                                   engine::CallFunc::create([this, towardsLeft](engine::Node* node) {
                                                       if (towardsLeft)
                                                           scrollviewMoveLeftCallback(node, 0);
                                                       else
                                                           scrollviewMoveRightCallback(node, 0);
                                                   })}));
    curScrollViewOffset_ = target;
}

void ApplicationLayer::leftArrowOper() {
    if (menuLayer_) {
        menuLayer_->leftArrowOper();
        return;
    }
    const int f = currentFocusIndex_;
    const int page = currentLayerIndex_;
    const int k = columnOf(f, page);
    if (f == 0 || f == kColumns || !scrollView_) return;

    releaseTile(f);
    if (f % kColumns != 0) nudgeTile(f, kNudge);
    if (k == 0) {
        if (page == 0) return;
        currentLayerIndex_ = page - 1;
        currentFocusIndex_ = f - (kColumns + 1);
        updateNearbyTiles();
        scrollTo(curScrollViewOffset_ + engine::Vec2(getContentSize().width, 0), true);
        return;
    }
    focusTile(f - 1);
    if (k != 1 && f - 2 - kPerPage * page >= 0) nudgeTile(f - 2, -kNudge);
    currentFocusIndex_ = f - 1;
}

void ApplicationLayer::rightArrowOper() {
    if (menuLayer_) {
        menuLayer_->rightArrowOper();
        return;
    }
    const int f = currentFocusIndex_;
    const int n = appTotalNum_;
    const int page = currentLayerIndex_;
    const int k = columnOf(f, page);
    if (f >= n - 1 || !scrollView_) return;

    if (k == kColumns - 1) {
        if (page >= layerTotalNum_ - 1) return;
        releaseTile(f);
        currentLayerIndex_ = page + 1;
        currentFocusIndex_ = f + kColumns + 1 >= n ? f + 1 : f + kColumns + 1;
        updateNearbyTiles();
        scrollTo(curScrollViewOffset_ - engine::Vec2(getContentSize().width, 0), false);
        return;
    }
    releaseTile(f);
    nudgeTile(f, -kNudge);
    focusTile(f + 1);
    if (k != kColumns - 2) nudgeTile(f + 2, kNudge);
    currentFocusIndex_ = f + 1;
}

void ApplicationLayer::upArrowOper() {
    if (menuLayer_) return;
    const int f = currentFocusIndex_;
    const int rel = f - kPerPage * currentLayerIndex_;
    if (rel < kColumns) return;  // top row

    releaseTile(f);
    focusTile(f - kColumns);
    if (rel - (kColumns + 1) >= 0) nudgeTile(f - (kColumns + 1), -kNudge);
    if (rel - (kColumns - 1) < kColumns) nudgeTile(f - (kColumns - 1), kNudge);
    currentFocusIndex_ = f - kColumns;
}

void ApplicationLayer::downArrowOper() {
    if (menuLayer_) return;
    const int f = currentFocusIndex_;
    const int n = appTotalNum_;
    const int pageStart = kPerPage * currentLayerIndex_;
    if (f - pageStart >= kColumns) return;  // bottom row
    const int t = std::min(f + kColumns, n - 1);
    if (t - pageStart < kColumns) return;  // this page's bottom row is empty

    releaseTile(f);
    focusTile(t);
    if (t - 1 - pageStart >= kColumns) nudgeTile(t - 1, -kNudge);
    if (t + 1 - pageStart < kPerPage && t + 1 < n) nudgeTile(t + 1, kNudge);
    currentFocusIndex_ = t;
}

void ApplicationLayer::pageOper(bool forward) {
    if (menuLayer_ || !scrollView_) return;
    const int page = currentLayerIndex_;
    const int target = page + (forward ? 1 : -1);
    if (target < 0 || target >= layerTotalNum_) return;
    const int f = currentFocusIndex_;
    releaseTile(f);
    currentLayerIndex_ = target;
    currentFocusIndex_ = std::min(f + (target - page) * kPerPage, appTotalNum_ - 1);
    updateNearbyTiles();
    const float width = getContentSize().width;
    scrollTo(curScrollViewOffset_ + engine::Vec2(forward ? -width : width, 0), !forward);
}

void ApplicationLayer::enterArrowOper() {
    if (menuLayer_) {
        // The entry's action reaches the host and the home screen; keep the
        // menu alive through it even if something closes it meanwhile.
        ApplicaitonBottomMenuLayer* menu = menuLayer_;
        menu->retain();
        menu->enterArrowOper();
        menu->release();
        removeMenuLayer();
        return;
    }
    if (currentFocusIndex_ >= appTotalNum_ || !scrollView_) return;
    AppItemLayer* tile = getAppItemByIndex(currentFocusIndex_);
    AppInfoData* app = tile ? tile->getAppInfoData() : nullptr;
    if (!app) return;
    const std::string pkg = app->getPackageName();
    const std::string cls = app->getClassName();
    PlatformInterface::getInstance()->openApp(pkg.c_str(), cls.c_str());
}

// ---- page scroll ends ----

void ApplicationLayer::scrollviewMoveLeftCallback(engine::Node*, int) {
    refreshPageDots();
    const int a = currentFocusIndex_;
    focusTile(a);
    if (a - 1 >= 0) nudgeTile(a - 1, -kNudge);
}

void ApplicationLayer::scrollviewMoveRightCallback(engine::Node*, int) {
    refreshPageDots();
    const int a = currentFocusIndex_;
    focusTile(a);
    if (a + 1 < appTotalNum_) nudgeTile(a + 1, kNudge);
}

// ---- action menu ----

void ApplicationLayer::showApplicationMenuLayer() {
    clearNode();
    if (menuLayer_) return;
    AppItemLayer* tile = currentFocusIndex_ < appTotalNum_ ? getAppItemByIndex(currentFocusIndex_) : nullptr;
    AppInfoData* app = tile ? tile->getAppInfoData() : nullptr;

    ApplicaitonBottomMenuLayer* menu = ApplicaitonBottomMenuLayer::create();
    if (!menu) {
        resetDrawNode();
        return;
    }
    menu->showMenuView(true, app);
    menu->setPosition(0, -ApplicaitonBottomMenuLayer::kHeight);
    // Above the grid and its dots: the bar covers the bottom of the screen.
    addChild(menu, 2);
    menu->stopAllActions();
    menu->setStartFlag(true);
    menu->runAction(
        engine::Sequence::create({engine::MoveTo::create(kMenuSlideSeconds, {0, 0}),
                                  engine::CallFunc::create([this](engine::Node* node) { menuCallback(node, 0); })}));
    menuLayer_ = menu;
}

void ApplicationLayer::menuCallback(engine::Node* node, int) {
    auto* menu = dynamic_cast<ApplicaitonBottomMenuLayer*>(node);
    if (!menu) return;
    menu->setMenuItemVisible(true);
    menu->showStartAnimation();
}

void ApplicationLayer::removeMenuLayer() {
    ApplicaitonBottomMenuLayer* menu = menuLayer_;
    menuLayer_ = nullptr;
    resetDrawNode();
    if (menu) removeChild(menu, true);
}

// ---- host reports ----

bool ApplicationLayer::addAppItem(AppInfoData* app) {
    // A report without a package name (a host message without "data")
    // names no application a tile could open.
    if (!app || app->getPackageName().empty()) return false;
    if (!appInfoDataVec_) {
        // Opened on a list the host could not give: start an empty one.
        appInfoDataVec_ = new AppInfoDataVec();
    }
    auto& items = appInfoDataVec_->items;
    if (std::any_of(items.begin(), items.end(), findAppInfoData(app))) return false;
    if (!scrollView_) createScrollView();

    const bool wasEmpty = items.empty();
    items.push_back(app);
    resetApptemRowAndCol();
    updateNearbyTiles();
    refreshPageDots();
    updateContainerSize();
    // The first application of an empty grid takes the focus, which sat on
    // index 0 with nothing to show it.
    if (wasEmpty) focusTile(currentFocusIndex_);
    return true;
}

void ApplicationLayer::deleAppItem(AppInfoData* app) {
    if (!app || !appInfoDataVec_) return;
    AppItemLayer* focusedTile = getAppItemByIndex(currentFocusIndex_);
    AppInfoData* focusedRecord = focusedTile ? focusedTile->getAppInfoData() : nullptr;
    // A page scroll still running ends in the jump below, without its callback.
    const bool scrolling = scrollView_ && scrollView_->getContainer()->getNumberOfRunningActions() > 0;

    // Remove exactly the first matching record and its tile, if it has one
    // (the tiles are in list order, so that is the first matching tile).
    auto& items = appInfoDataVec_->items;
    auto it = std::find_if(items.begin(), items.end(), findAppInfoData(app));
    AppInfoData* record = it != items.end() ? *it : nullptr;
    const int removed = record ? static_cast<int>(it - items.begin()) : -1;
    if (record) {
        AppItemLayer* tile = getAppItemByIndex(removed);
        if (tile && tile->getAppInfoData() == record) {
            engine::Director::getInstance()->getTextureCache()->removeTextureForKey(tile->getIconPath());
            appItems_.erase(appItems_.begin() + (removed - firstTileIndex_));
            tile->removeFromParentAndCleanup(true);
        }
        items.erase(it);
        // The open menu must not act on a record that is gone.
        if (menuLayer_ && menuLayer_->getAppInfoData() == record) removeMenuLayer();
        delete record;
    }

    resetApptemRowAndCol();
    // The focused application moves back a place when one before it went.
    const bool focusKept = focusedRecord && focusedRecord != record;
    if (focusKept) {
        if (removed >= 0 && removed < currentFocusIndex_) --currentFocusIndex_;
    } else {
        const int c = std::max(currentFocusIndex_ < appTotalNum_ ? currentFocusIndex_ : appTotalNum_ - 1, 0);
        currentFocusIndex_ = c;
    }
    currentLayerIndex_ = currentFocusIndex_ / kPerPage;
    refreshPageDots();
    updateContainerSize();
    if (!scrollView_) return;
    setFocusAndJump(currentFocusIndex_);
    if (!focusKept || scrolling) focusTile(currentFocusIndex_);
}

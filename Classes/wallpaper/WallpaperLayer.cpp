#include "Classes/wallpaper/WallpaperLayer.h"

#include <algorithm>
#include <cmath>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ServiceImage.h"
#include "Classes/Data/ServiceNames.h"
#include "Classes/Data/WallpaperData.h"
#include "Classes/Data/WallpaperDataVec.h"
#include "Classes/common/BlurredWallpaper.h"
#include "Classes/common/ScreenSprite.h"
#include "Classes/wallpaper/ServiceData.h"
#include "Classes/wallpaper/WallItemLayer.h"
#include "Classes/wallpaper/WallpaperTextures.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/ScrollView.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextureCache.h"

using namespace engine;

namespace {
constexpr float kFullHdHeight = 1080;

PlatformInterface* host() { return PlatformInterface::getInstance(); }
Size winSize() { return Director::getInstance()->getWinSize(); }
}  // namespace

bool imgSubfixForPixes() { return Director::getInstance()->getVisibleSize().height >= kFullHdHeight; }

WallpaperLayer::~WallpaperLayer() {
    WallpaperTextures::release(kFocusImage, focusFrame_);
    host()->screenShowByFixed();
    removeListeners();
    // A list still to come has nobody to show it: a store opened later
    // shows the answer to its own request.
    ServiceData::getInstance()->forgetHotListRequest();
    ServiceData::getInstance()->deleWallpaperDataVec(wallpaperDataVec_);
    wallpaperDataVec_ = nullptr;
}

bool WallpaperLayer::init() {
    if (!Layer::init()) return false;
    host()->screenShowByExactFit();
    addListeners();
    setContentSize(winSize());
    background_ = ScreenSprite::create(BlurredWallpaper::fileName());
    fillBackground();
    addChild(background_, 0);
    return true;
}

void WallpaperLayer::onEnter() {
    Layer::onEnter();
    host()->showLoadingLayer();
    ServiceData::getInstance()->getWallpaperHotDataVec();
}

void WallpaperLayer::addListeners() {
    using Handler = void (WallpaperLayer::*)(EventCustom*);
    const struct {
        const char* service;
        Handler handler;
    } table[] = {
        {ServiceNames::kWallpaperHotList, &WallpaperLayer::updateView},
        {ServiceNames::kWallpaperThumb, &WallpaperLayer::updateWallItemBg},
        {ServiceNames::kWallpaperBigImage, &WallpaperLayer::updatePreBg},
    };
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (size_t i = 0; i < std::size(table); ++i) {
        const Handler handler = table[i].handler;
        listeners_[i] =
            EventListenerCustom::create(table[i].service, [this, handler](EventCustom* e) { (this->*handler)(e); });
        listeners_[i]->retain();
        // Tied to this layer: it hears the service only while it is on screen.
        events->addEventListenerWithSceneGraphPriority(listeners_[i], this);
    }
}

void WallpaperLayer::removeListeners() {
    Director* director = Director::getInstanceIfExists();
    for (EventListenerCustom*& listener : listeners_) {
        if (!listener) continue;
        if (director) director->getEventDispatcher()->removeEventListener(listener);
        listener->release();
        listener = nullptr;
    }
}

void WallpaperLayer::fillBackground() {
    const Size win = winSize();
    ScreenSprite::scaleToFill(background_, win.width, win.height);
    background_->setPosition(win.width / 2, win.height / 2);
}

void WallpaperLayer::updateBg() {
    if (!background_) return;
    background_->setTexture(BlurredWallpaper::fileName());
    fillBackground();
}

// ---- the list ----

void WallpaperLayer::resetWallItemRowAndCol(WallpaperDataVec* list) {
    if (!list) return;
    const int n = static_cast<int>(list->items.size());
    wallItemCount_ = n;
    if (n > 3) {
        wallItemCol_ = kMaxColumns;
        wallItemRow_ = (n + kMaxColumns - 1) / kMaxColumns;
    } else {
        wallItemCol_ = n;
        wallItemRow_ = n > 0 ? 1 : 0;
    }
}

void WallpaperLayer::updateView(EventCustom* event) {
    host()->removeLoadingLayer();
    auto* list = static_cast<WallpaperDataVec*>(event ? event->getUserData() : nullptr);
    if (!wallpaperDataVec_ && (!list || list->items.empty())) {
        // No answer, a failed one, or one that is no hot list: the viewer
        // is told, rather than left before an empty screen.
        showToast(kListFailedKey);
    }
    if (!list) return;
    if (wallpaperDataVec_) {
        // A second answer (the layer entered the scene again): the grid keeps
        // the list it shows.
        ServiceData::getInstance()->deleWallpaperDataVec(list);
        return;
    }
    // Tile k must show record k: empty slots would shift them.
    list->items.erase(std::remove(list->items.begin(), list->items.end(), nullptr), list->items.end());
    wallpaperDataVec_ = list;
    resetWallItemRowAndCol(list);
    buildGrid();
}

void WallpaperLayer::buildGrid() {
    const Size win = winSize();
    scrollView_ = ScrollView::create(win);
    scrollView_->setDirection(ScrollView::Direction::VERTICAL);
    // The remote scrolls it a row at a time; a drag would leave the stored
    // offset, and the rows shown, behind.
    scrollView_->setTouchEnabled(false);
    scrollView_->setPosition(0, 0);
    addChild(scrollView_);
    const float height = contentHeight(wallItemRow_);
    scrollView_->getContainer()->setContentSize({win.width, height});
    curScrollViewOffset_ = {0, win.height - height};
    scrollView_->setContentOffset(curScrollViewOffset_, false);

    imageFolder_ = host()->getFilesDir() + "/wallpaper";
    thumbnails_.assign(wallItemCount_, Thumbnail::NotAsked);
    layoutRows(curScrollViewOffset_.y);
    updateTileVisibility(curScrollViewOffset_.y, curScrollViewOffset_.y);

    WallItemLayer* focused = getWallItem(curItemIndex_);
    if (!focused) return;
    focused->setScale(kFocusScale);
    if (!focusFrame_) {
        focusFrame_ = ScreenSprite::create(kFocusImage);
        focusFrame_->setPosition(focused->getPosition() + Vec2(WallItemLayer::kWidth, WallItemLayer::kHeight) / 2);
        scrollView_->getContainer()->addChild(focusFrame_, kFocusZOrder);
    }
}

// The rows that can be on screen with the container at `offsetY`, and as
// many again either side (a page): moves of a row at a time, and held keys,
// always land on rows that are built. Tiles of rows that leave that band are
// given to the rows that enter it, so a list of any length holds the same
// few dozen tiles.
void WallpaperLayer::layoutRows(float offsetY) {
    const float height = contentHeight(wallItemRow_);
    const float windowHeight = winSize().height;
    // Row r's bottom edge on screen is rowZero - kPitchY * r.
    const float rowZero = height - kMargin - WallItemLayer::kHeight + offsetY;
    const int firstOnScreen = static_cast<int>(std::floor((rowZero - windowHeight) / kPitchY)) + 1;
    const int lastOnScreen = static_cast<int>(std::ceil((rowZero + WallItemLayer::kHeight) / kPitchY)) - 1;
    const int page = static_cast<int>(std::ceil(windowHeight / kPitchY));
    const int first = std::max(0, firstOnScreen - page);
    const int last = std::min(wallItemRow_ - 1, lastOnScreen + page);
    if (first == firstRow_ && last == lastRow_) return;

    std::vector<WallItemLayer*> spare;
    for (Node* child : scrollView_->getContainer()->getChildren()) {
        auto* tile = dynamic_cast<WallItemLayer*>(child);
        if (!tile) continue;
        const int row = tile->getTag() / wallItemCol_;
        if (row < first || row > last) spare.push_back(tile);
    }
    for (WallItemLayer* tile : spare) forgetThumbnail(tile->getTag());
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < wallItemCol_; ++column) {
            const int index = column + wallItemCol_ * row;
            if (index >= wallItemCount_) break;
            if (row >= firstRow_ && row <= lastRow_) continue;  // built already
            WallItemLayer* tile = nullptr;
            if (!spare.empty()) {
                tile = spare.back();
                spare.pop_back();
            } else {
                tile = WallItemLayer::create();
                if (!tile) continue;
                tile->setVisible(false);
                scrollView_->getContainer()->addChild(tile, 0, index);
            }
            showWallpaperOn(tile, index);
        }
    }
    for (WallItemLayer* tile : spare) tile->removeFromParentAndCleanup(true);
    firstRow_ = first;
    lastRow_ = last;
}

void WallpaperLayer::showWallpaperOn(WallItemLayer* tile, int index) {
    WallpaperData* record = wallpaperDataVec_->items[index];
    const int row = index / wallItemCol_;
    const int column = index % wallItemCol_;
    tile->setTag(index);
    if (record->getFlag() == 1) {
        tile->updateLabel("");
        tile->updateDefaultIcon(true);
    } else {
        tile->updateLabel(engine::format("下载量:%ld", record->getHits()));
        tile->updateDefaultIcon(false);
    }
    tile->updateBgByFileName("");
    tile->setDelegate(this);
    const Vec2 position(kFirstTileX + kPitchX * column,
                        contentHeight(wallItemRow_) - kMargin - WallItemLayer::kHeight - kPitchY * row);
    tile->setPosition(position);
    tile->setLastVec(position);
    tile->setScale(index == curItemIndex_ ? kFocusScale : 1.0f);
}

// A tile going to another wallpaper: a thumbnail it showed is asked for
// again (from the host's cache) when its row comes back.
void WallpaperLayer::forgetThumbnail(int index) {
    if (index >= 0 && index < static_cast<int>(thumbnails_.size()) && thumbnails_[index] == Thumbnail::Shown) {
        thumbnails_[index] = Thumbnail::NotAsked;
    }
}

WallItemLayer* WallpaperLayer::getWallItem(int index) const {
    if (!scrollView_ || index < 0) return nullptr;
    return dynamic_cast<WallItemLayer*>(scrollView_->getContainer()->getChildByTag(index));
}

// ---- images ----

void WallpaperLayer::requestImage(const std::string& address, int index, const char* service) {
    if (imageFolder_.empty()) imageFolder_ = host()->getFilesDir() + "/wallpaper";
    const std::string name = host()->getDownloadImage(address, index, service, imageFolder_);
    if (name.empty()) return;  // the host downloads it and reports later
    auto* image = new ServiceImage();
    image->setStatus(1);
    image->setService(service);
    image->setIndex(index);
    image->setTextureName(name);
    host()->addTextureAsyncByFile(image);
}

void WallpaperLayer::requestPreview(int index) {
    if (!wallpaperDataVec_ || index < 0 || index >= static_cast<int>(wallpaperDataVec_->items.size())) return;
    WallpaperData* record = wallpaperDataVec_->items[index];
    const std::string& address = imgSubfixForPixes() ? record->getUrl() : record->getUrl_720p();
    if (address.empty()) {
        awaitingPreview_ = false;
        showToast(kImageFailedKey);
        return;
    }
    host()->showLoadingLayer();
    awaitingPreview_ = true;
    requestImage(address, index, ServiceNames::kWallpaperBigImage);
}

ServiceImage* WallpaperLayer::imageOf(EventCustom* event) {
    return static_cast<ServiceImage*>(event ? event->getUserData() : nullptr);
}

void WallpaperLayer::updateWallItemBg(EventCustom* event) {
    ServiceImage* image = imageOf(event);
    if (!image) return;
    const int index = image->getIndex();
    WallItemLayer* tile = getWallItem(index);
    if (index >= 0 && index < static_cast<int>(thumbnails_.size())) {
        // Without its tile (scrolled far away meanwhile) it is asked for
        // again when the row comes back.
        thumbnails_[index] = tile ? Thumbnail::Shown : Thumbnail::NotAsked;
    }
    if (!tile) dropUnshownTexture(image->getTextureName());
    if (tile && image->getStatus() == 1) {
        if (Texture2D* texture = image->getTexture2D()) {
            tile->updateBgByTexture(image->getTextureName(), texture);
        } else {
            // Loaded into the cache by name; a file that did not decode keeps
            // the tile's default image.
            tile->updateBgByFileName(image->getTextureName());
        }
    }
    host()->deleServiceImage(image);
}

void WallpaperLayer::updatePreBg(EventCustom* event) {
    ServiceImage* image = imageOf(event);
    if (!image) return;
    // Only the picture the viewer still waits for: not one asked for before
    // an Up or Down, nor one whose wait Back ended (it took the overlay).
    const bool awaited = awaitingPreview_ && image->getIndex() == curPreIndex_ && host()->getLoadingLayer() != nullptr;
    if (!awaited) {
        dropUnshownTexture(image->getTextureName());
        host()->deleServiceImage(image);
        return;
    }
    awaitingPreview_ = false;
    host()->removeLoadingLayer();
    const std::string name = image->getTextureName();
    // A picture that did not arrive or did not decode opens no preview of a
    // blank picture: the viewer is told, and stays where they were.
    const bool loaded =
        image->getStatus() == 1 &&
        (image->getTexture2D() || Director::getInstance()->getTextureCache()->getTextureForKey(name) != nullptr);
    if (loaded) {
        if (!preview_) {
            preview_ = WallpaperPreviewLayer::create();
            if (preview_) addChild(preview_, kPreviewZOrder);
        }
        if (preview_) preview_->showPreImage(name);
    } else {
        showToast(kImageFailedKey);
    }
    host()->deleServiceImage(image);
}

// A picture loaded for nobody (its tile went, or the viewer stopped waiting)
// leaves the cache again, unless something else shows it.
void WallpaperLayer::dropUnshownTexture(const std::string& name) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache->getTextureForKey(name);
    if (texture && texture->getReferenceCount() == 1) cache->removeTexture(texture);
}

void WallpaperLayer::showToast(const char* key) {
    host()->showToastLayer(LanguageManager::getInstance()->getLocalStringByKey(key));
}

// ---- focus moves ----

void WallpaperLayer::resetTileScale(int index) {
    WallItemLayer* tile = getWallItem(index);
    if (tile && tile->getScale() != 1.0f) tile->setScale(1.0f);
}

void WallpaperLayer::moveFocusFrameTo(int index) {
    WallItemLayer* tile = getWallItem(index);
    if (!tile || !focusFrame_) return;
    const Vec2 centre = tile->getPosition() + Vec2(WallItemLayer::kWidth, WallItemLayer::kHeight) / 2;
    focusFrame_->stopAllActions();
    focusFrame_->runAction(Sequence::create({
        MoveTo::create(kMoveSeconds, centre),
        CallFunc::create([this, centre](Node* node) { moveAnimationCallback(node, centre); }),
    }));
}

void WallpaperLayer::moveAnimationCallback(Node*, Vec2) {
    WallItemLayer* tile = getWallItem(curItemIndex_);
    if (!tile || tile->getScale() == kFocusScale) return;
    tile->setScale(kFocusScale);
    if (focusFrame_) {
        focusFrame_->setPosition(tile->getPosition() + Vec2(WallItemLayer::kWidth, WallItemLayer::kHeight) / 2);
    }
}

float WallpaperLayer::tileCentreOnScreenY(int index) const {
    WallItemLayer* tile = getWallItem(index);
    return tile ? tile->getPositionY() + WallItemLayer::kHeight / 2 + curScrollViewOffset_.y : 0;
}

// Only rows that can be on screen while the container moves between the two
// offsets are drawn, so a frame costs the same however long the list is. A
// tile's thumbnail is asked for when it first comes into view: a long list
// then neither downloads nor decodes pictures nobody has scrolled to.
void WallpaperLayer::updateTileVisibility(float fromY, float toY) {
    const float low = std::min(fromY, toY);
    const float high = std::max(fromY, toY);
    const float slack = WallItemLayer::kHeight * (kFocusScale - 1);  // an enlarged tile's overhang
    const float windowHeight = winSize().height;
    for (Node* child : scrollView_->getContainer()->getChildren()) {
        auto* tile = dynamic_cast<WallItemLayer*>(child);
        if (!tile) continue;
        const float bottom = tile->getPositionY() - slack;
        const float top = tile->getPositionY() + WallItemLayer::kHeight + slack;
        const bool visible = top + high > 0 && bottom + low < windowHeight;
        if (tile->isVisible() != visible) tile->setVisible(visible);
        const int index = tile->getTag();
        if (visible && index >= 0 && index < static_cast<int>(thumbnails_.size()) &&
            thumbnails_[index] == Thumbnail::NotAsked) {
            thumbnails_[index] = Thumbnail::Asked;
            requestImage(wallpaperDataVec_->items[index]->getThumb(), index, ServiceNames::kWallpaperThumb);
        }
    }
}

void WallpaperLayer::scrollContainerTo(Vec2 offset) {
    layoutRows(offset.y);
    updateTileVisibility(scrollView_->getContainer()->getPositionY(), offset.y);
    curScrollViewOffset_ = offset;
    Node* container = scrollView_->getContainer();
    container->stopAllActions();
    container->runAction(MoveTo::create(kMoveSeconds, offset));
}

void WallpaperLayer::gridUp() {
    if (wallItemCount_ == 0) return;
    const int target = curItemIndex_ - wallItemCol_;
    if (target < 0) return;
    resetTileScale(curItemIndex_);
    curItemIndex_ = target;
    if (!getWallItem(target)) return;
    moveFocusFrameTo(target);
    if (tileCentreOnScreenY(target) > winSize().height - kScrollEdge) {
        const float lowest = scrollView_->getViewSize().height - scrollView_->getContainer()->getContentSize().height;
        scrollContainerTo({curScrollViewOffset_.x, std::max(curScrollViewOffset_.y - kPitchY, lowest)});
    }
}

void WallpaperLayer::gridDown() {
    if (wallItemCount_ == 0) return;
    const int target = curItemIndex_ + wallItemCol_;
    if (target >= wallItemCount_) return;  // no move to a shorter last row
    resetTileScale(curItemIndex_);
    curItemIndex_ = target;
    moveFocusFrameTo(target);
    if (getWallItem(target) && tileCentreOnScreenY(target) < kScrollEdge) {
        LUMO_LOGD("WallpaperLayer::downArrowOper 需要移动");
        scrollContainerTo({curScrollViewOffset_.x, std::min(curScrollViewOffset_.y + kPitchY, 0.0f)});
    }
}

void WallpaperLayer::upArrowOper() {
    if (preview_) {
        if (curPreIndex_ == 0) return;
        curPreIndex_ -= 1;
        requestPreview(curPreIndex_);
        return;
    }
    gridUp();
}

void WallpaperLayer::downArrowOper() {
    if (preview_) {
        if (curPreIndex_ >= wallItemCount_ - 1) return;
        curPreIndex_ += 1;
        requestPreview(curPreIndex_);
        return;
    }
    gridDown();
}

void WallpaperLayer::leftArrowOper() {
    if (preview_) {
        preview_->leftArrowOper();
        return;
    }
    if (wallItemCount_ == 0 || curItemIndex_ == 0) return;
    resetTileScale(curItemIndex_);
    if (curItemIndex_ % wallItemCol_ == 0) {
        // The last tile of the row above.
        curItemIndex_ += wallItemCol_ - 1;
        gridUp();
    } else {
        curItemIndex_ -= 1;
        moveFocusFrameTo(curItemIndex_);
    }
}

void WallpaperLayer::rigthArrowOper() {
    if (preview_) {
        preview_->rightArrowOper();
        return;
    }
    if (wallItemCount_ == 0 || curItemIndex_ == wallItemCount_ - 1) return;
    resetTileScale(curItemIndex_);
    if (curItemIndex_ % wallItemCol_ == wallItemCol_ - 1) {
        // The first tile of the next row.
        curItemIndex_ -= wallItemCol_ - 1;
        gridDown();
    } else {
        curItemIndex_ += 1;
        moveFocusFrameTo(curItemIndex_);
    }
}

void WallpaperLayer::enterArrowOper(int index) {
    if (preview_) {
        preview_->setWallpaperPath();
        WallpaperPreviewLayer* preview = preview_;
        preview_ = nullptr;
        removeChild(preview, true);
        return;
    }
    const int item = index == -1 ? curItemIndex_ : index;
    if (item < 0 || item >= wallItemCount_) return;
    if (!wallpaperDataVec_ || wallpaperDataVec_->items.empty()) return;
    curPreIndex_ = item;
    requestPreview(item);
}

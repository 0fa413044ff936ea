/*
 * Shows one wallpaper tile: a picture stretched to the tile's size, a caption, an optional badge,
 * and tap reporting to a delegate. The child nodes are made when first needed, so the update
 * methods can be called in any order. The name of the picture on show is remembered so that its
 * texture can be released when another replaces it or the tile goes. Touches are listened for only
 * between onEnter and onExit.
 */
#include "Classes/wallpaper/WallItemLayer.h"

#include "Classes/wallpaper/WallItemTouchDelegate.h"
#include "Classes/wallpaper/WallpaperTextures.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

using namespace engine;

namespace {
constexpr int kZBackground = 1;
constexpr int kZLabel = 2;
constexpr int kZBadge = 3;
const Vec2 kCentre(WallItemLayer::kWidth / 2, WallItemLayer::kHeight / 2);
const Vec2 kLabelPosition(192, 23);
const Vec2 kBadgePosition(80, 170);
constexpr float kLabelFontSize = 30;
}  // namespace

WallItemLayer* WallItemLayer::create() { return engine::create<WallItemLayer>(); }

WallItemLayer::~WallItemLayer() {
    // The background still holds its picture at this point, so the sprite itself is passed along;
    // the update methods pass null because theirs has already moved to the new texture.
    releaseImage(background_);
    if (badge_) WallpaperTextures::release(kBadgeImage, badge_);
}

// The default image is warmed and dropped by the settings screen that opens
// the grid; every other image goes when no tile shows it.
void WallItemLayer::releaseImage(const Sprite* own) const {
    if (imageName_ != kDefaultImage) WallpaperTextures::release(imageName_, own);
}

bool WallItemLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kWidth, kHeight});
    // Placed by the lower-left corner (a layer), scaled about the centre.
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void WallItemLayer::ensureBackground() {
    if (background_) return;
    background_ = Sprite::create();
    background_->setPosition(kCentre);
    addChild(background_, kZBackground);
}

void WallItemLayer::stretchBackground() {
    // Each axis is scaled separately, so proportions are not kept: a picture twice as wide as the
    // tile and equally high gets 0.5 and 1. A zero side leaves that axis as it was.
    const Size image = background_->getContentSize();
    if (image.width > 0) background_->setScaleX(kWidth / image.width);
    if (image.height > 0) background_->setScaleY(kHeight / image.height);
}

void WallItemLayer::updateBgByFileName(const std::string& name) {
    const std::string file = name.empty() ? kDefaultImage : name;
    ensureBackground();
    // A file that is missing or no image keeps the picture shown so far.
    if (!background_->setTexture(file)) return;
    // The old picture is released only after the new one is set, and not when the name is
    // unchanged, as the texture just set would then be the one let go. imageName_ must still hold
    // the old name here.
    if (file != imageName_) releaseImage(nullptr);
    imageName_ = file;
    stretchBackground();
}

void WallItemLayer::updateBgByTexture(const std::string& name, Texture2D* texture) {
    if (!texture) return;
    ensureBackground();
    background_->setTexture(texture);
    if (name != imageName_) releaseImage(nullptr);
    imageName_ = name;
    stretchBackground();
}

void WallItemLayer::updateLabel(const std::string& text) {
    if (!label_) {
        label_ =
            Label::createWithSystemFont("", "Arial", kLabelFontSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
        if (!label_) return;
        label_->setTextColor({255, 255, 255, 255});
        label_->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
        label_->setPosition(kLabelPosition);
        addChild(label_, kZLabel);
    }
    label_->setString(text);
}

// Repeated calls with the same value do nothing, so the tile has at most one badge.
void WallItemLayer::updateDefaultIcon(bool show) {
    if (show && !badge_) {
        badge_ = Sprite::create(kBadgeImage);
        if (!badge_) return;
        badge_->setPosition(kBadgePosition);
        addChild(badge_, kZBadge);
    } else if (!show && badge_) {
        badge_->removeFromParentAndCleanup(true);
        badge_ = nullptr;
    }
}

// ---- taps ----

void WallItemLayer::onEnter() {
    Layer::onEnter();
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Dropping a listener left from an earlier enter keeps one tap from being reported twice.
    if (touchListener_) events->removeEventListener(touchListener_);
    touchListener_ = EventListenerTouchOneByOne::create();
    // Unswallowed touches still reach other listeners, so a tile does not keep a drag from a view
    // around it.
    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touchListener_->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    events->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void WallItemLayer::onExit() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    Layer::onExit();
}

bool WallItemLayer::onTouchBegan(Touch* touch) {
    Node* parent = getParent();
    if (!parent) return false;
    // The tile's position is in its parent's space, so the touch is converted to that space too.
    // The tile's own scale is not part of the rectangle.
    const Rect tile(getPosition().x, getPosition().y, getContentSize().width, getContentSize().height);
    if (!tile.containsPoint(parent->convertToNodeSpace(touch->getLocation()))) return false;
    setTouchInside(true);
    return true;
}

void WallItemLayer::onTouchEnded() {
    if (!getTouchInside()) return;
    // The flag is cleared first and the delegate called last, so no member is used after the
    // callback. The tag tells the delegate which tile was tapped.
    setTouchInside(false);
    if (delegate_) delegate_->wallItemTouchCallback(getTag());
}

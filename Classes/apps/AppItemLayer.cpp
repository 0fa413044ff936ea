#include "Classes/apps/AppItemLayer.h"

#include <algorithm>
#include <memory>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/PlatformInterface.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace {
constexpr float kAnimationSeconds = 0.1f;
constexpr const char* kLabelFont = "Arial";
constexpr float kLabelFontSize = 38;
// The name is cut to 8 characters' worth of width at size 30.
constexpr int kLabelCutCount = 8;
constexpr float kLabelCutFontSize = 30.0f;
}  // namespace

AppItemLayer::AppItemLayer() = default;
AppItemLayer::~AppItemLayer() = default;

AppItemLayer* AppItemLayer::create() { return engine::create<AppItemLayer>(); }

bool AppItemLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kSize, kSize});
    // Placed by the lower-left corner (a layer), scaled about the centre.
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

engine::Sprite* AppItemLayer::makeIcon(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::createOnDemand(file);
    if (!sprite) return nullptr;
    const engine::Size size = sprite->getContentSize();
    const float larger = std::max(size.width, size.height);
    if (larger > 0) sprite->setScale(kSize / larger);
    sprite->setPosition(kSize / 2, kSize / 2);
    return sprite;
}

void AppItemLayer::updateIcon(const std::string& path) {
    if (icon_) return;
    std::string file = engine::FileUtils::getInstance()->isFileExist(path) ? path : kDefaultIcon;
    engine::Sprite* sprite = makeIcon(file);
    if (!sprite && file != kDefaultIcon) {
        // The file exists but is no image the decoder reads: same as missing.
        file = kDefaultIcon;
        sprite = makeIcon(file);
    }
    iconPath_ = file;
    if (!sprite) return;  // not even the default icon: the tile stays blank
    addChild(sprite, 1);
    icon_ = sprite;
    if (resident_) requestIconPixels();
}

void AppItemLayer::requestIconPixels() {
    // The answer may come after the grid let the tile go: it holds the tile
    // until it has run, or until it is dropped unrun at shutdown.
    retain();
    std::shared_ptr<AppItemLayer> hold(this, [](AppItemLayer* tile) { tile->release(); });
    // The generation, not the sprite's address: a tile given to another
    // application may get a new sprite where the old one was.
    icon_->requestPixels([hold, generation = iconGeneration_](bool ok) {
        // A header that read as an image over a body that does not decode:
        // the default icon, as for a file that is no image at all.
        if (!ok && hold->icon_ && hold->iconGeneration_ == generation) hold->useDefaultIcon();
    });
}

void AppItemLayer::useDefaultIcon() {
    if (iconPath_ == kDefaultIcon) return;
    engine::Sprite* fallback = makeIcon(kDefaultIcon);
    if (!fallback) return;
    icon_->removeFromParent();
    icon_ = fallback;
    ++iconGeneration_;
    iconPath_ = kDefaultIcon;
    addChild(fallback, 1);
    if (resident_) requestIconPixels();
}

void AppItemLayer::showApp(AppInfoData* app) {
    stopAllActions();
    setScale(1.0f);
    if (icon_) {
        icon_->removeFromParent();
        icon_ = nullptr;
        ++iconGeneration_;
    }
    updateIcon(app ? app->getIconPath() : std::string());
    updateLabel(app ? app->getLabel() : std::string());
    if (nameLabel_) {
        nameLabel_->stopAllActions();
        nameLabel_->setPosition(kSize / 2, kSize / 2);
        nameLabel_->setScale(0);
    }
    setAppInfoData(app);
}

void AppItemLayer::setResident(bool resident) {
    if (resident == resident_) return;
    resident_ = resident;
    if (resident) {
        if (icon_) requestIconPixels();
        return;
    }
    if (icon_) icon_->releasePixels();
    if (nameLabel_) nameLabel_->releaseTextTexture();
}

void AppItemLayer::updateLabel(const std::string& text) {
    if (!nameLabel_) {
        nameLabel_ = engine::Label::createWithSystemFont("", kLabelFont, kLabelFontSize, {},
                                                         engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
        if (!nameLabel_) return;
        nameLabel_->setTextColor({255, 255, 255, 255});
        nameLabel_->enableShadow({0, 0, 0, 128}, {0, -2}, 1);
        nameLabel_->setPosition(kSize / 2, kSize / 2);
        nameLabel_->setScale(0);
        addChild(nameLabel_, 0);
    }
    nameLabel_->setString(
        PlatformInterface::getInstance()->subStringWithEllipsis(text.c_str(), kLabelCutCount, kLabelCutFontSize));
}

void AppItemLayer::labelShowAnimation() {
    if (!nameLabel_) return;
    nameLabel_->stopAllActions();
    nameLabel_->runAction(
        engine::Spawn::create({engine::MoveTo::create(kAnimationSeconds, {getContentSize().width * 0.5f, kShownLabelY}),
                               engine::ScaleTo::create(kAnimationSeconds, kShownLabelScale)}));
}

void AppItemLayer::labelHideAnimation() {
    if (!nameLabel_) return;
    nameLabel_->stopAllActions();
    const engine::Size size = getContentSize();
    nameLabel_->runAction(
        engine::Spawn::create({engine::MoveTo::create(kAnimationSeconds, {size.width * 0.5f, size.height * 0.5f}),
                               engine::ScaleTo::create(kAnimationSeconds, 0)}));
}

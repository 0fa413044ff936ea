/*
 * Draws one menu entry as stacked children: the caption at z 0, then shadow, background and icon
 * above it at 1, 2 and 3. init adds just the shadow; showItemView has to run before the caption
 * can animate, since both label animations return at once while there is no caption. Parts that
 * exist are kept, so a later showItemView renews just the tint and the caption text. The two
 * animations move the caption between the centre at scale 0 and its place below the square.
 */
#include "Classes/apps/ApplicationMenuItemLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/common/FittedText.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Label.h"
#include "engine/core/Sprite.h"

namespace {
constexpr float kAnimationSeconds = 0.1f;
constexpr const char* kShadowImage = "main_icon_shadow.png";
constexpr const char* kBackgroundImage = "icon_bg_color.png";
constexpr const char* kCaptionFont = "Arial";
constexpr float kCaptionFontSize = 34;

// A sprite whose image width becomes `width`, at `position` and `z` in
// `parent`; nullptr (and nothing added) when the image cannot be loaded.
engine::Sprite* addScaledSprite(engine::Node* parent, const std::string& file, float width, engine::Vec2 position,
                                int z) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    const float imageWidth = sprite->getContentSize().width;
    // One factor serves both axes, so the aspect ratio stays: a 240-wide image at width 120 gets
    // 0.5. The check avoids a division by zero.
    if (imageWidth > 0) sprite->setScale(width / imageWidth);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}
}  // namespace

ApplicationMenuItemLayer::ApplicationMenuItemLayer() = default;
ApplicationMenuItemLayer::~ApplicationMenuItemLayer() = default;

ApplicationMenuItemLayer* ApplicationMenuItemLayer::create() { return engine::create<ApplicationMenuItemLayer>(); }

bool ApplicationMenuItemLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});
    shadow_ = addScaledSprite(this, kShadowImage, kSize, {61.3f, 57.4f}, 1);
    return true;
}

engine::Vec2 ApplicationMenuItemLayer::getItemPos() const { return itemPos_; }
void ApplicationMenuItemLayer::setItemPos(engine::Vec2 pos) { itemPos_ = pos; }
int ApplicationMenuItemLayer::getMenuItemType() const { return menuItemType_; }
void ApplicationMenuItemLayer::setMenuItemType(int type) { menuItemType_ = type; }

void ApplicationMenuItemLayer::showItemView(const std::string& icon, const std::string& captionKey,
                                            engine::Color3B color) {
    const engine::Vec2 centre(kSize / 2, kSize / 2);
    if (!background_) {
        background_ = addScaledSprite(this, kBackgroundImage, kSize, centre, 2);
    }
    if (background_) background_->setColor(color);
    if (!icon_) icon_ = addScaledSprite(this, icon, kSize, centre, 3);
    if (!caption_) {
        caption_ = engine::Label::createWithSystemFont("", kCaptionFont, kCaptionFontSize, {},
                                                       engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
        if (!caption_) return;
        caption_->setTextColor({255, 255, 255, 255});
        caption_->enableShadow({0, 0, 0, 102}, {0, -2}, 1);
        caption_->setPosition(centre);
        // Scale 0 at the centre is the hidden state that labelHideAnimation returns to, so the
        // first show grows from here.
        caption_->setScale(0);
        // At z 0 the caption lies behind the other parts and slides out from under them.
        addChild(caption_, 0);
    }
    // Fitted in the caption's own units, where the limit is (2 * 120 - 32) / (1.25 * 0.8) = 208.
    fittedtext::show(caption_, LanguageManager::getInstance()->getLocalStringByKey(captionKey.c_str()),
                     kCaptionFontSize, kCaptionMaxWidth);
}

void ApplicationMenuItemLayer::labelShowAnimation() {
    if (!caption_) return;
    // Ends a hide still in progress, which would otherwise keep setting position and scale against
    // the new actions.
    caption_->stopAllActions();
    caption_->runAction(engine::Spawn::create(
        {engine::MoveTo::create(kAnimationSeconds, {getContentSize().width * 0.5f, kShownCaptionY}),
         engine::ScaleTo::create(kAnimationSeconds, kShownCaptionScale)}));
}

void ApplicationMenuItemLayer::labelHideAnimation() {
    if (!caption_) return;
    caption_->stopAllActions();
    const engine::Size size = getContentSize();
    caption_->runAction(
        engine::Spawn::create({engine::MoveTo::create(kAnimationSeconds, {size.width * 0.5f, size.height * 0.5f}),
                               engine::ScaleTo::create(kAnimationSeconds, 0)}));
}

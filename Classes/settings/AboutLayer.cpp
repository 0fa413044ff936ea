#include "settings/AboutLayer.h"

#include "Data/LanguageManager.h"
#include "Data/PlatformInterface.h"
#include "engine/core/Director.h"
#include "settings/SettingBackground.h"

using namespace engine;

namespace {
constexpr float kTitleTopGap = 216;
// The separator's lower edge, below the title's height, from the top.
constexpr float kSeparatorTopGap = 276;
constexpr float kSeparatorHeight = 2;
// The upper paragraph's top, below the title's height, from the top.
constexpr float kTopParagraphGap = 312;
constexpr float kParagraphGap = 30;
constexpr float kContactGap = 164;
constexpr float kLineGap = 30;
constexpr float kQrRightGap = 530;
constexpr float kQrAboveContact = 75;
const Vec2 kCentreAnchor(0.5f, 0.5f);
const Vec2 kLeftAnchor(0, 0.5f);
}  // namespace

AboutLayer::~AboutLayer() {
    if (PlatformInterface* platform = PlatformInterface::getInstanceIfExists()) platform->screenShowByFixed();
}

bool AboutLayer::init() {
    if (!Layer::init()) return false;
    PlatformInterface::getInstance()->screenShowByExactFit();
    setContentSize(Director::getInstance()->getWinSize());
    addChild(SettingBackground::create());
    addTexts();
    addContactLines();
    addQrCode();
    return true;
}

Label* AboutLayer::addLabel(const char* key, float fontSize, Vec2 anchor) {
    Label* label = Label::createWithSystemFont(LanguageManager::getInstance()->getLocalStringByKey(key), "Arial",
                                               fontSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    label->setColor(Color3B::WHITE);
    label->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    label->setAnchorPoint(anchor);
    addChild(label);
    return label;
}

void AboutLayer::placeBelow(Label* label, Label* above, float gap) {
    const float aboveBottom = above->getPositionY() - above->getContentSize().height / 2;
    label->setPosition(above->getPositionX() - above->getAnchorPoint().x * above->getContentSize().width,
                       aboveBottom - gap - label->getContentSize().height / 2);
}

void AboutLayer::addTexts() {
    const Size win = getContentSize();
    title_ = addLabel("about_us", 42, kCentreAnchor);
    const float titleHeight = title_->getContentSize().height;
    title_->setPosition(win.width / 2, win.height - kTitleTopGap - titleHeight / 2);

    const float left = (win.width - kSeparatorWidth) / 2;
    const float lineBottom = win.height - titleHeight - kSeparatorTopGap;
    separator_ = ShapeNode::create();
    separator_->drawSolidRect({left, lineBottom}, {left + kSeparatorWidth, lineBottom + kSeparatorHeight},
                              Color4F(1, 1, 1, 0.2f));
    addChild(separator_);

    top_ = addLabel("about_us_content_top", 38, kCentreAnchor);
    top_->setPosition(win.width / 2,
                      win.height - (titleHeight + kTopParagraphGap + top_->getContentSize().height / 2));
    // The lower paragraph starts at the upper one's left edge.
    bottom_ = addLabel("about_us_content_bottom", 38, kLeftAnchor);
    placeBelow(bottom_, top_, kParagraphGap);
}

void AboutLayer::addContactLines() {
    forum_ = addLabel("official_forum", 34, kLeftAnchor);
    placeBelow(forum_, bottom_, kContactGap);
    qq_ = addLabel("official_qq", 34, kLeftAnchor);
    placeBelow(qq_, forum_, kLineGap);
    contact_ = addLabel("call_way", 34, kLeftAnchor);
    placeBelow(contact_, qq_, kLineGap);
}

void AboutLayer::addQrCode() {
    qr_ = Sprite::create("setting_about_us_qr.jpg");
    if (!qr_) return;
    const float imageWidth = qr_->getContentSize().width;
    if (imageWidth > 0) qr_->setScale(kQrWidth / imageWidth);
    qr_->setPosition(getContentSize().width - kQrRightGap, contact_->getPositionY() + kQrAboveContact);
    addChild(qr_);
}

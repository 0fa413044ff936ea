/*
 * Builds one wheel tile from layered sprites and reports touches on it. init makes the shadow and
 * the disc; label, icon, spinner and progress text are made on first use, so a null pointer means
 * that part does not exist yet. The tag must be set before showLabel() runs without arguments,
 * since it picks the table entry, and it is also the index reported on a touch. A touch passes
 * from the listener made in onEnter through onTouchBegan and onTouchEnded to the delegate, with
 * touchInside_ linking the two.
 */
#include "Classes/home/MainBtnLayer.h"

#include "Classes/Data/LanguageManager.h"
#include "Classes/common/FittedText.h"
#include "Classes/common/ScreenSprite.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/IntervalActions.h"

using namespace engine;

namespace {
constexpr float kProgressFontSize = 36;
constexpr int kZShadow = 1;
constexpr int kZLabel = 2;
constexpr int kZDisc = 3;
constexpr int kZIcon = 4;
constexpr int kZSpinner = 4;
constexpr int kZProgress = 5;

// Children are placed in the tile's unscaled units, so the centre stays (36, 36) whatever scale
// the tile itself has.
const Vec2 kCentre(MainBtnLayer::kTileSize / 2, MainBtnLayer::kTileSize / 2);
// Where the label waits inside the disc: the tile's left edge, half height.
const Vec2 kLabelHome(0, MainBtnLayer::kTileSize / 2);
// 20 units beyond the tile's right edge.
constexpr float kLabelOutX = MainBtnLayer::kTileSize + 20;

struct ButtonEntry {
    const char* labelKey;
    const char* iconFile;
};
// The position in the array is the button index, so reordering entries changes what a tagged tile
// shows. MainLayer's report keys follow the same order.
constexpr ButtonEntry kButtons[] = {
    {"pack_up", "main_icon_back.png"}, {"setting", "main_icon_setting.png"}, {"more_application", "main_icon_all.png"},
    {"market", "main_icon_store.png"}, {"tv_live", "main_icon_live.png"},    {"move_order", "main_icon_vod.png"},
};
constexpr int kButtonCount = sizeof(kButtons) / sizeof(kButtons[0]);
}  // namespace

const char* MainBtnLayer::labelKeyForIndex(int index) {
    return index >= 0 && index < kButtonCount ? kButtons[index].labelKey : "";
}

// The empty string past the last entry also ends the loop in MainLayer::firstImages, so it must
// stay empty and non-null.
const char* MainBtnLayer::iconFileForIndex(int index) {
    return index >= 0 && index < kButtonCount ? kButtons[index].iconFile : "";
}

MainBtnLayer::~MainBtnLayer() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool MainBtnLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({kTileSize, kTileSize});

    shadow_ = ScreenSprite::create(kShadowImage);
    ScreenSprite::scaleToWidth(shadow_, kTileSize);
    // Compared with the centre (36, 36), the shadow lies 1.5 units to the right and 2.6 lower.
    shadow_->setPosition(37.5f, 33.4f);
    addChild(shadow_, kZShadow);

    colorDisc_ = ScreenSprite::create(kColorDiscImage);
    colorDisc_->setPosition(kCentre);
    ScreenSprite::scaleToWidth(colorDisc_, kTileSize);
    addChild(colorDisc_, kZDisc);
    return true;
}

void MainBtnLayer::onEnter() {
    Layer::onEnter();
    if (touchListener_) return;
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(false);
    // Both lambdas capture this, so the listener must not outlive the tile; onExit and the
    // destructor remove it.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void MainBtnLayer::onExit() {
    // A tile off the scene hears no touches anyway; dropping the listener
    // here lets a tile that enters again register exactly one.
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    Layer::onExit();
}

void MainBtnLayer::showBgByColor(const Color3B& color) {
    if (colorDisc_) colorDisc_->setColor(color);
}

void MainBtnLayer::createLabel(const std::string& text) {
    label_ = Label::createWithSystemFont(text, "Arial", 40, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    label_->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    // Anchored at its left edge, the label grows to the right from its home point. Scale 0 keeps
    // it hidden until showLabelAnimation.
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition(kLabelHome);
    label_->setScale(0);
    addChild(label_, kZLabel);
}

void MainBtnLayer::showLabel() {
    const int index = getTag();
    // A label already made by showLabel(text) keeps its text here.
    if (!label_) {
        createLabel(LanguageManager::getInstance()->getLocalStringByKey(labelKeyForIndex(index)));
    }
    if (!icon_) {
        icon_ = ScreenSprite::create(iconFileForIndex(index));
        ScreenSprite::scaleToWidth(icon_, kTileSize);
        icon_->setPosition(kCentre);
        addChild(icon_, kZIcon);
    }
}

void MainBtnLayer::showLabel(const std::string& text) {
    if (label_) {
        label_->setString(text);
    } else {
        createLabel(text);
    }
}

void MainBtnLayer::setIconVisible(bool visible) {
    if (icon_ && icon_->isVisible() != visible) icon_->setVisible(visible);
}

void MainBtnLayer::setProgressLabel(const std::string& text) {
    // Clearing the pointer makes the next block build a fresh label for the empty text.
    if (text.empty() && progressLabel_) {
        progressLabel_->removeFromParent();
        progressLabel_ = nullptr;
    }
    if (!progressLabel_) {
        // "Arail" is the package's own font name for this text.
        progressLabel_ = Label::createWithSystemFont(text, "Arail", kProgressFontSize, {}, TextHAlignment::CENTER,
                                                     TextVAlignment::TOP);
        // On a focused tile the two scales cancel out: 1.9166666 * 0.5217391 is about 1. The width
        // limit below is in the label's own units, so the side is divided by this scale: 72 /
        // 0.5217391 is about 138, times kRoundShare.
        progressLabel_->setScale(kLabelScale);
        progressLabel_->setPosition(kCentre);
        addChild(progressLabel_, kZProgress);
    }
    // Inside the disc, whose diameter is the tile's side.
    fittedtext::show(progressLabel_, text, kProgressFontSize, kTileSize / kLabelScale * fittedtext::kRoundShare);
}

void MainBtnLayer::showProgressAnimation() {
    if (!spinner_) {
        spinner_ = ScreenSprite::create("loading_live_vod.png");
        ScreenSprite::scaleToWidth(spinner_, kTileSize);
        spinner_->setPosition(kCentre);
        addChild(spinner_, kZSpinner);
    }
    setDownloadFlag(DOWNLOAD_RUNNING);
    // Without this, a second call would add another rotation to the one still running.
    spinner_->stopAllActions();
    spinner_->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
}

void MainBtnLayer::stopProgressAnimation() {
    // Set before the spinner check, so the stop is recorded even when no spinner was shown.
    setDownloadFlag(DOWNLOAD_STOPPED);
    if (!spinner_) return;
    spinner_->stopAllActions();
    spinner_->removeFromParent();
    spinner_ = nullptr;
}

void MainBtnLayer::showLabelAnimation(float duration) {
    if (getScale() == 1.0f) setScale(kFocusScale);
    if (!label_) return;
    label_->stopAllActions();
    // Each slide starts at (0, 36) and ends at (92, 36), even if the last one was cut short.
    label_->setPosition(kLabelHome);
    label_->runAction(Spawn::create({
        MoveTo::create(duration, Vec2(kLabelOutX, label_->getPositionY())),
        ScaleTo::create(duration, kLabelScale),
    }));
}

void MainBtnLayer::hideLabelAnimation(float duration) {
    if (!label_) return;
    // The label turns back from wherever it is, so hiding in the middle of a slide makes no jump.
    label_->stopAllActions();
    label_->runAction(Spawn::create({
        MoveTo::create(duration, kLabelHome),
        ScaleTo::create(duration, 0),
    }));
}

bool MainBtnLayer::onTouchBegan(Touch* touch, Event*) {
    Node* parent = getParent();
    if (!parent) return false;
    // The position is taken as the tile's centre, in the parent's space. A focused tile is about
    // 138 wide, so at x = 200 it takes touches from 131 to 269.
    const float w = getContentSize().width * getScaleX();
    const float h = getContentSize().height * getScaleY();
    const Vec2 p = getPosition();
    const Rect hit(p.x - w / 2, p.y - h / 2, w, h);
    if (!hit.containsPoint(parent->convertToNodeSpace(touch->getLocation()))) return false;
    setTouchInside(true);
    return true;
}

void MainBtnLayer::onTouchEnded(Touch*, Event*) {
    // Where the finger lifts is not tested: a touch that began on the tile counts even if it ends
    // elsewhere.
    if (!getTouchInside()) return;
    setTouchInside(false);
    if (touchDelegate_) touchDelegate_->mainBtnTouchCallback(getTag());
}

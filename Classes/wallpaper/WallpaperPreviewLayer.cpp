/*
 * Lays out a bar with two choices and a hint, and keeps one image behind it. init must run first,
 * because it makes the bar that holds the labels and the focus frame. After that, showPreImage
 * sets image_ and curPath_, the arrow methods change curIndex_, and setWallpaperPath uses
 * curIndex_ and curPath_ to choose between releasing the image and storing it as the wallpaper.
 * enterOrBackOper_ records that this was done, so that the destructor leaves the texture alone.
 */
#include "Classes/wallpaper/WallpaperPreviewLayer.h"

#include "Classes/Data/BlurData.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/common/ScreenSprite.h"
#include "Classes/wallpaper/WallpaperTextures.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"

using namespace engine;

namespace {
constexpr float kBarBottom = 30;
constexpr float kBarHeight = 150;
// Half of kBarHeight. Children are placed relative to the bar, so on screen this is 30 + 75 = 105.
constexpr float kChoiceY = 75;
constexpr float kUseX = 703;
constexpr float kCancelX = 1217;
constexpr float kChoiceFontSize = 38;
constexpr float kHintFontSize = 24;
constexpr float kHintRightMargin = 25;
constexpr float kHintBottom = 10;
const Size kFocusSize(286, 106);
}  // namespace

// This body runs before the base class gives up the children, so image_ can still be passed to
// release.
WallpaperPreviewLayer::~WallpaperPreviewLayer() {
    // Closed by Back: the image was neither applied nor dropped yet.
    if (!enterOrBackOper_ && !curPath_.empty()) WallpaperTextures::release(curPath_, image_);
}

bool WallpaperPreviewLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);

    bar_ = LayerColor::create(Color4B(0, 0, 0, 127), win.width, kBarHeight);
    bar_->setPosition(0, kBarBottom);
    // Order 1 keeps the bar in front of the image, which showPreImage adds later at order 0.
    addChild(bar_, 1);

    useLabel_ = addChoice("use", kUseX, CHOICE_USE);
    cancelLabel_ = addChoice("cancel", kCancelX, CHOICE_CANCEL);

    hintLabel_ = Label::createWithSystemFont(
        LanguageManager::getInstance()->getLocalStringByKey("up_down_switch_wallpaper"), "Arial", kHintFontSize);
    if (hintLabel_) {
        hintLabel_->setTextColor({255, 255, 255, 255});
        // Anchored at the lower right corner, so a longer translation grows to the left and the
        // right margin stays the same.
        hintLabel_->setAnchorPoint({1, 0});
        hintLabel_->setPosition(win.width - kHintRightMargin, kHintBottom);
        bar_->addChild(hintLabel_, 0);
    }

    focusFrame_ = NineSliceSprite::create("lumo_setting_focus.png");
    if (focusFrame_) {
        focusFrame_->setContentSize(kFocusSize);
        moveFocusTo(useLabel_);
        bar_->addChild(focusFrame_, 0);
    }
    return true;
}

Label* WallpaperPreviewLayer::addChoice(const char* key, float x, int tag) {
    Label* label = Label::createWithSystemFont(LanguageManager::getInstance()->getLocalStringByKey(key), "Arial",
                                               kChoiceFontSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setTextColor({255, 255, 255, 255});
    label->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    label->setPosition(x, kChoiceY);
    bar_->addChild(label, 0, tag);
    return label;
}

// The frame and the labels are all children of bar_, so a label's position can be copied without
// conversion.
void WallpaperPreviewLayer::moveFocusTo(const Label* label) {
    if (focusFrame_ && label) focusFrame_->setPosition(label->getPosition());
}

// ---- the image ----

void WallpaperPreviewLayer::showPreImage(const std::string& name) {
    if (image_) {
        const std::string replaced = curPath_;
        if (!image_->setTexture(name)) image_->setTexture(static_cast<Texture2D*>(nullptr));
        // Showing the same name again must skip this: release expects image_ as a holder and would
        // drop the texture still on screen from the cache.
        if (replaced != name) WallpaperTextures::release(replaced, image_);
    } else {
        image_ = ScreenSprite::create(name);
        addChild(image_, 0);
    }
    image_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    setCurPath(name);
    ScreenSprite::scaleToFill(image_, getContentSize().width, getContentSize().height);
}

// ---- the choices ----

void WallpaperPreviewLayer::leftArrowOper() {
    if (curIndex_ == CHOICE_USE || !focusFrame_) return;
    curIndex_ -= 1;
    moveFocusTo(useLabel_);
}

void WallpaperPreviewLayer::rightArrowOper() {
    if (curIndex_ == CHOICE_CANCEL) return;
    curIndex_ += 1;
    moveFocusTo(cancelLabel_);
}

void WallpaperPreviewLayer::setWallpaperPath() {
    setEnterOrBackOper(true);
    if (curPath_.empty()) return;
    if (curIndex_ == CHOICE_CANCEL) {
        // image_ still shows the texture here, so release must be told of it; otherwise its hold
        // would look like another user's and keep the texture cached.
        WallpaperTextures::release(curPath_, image_);
        return;
    }
    if (curPath_ == kBuiltInWallpaper) {
        applyBuiltIn();
    } else {
        applyDownloaded();
    }
}

// For "a.jpg" the host is asked to blur wallpaper/a.jpg into wallpaper/blur_a.jpg under the files
// directory. The setting keeps only the bare name and is stored without waiting for the blur.
void WallpaperPreviewLayer::applyDownloaded() {
    PlatformInterface* host = PlatformInterface::getInstance();
    const std::string folder = host->getFilesDir() + "/wallpaper";
    const std::string source = folder + "/" + curPath_;
    const std::string blurred = folder + "/blur_" + curPath_;
    // The host answers later with a "blurImageFile" message.
    host->blurImageFile(source.c_str(), blurred.c_str());
    StoredSettings::getInstance()->setStringForKey(kWallpaperSettingKey, curPath_);
}

void WallpaperPreviewLayer::applyBuiltIn() {
    // Stored before the event goes out, so a listener that reads the setting finds the new name.
    StoredSettings::getInstance()->setStringForKey(kWallpaperSettingKey, kBuiltInWallpaper);
    BlurData blur;  // released when the dispatch returns
    blur.setResult(true);
    blur.setFilePath(kBuiltInBlur);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("android.wallpaper.change.action", &blur);
}

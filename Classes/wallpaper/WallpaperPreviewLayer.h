#pragma once
// WallpaperPreviewLayer: one wallpaper full-screen over the wallpaper grid,
// with a translucent bar near the bottom holding two choices, "use" and
// "cancel", and a hint that Up and Down switch wallpapers.
//
// The grid makes it when the first full-size image has loaded, calls
// showPreImage for every image that arrives, forwards Left and Right, and on
// OK calls setWallpaperPath and removes it. Back removes it through the home
// screen without applying anything.
//
// Applying stores the file name as the home wallpaper
// ("main_bg_image_normal_tag") and gets a blurred copy for the other screens:
// the host blurs a downloaded wallpaper and reports later; for the built-in
// "bg.jpg" the package's "blur_bg.jpg" is announced at once. Either way the
// news is the custom event "android.wallpaper.change.action" with a BlurData.
//
// Textures: a replaced, cancelled or unused image leaves the texture cache;
// an applied one stays (the home screen shows it).

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Label;
class LayerColor;
class NineSliceSprite;
class Sprite;
}  // namespace engine

class WallpaperPreviewLayer : public engine::Layer {
public:
    static constexpr const char* kWallpaperSettingKey = "main_bg_image_normal_tag";
    static constexpr const char* kBuiltInWallpaper = "bg.jpg";
    static constexpr const char* kBuiltInBlur = "blur_bg.jpg";
    enum Choice { CHOICE_USE = 0, CHOICE_CANCEL = 1 };

    static WallpaperPreviewLayer* create() { return engine::create<WallpaperPreviewLayer>(); }
    WallpaperPreviewLayer() = default;
    ~WallpaperPreviewLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "WallpaperPreviewLayer"; }

    // File name of the image shown.
    virtual std::string getCurPath() const { return curPath_; }
    virtual void setCurPath(std::string path) { curPath_ = std::move(path); }
    // The focused choice: CHOICE_USE or CHOICE_CANCEL.
    virtual int getCurIndex() const { return curIndex_; }
    virtual void setCurIndex(int index) { curIndex_ = index; }
    // Number of choices.
    virtual int getMaxBtnCount() const { return maxBtnCount_; }
    virtual void setMaxBtnCount(int count) { maxBtnCount_ = count; }
    // Set by setWallpaperPath: the image shown has been dealt with.
    virtual bool getEnterOrBackOper() const { return enterOrBackOper_; }
    virtual void setEnterOrBackOper(bool done) { enterOrBackOper_ = done; }

    // Shows the image file of that name, stretched over the layer; the image
    // it replaces leaves the texture cache.
    void showPreImage(const std::string& name);
    // Move the focus frame to "use" and to "cancel".
    void leftArrowOper();
    void rightArrowOper();
    // Performs the focused choice for the image shown.
    void setWallpaperPath();

    engine::Sprite* getImage() const { return image_; }
    engine::LayerColor* getBar() const { return bar_; }
    engine::NineSliceSprite* getFocusFrame() const { return focusFrame_; }
    engine::Label* getUseLabel() const { return useLabel_; }
    engine::Label* getCancelLabel() const { return cancelLabel_; }
    engine::Label* getHintLabel() const { return hintLabel_; }

private:
    engine::Label* addChoice(const char* key, float x, int tag);
    void moveFocusTo(const engine::Label* label);
    void applyDownloaded();
    void applyBuiltIn();

    std::string curPath_;
    int curIndex_ = CHOICE_USE;
    int maxBtnCount_ = 2;
    bool enterOrBackOper_ = false;
    engine::Sprite* image_ = nullptr;  // children, or children of the bar
    engine::NineSliceSprite* focusFrame_ = nullptr;
    engine::Label* useLabel_ = nullptr;
    engine::Label* cancelLabel_ = nullptr;
    engine::Label* hintLabel_ = nullptr;
    engine::LayerColor* bar_ = nullptr;
};

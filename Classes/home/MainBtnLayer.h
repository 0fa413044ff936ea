#pragma once
// One round button of the main button wheel: a tinted disc with a drop
// shadow, a white icon, a name label that slides out beside the disc while
// the button has the focus, and a spinner with a progress text while its app
// is downloaded or installed. The node tag is the button index (0 to 5); it
// selects the label and the icon.
//
// Children, bottom to top: shadow (z 1), label (2), disc (3), icon and
// spinner (4), progress text (5): the label passes behind the disc while it
// is small.

#include <string>

#include "Classes/home/MainBtnTouchDelegate.h"
#include "engine/core/Event.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class MainBtnLayer : public engine::Layer {
public:
    static constexpr float kTileSize = 72;
    static constexpr const char* kShadowImage = "main_icon_shadow.png";
    static constexpr const char* kColorDiscImage = "icon_bg_color.png";
    // Scale of the focused tile; the label's scale on it is the inverse, so
    // the label shows at its natural size.
    static constexpr float kFocusScale = 1.9166666f;
    static constexpr float kLabelScale = 0.5217391f;

    enum DownloadFlag { DOWNLOAD_NONE = 0, DOWNLOAD_RUNNING = 1, DOWNLOAD_STOPPED = 2 };

    static MainBtnLayer* create() { return engine::create<MainBtnLayer>(); }
    MainBtnLayer() = default;
    ~MainBtnLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "MainBtnLayer"; }

    virtual int getDownloadFlag() const { return downloadFlag_; }
    virtual void setDownloadFlag(int flag) { downloadFlag_ = flag; }
    virtual bool getTouchInside() const { return touchInside_; }
    virtual void setTouchInside(bool inside) { touchInside_ = inside; }

    void setTouchDelegate(MainBtnTouchDelegate* delegate) { touchDelegate_ = delegate; }
    MainBtnTouchDelegate* getTouchDelegate() const { return touchDelegate_; }

    void showBgByColor(const engine::Color3B& color);
    // Label and icon of the button table, by the tile's tag; each is made
    // only once.
    void showLabel();
    // Sets the label's text, making the label if there is none yet.
    void showLabel(const std::string& text);
    void setIconVisible(bool visible);
    // An empty text removes the progress text and leaves an empty one.
    void setProgressLabel(const std::string& text);
    void showProgressAnimation();
    void stopProgressAnimation();
    void showLabelAnimation(float duration);
    void hideLabelAnimation(float duration);

    // Single-touch handlers, bound to the listener made on entering.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getColorDisc() const { return colorDisc_; }
    engine::Sprite* getSpinner() const { return spinner_; }
    engine::Label* getProgressLabel() const { return progressLabel_; }

    // Label key and icon file of a button index ("" outside 0 to 5).
    static const char* labelKeyForIndex(int index);
    static const char* iconFileForIndex(int index);

private:
    void createLabel(const std::string& text);

    int downloadFlag_ = DOWNLOAD_NONE;
    bool touchInside_ = false;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;  // owned by the dispatcher
    MainBtnTouchDelegate* touchDelegate_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Sprite* colorDisc_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* spinner_ = nullptr;
    engine::Label* progressLabel_ = nullptr;
};

#pragma once
// ScreenSaverLayer: the launcher's own screen saver, over everything on the
// home layer (screens, dialogs, toasts).
//
// After idleMinutes without a key or a touch (0: never) the screen goes
// dark and shows a slow slideshow of the wallpapers the box has (the home
// wallpaper, the full-size wallpapers downloaded from the store, the
// package's own), dimmed, with a large clock that moves at each picture so
// that nothing stays in one place. The show is drawn in steps of
// kStepSeconds (a picture fades in and out in kFadeSteps steps, then holds
// for kHoldSeconds without a frame), so it draws at most 1 / kStepSeconds
// frames a second and usually none.
//
// The first key (or touch) only wakes it: the caller drops that key, and
// its key-up and long press, so nothing happens on the screen below. While
// the launcher is in the background (a launched app in front) it neither
// counts nor shows. It never holds the system's own blanking off.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ScreenSaverLayer : public engine::Layer {
public:
    static constexpr float kStepSeconds = 0.25f;
    static constexpr int kFadeSteps = 6;
    static constexpr float kHoldSeconds = 30;
    // The pictures' opacity at full show: dimmed to about half.
    static constexpr int kDimOpacity = 130;
    // Stored wallpapers smaller than this (thumbnails) are left out.
    static constexpr int kMinPictureWidth = 1280;

    static ScreenSaverLayer* create(int idleMinutes);
    explicit ScreenSaverLayer(int idleMinutes) : idleMinutes_(idleMinutes) {}
    ~ScreenSaverLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "ScreenSaverLayer"; }

    int idleMinutes() const { return idleMinutes_; }
    bool isShowing() const { return showing_; }
    double idleSeconds() const;
    // A key, a touch, or the launcher coming back to the foreground.
    void noteActivity();

    // A remote key went down. True when it only woke the saver: the caller
    // then drops it; its key-up (keyUp) and a long press of it
    // (longPressWhileWaking) are dropped too.
    bool keyDown(engine::KeyCode key);
    // True when this key-up belongs to the key that woke the saver.
    bool keyUp(engine::KeyCode key);
    // True while the key that woke the saver is still held.
    bool wakingKeyHeld() const { return wakingKey_ != engine::KeyCode::KEY_NONE; }

    // The host's clock moved (seconds since 1970).
    void setHostTime(int64_t seconds);
    // Shows or ends the show now.
    void show();
    void hide();

    // The pictures the show cycles through, as full paths (read at show).
    const std::vector<std::string>& pictures() const { return pictures_; }
    static std::vector<std::string> findPictures();

private:
    static double now();
    void arm(double seconds);
    void check(float dt);
    void step(float dt);
    void showPicture(size_t index);
    void releaseShownPicture();
    void placeClock();
    void updateClock();
    std::string clockText() const;

    enum class Phase { FadingIn, Holding, FadingOut, Loading };

    int idleMinutes_;
    bool showing_ = false;
    double idleSince_ = 0;  // the Director's time of the last activity
    engine::KeyCode wakingKey_ = engine::KeyCode::KEY_NONE;
    std::vector<std::string> pictures_;
    size_t pictureIndex_ = 0;
    Phase phase_ = Phase::Loading;
    int stepInPhase_ = 0;
    int64_t hostSeconds_ = 0;  // the host time at hostTimeAt_
    double hostTimeAt_ = 0;    // the Director's total time then
    int clockPlace_ = 0;
    engine::LayerColor* dark_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Label* clock_ = nullptr;
    std::string shownTexture_;  // the texture-cache key of the picture shown
    // False once the layer is gone, for a picture load that ends after it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

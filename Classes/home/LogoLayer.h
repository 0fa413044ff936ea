#pragma once
// LogoLayer: the start-up screen. Over a full-window background the logo
// fades in, out and in again, one second each, with the launcher's title
// below it; then it hands the root layer over to the home screen
// (MainLayer) and removes itself.
//
// The first frame must come quickly, so it shows the logo on a plain colour
// (the background image's own mean colour): the 1080p background image
// decodes on the texture cache's worker and fades in over it once it is
// there (kBackgroundFadeSeconds). The home screen's images decode during the
// logo too and go to the GPU on the frames after the first, never in it.

#include <functional>
#include <memory>

#include "engine/core/Layer.h"

namespace engine {
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

class LogoLayer : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr int kMainLayerZOrder = 1;
    static constexpr float kBackgroundFadeSeconds = 0.25f;
    // The mean colour of logo_bg.jpg, shown until the image is there.
    static constexpr unsigned char kPlainColour[3] = {16, 30, 59};
    static constexpr const char* kBackgroundImage = "logo_bg.jpg";
    static constexpr const char* kBackgroundName = "logo_background";

    static LogoLayer* create() { return engine::create<LogoLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "LogoLayer"; }

    // The end of the logo sequence: swap this screen for the home screen.
    // Neither argument is used.
    void fadeToCallback(engine::Node* node, int unused);

    engine::Sprite* getLogoSprite() const { return logo_; }
    // The background image, once decoded; nullptr before.
    engine::Sprite* getBackgroundSprite() const;

private:
    void addBackground();
    void showBackground(engine::Texture2D* texture);
    void addLogo(float width, float height);
    void addTitle(float width);
    // Calls `use` with a texture decoded for the logo screen now, or in the
    // next tick when this is the first frame's: the first frame draws and
    // uploads nothing that need not be in it.
    static void afterTheFirstFrame(engine::Texture2D* texture, std::function<void(engine::Texture2D*)> use);

    engine::Sprite* logo_ = nullptr;                              // a child of this layer
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for callbacks that outlive it
};

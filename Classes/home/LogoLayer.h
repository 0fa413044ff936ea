#pragma once
// LogoLayer: the start-up screen. Over a full-window background the logo
// fades in, out and in again, one second each, with the launcher's title
// below it; then it hands the root layer over to the home screen
// (MainLayer) and removes itself.

#include "engine/core/Layer.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class LogoLayer : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr int kMainLayerZOrder = 1;

    static LogoLayer* create() { return engine::create<LogoLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getTypeName() const override { return "LogoLayer"; }

    // The end of the logo sequence: swap this screen for the home screen.
    // Neither argument is used.
    void fadeToCallback(engine::Node* node, int unused);

    engine::Sprite* getLogoSprite() const { return logo_; }

private:
    void addBackground(float width, float height);
    void addLogo(float width, float height);
    void addTitle(float width);

    engine::Sprite* logo_ = nullptr;   // a child of this layer
};

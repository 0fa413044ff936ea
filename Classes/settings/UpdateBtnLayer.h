#pragma once
// The square coloured push button of the Wi-Fi detail and update check
// screens: 138 x 138, a shadow, a background and a caption. Its node tag
// chooses the look: tags 0 and 1 show the tinted background when focused
// and the neutral one when not; tag 2 is tinted either way; any other tag
// has no background. Screens scale a focused button to kFocusedScale; the
// button does not scale itself.

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class UpdateBtnLayer : public engine::Layer {
public:
    static constexpr float kSide = 138;
    static constexpr float kFocusedScale = 150.0f / 138.0f;

    // Null when set-up fails.
    static UpdateBtnLayer* create() { return engine::create<UpdateBtnLayer>(); }
    UpdateBtnLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "UpdateBtnLayer"; }

    // Sets the look for `focused` in `colour`. The caption is set on the
    // first call; later an empty caption keeps the one shown.
    void showIconAndLabel(const engine::Color3B& colour, const std::string& caption, bool focused);

    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getShadow() const { return shadow_; }
    engine::Label* getCaption() const { return caption_; }

private:
    void showBackground(const char* image, const engine::Color3B& tint);

    // Children, not owned.
    engine::Sprite* background_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    engine::Label* caption_ = nullptr;
};

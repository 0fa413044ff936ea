#pragma once
// One square tile of the settings menu, 150 x 150: a tinted background with
// a drop shadow, a white icon, and a caption that slides out below the tile
// while it has the focus. The node tag is the tile's index.
//
// Children, bottom to top: caption (z 0, hidden inside the tile while it is
// at scale 0), shadow (1), background (2), icon (3).

#include <string>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

class SettingItemLayer : public engine::Layer {
public:
    static constexpr float kTileSize = 150;
    // The caption's scale when shown: the inverse of the focused tile's 1.2,
    // so it reads at its natural size.
    static constexpr float kLabelShownScale = 0.8333333f;
    static constexpr float kLabelFontSize = 42;
    // The widest a caption gets, in its own units: the room under a focused
    // tile between its neighbours (the settings row's 204 step, tiles at
    // rest kTileSize wide, 16 units clear of each), at the focused tile's
    // 1.2 and the caption's own scale. A longer one is drawn smaller.
    static constexpr float kLabelMaxWidth = (2 * (204 - kTileSize / 2) - 2 * 16) / (1.2f * kLabelShownScale);
    static constexpr float kLabelSeconds = 0.1f;

    static SettingItemLayer* create() { return engine::create<SettingItemLayer>(); }
    SettingItemLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "SettingItemLayer"; }

    void showBg(const engine::Color3B& color);
    void showIcon(const std::string& image);
    // Caption with the localised text of `key`, hidden until shown.
    void showLabel(const std::string& key);
    void labelShowAnimation();
    void labelHideAnimation();

    engine::Label* getLabel() const { return label_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Sprite* getBg() const { return bg_; }
    engine::Sprite* getShadow() const { return shadow_; }

    // Where the caption rests hidden and where it shows, in tile space.
    static engine::Vec2 labelHiddenPosition() { return {75, 75}; }
    static engine::Vec2 labelShownPosition() { return {75, -45}; }

private:
    void runLabelAnimation(engine::Vec2 position, float scale);

    engine::Label* label_ = nullptr;
    engine::Sprite* icon_ = nullptr;
    engine::Sprite* bg_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
};

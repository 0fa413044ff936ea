#pragma once
// MainLayer: the home screen. For now it draws the home wallpaper, the file
// named by the stored setting "main_bg_image_normal_tag" ("bg.jpg" when
// unset), stretched to the window.

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}

class MainLayer : public engine::Layer {
public:
    static constexpr const char* kBackgroundKey = "main_bg_image_normal_tag";
    static constexpr const char* kDefaultBackground = "bg.jpg";

    static MainLayer* create() { return engine::create<MainLayer>(); }
    bool init() override;
    const char* getTypeName() const override { return "MainLayer"; }

    engine::Sprite* getBackground() const { return background_; }

private:
    engine::Sprite* background_ = nullptr;   // a child of this layer
};

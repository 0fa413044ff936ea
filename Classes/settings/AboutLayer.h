#pragma once
// The about page, opened from the settings screen. Its content comes with
// the settings screens; the home screen only opens and closes it.

#include "engine/core/Layer.h"

class AboutLayer : public engine::Layer {
public:
    static AboutLayer* create() { return engine::create<AboutLayer>(); }
    AboutLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "AboutLayer"; }
};

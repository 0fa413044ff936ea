#pragma once
// A short message in a rounded box over every screen, removed two seconds
// after it was made (PlatformInterface::showToastLayer).

#include <string>

#include "engine/core/Layer.h"

class ToastLayer : public engine::Layer {
public:
    static constexpr float kLifetime = 2.0f;

    static ToastLayer* create() { return engine::create<ToastLayer>(); }
    ToastLayer() = default;
    bool init() override { return engine::Layer::init(); }
    const char* getTypeName() const override { return "ToastLayer"; }

    // Builds the label and its box around it, and arms the removal.
    void showToast(const std::string& text);
    void removeSchedule(float dt);
};

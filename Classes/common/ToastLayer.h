#pragma once
// ToastLayer: a short message in a rounded box that removes itself two
// seconds after it was made. Shown through PlatformInterface::showToastLayer,
// which places it centred, 210 above the bottom of the screen.

#include <string>

#include "engine/core/Layer.h"

class ToastLayer : public engine::Layer {
public:
    static ToastLayer* create() { return engine::create<ToastLayer>(); }
    const char* getTypeName() const override { return "ToastLayer"; }

    // Builds the label and its box (the label's size plus a margin of 54
    // left and right, 36 above and below) and arms the removal.
    void showToast(const std::string& text);
    // Removes the toast from its parent with clean-up; run once by the timer.
    void removeSchedule(float);
};

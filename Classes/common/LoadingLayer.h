#pragma once
// The loading overlay: a dimmed full-window layer with five white bars that
// stretch one after another in an endless wave. While it exists the
// remote-control gate of PlatformInterface is closed (the home screen then
// ignores every key but Back, which removes the overlay).

#include "engine/core/Layer.h"

class LoadingLayer : public engine::LayerColor {
public:
    static constexpr int kBarCount = 5;

    static LoadingLayer* create() { return engine::create<LoadingLayer>(); }
    LoadingLayer() = default;
    ~LoadingLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "LoadingLayer"; }

    // Stretches one bar and hands the wave on to the next at its peak.
    void scaleAnimation(engine::Node* bar);
    // Starts the bar after the one tagged `tag` (bar 0 after 4, and for -1).
    void scaleCallback(engine::Node* node, int tag);
};

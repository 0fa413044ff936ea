#pragma once
// LoadingLayer: a dimmed full-screen layer with five white bars that stretch
// one after another in an endless wave, shown while the launcher waits. It
// closes the remote-control gate while it exists and opens it again when it
// is destroyed. Shown and removed through PlatformInterface.

#include "engine/core/Layer.h"

class LoadingLayer : public engine::LayerColor {
public:
    static LoadingLayer* create() { return engine::create<LoadingLayer>(); }
    ~LoadingLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "LoadingLayer"; }

    // Stretches one bar to twice its height over 0.24 s, starts the next bar
    // at full stretch, then shrinks back over 0.24 s.
    void scaleAnimation(engine::Node* bar);
    // Starts the bar after `tag` (bar 0 after the last bar, or for -1).
    void scaleCallback(engine::Node* node, int tag);

    static constexpr int kBarCount = 5;
};

#pragma once
// The detail screen of a saved Wi-Fi network, opened over the Wi-Fi list.
// Its content comes with the Wi-Fi screens; Back closes it.

#include "engine/core/Layer.h"

class WifiInfoLayer : public engine::Layer {
public:
    static WifiInfoLayer* create() { return engine::create<WifiInfoLayer>(); }
    WifiInfoLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WifiInfoLayer"; }
};

#pragma once
// The password screen for joining a Wi-Fi network, opened over the Wi-Fi
// list. Its text boxes come with the Wi-Fi screens.

#include "engine/core/Layer.h"

class WifiLoginLayer : public engine::Layer {
public:
    static WifiLoginLayer* create() { return engine::create<WifiLoginLayer>(); }
    WifiLoginLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WifiLoginLayer"; }

    // True while this screen has the on-screen keyboard open.
    virtual bool getKeyShowFlag() const { return false; }
    // Hides the on-screen keyboard.
    virtual void backArrowOper() {}
};

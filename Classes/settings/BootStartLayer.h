#pragma once
// The start-at-boot screen, opened from the settings screen.
// OK flips the switch (filled in with the settings screens).

#include "engine/core/Layer.h"

class BootStartLayer : public engine::Layer {
public:
    static BootStartLayer* create() { return engine::create<BootStartLayer>(); }
    BootStartLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "BootStartLayer"; }

    // OK.
    virtual void enterArrowOper() {}
};

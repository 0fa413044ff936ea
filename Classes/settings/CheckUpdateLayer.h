#pragma once
// The update check screen, opened from the settings screen.
// Its buttons come with the update screens.

#include "engine/core/Layer.h"

class CheckUpdateLayer : public engine::Layer {
public:
    static CheckUpdateLayer* create() { return engine::create<CheckUpdateLayer>(); }
    CheckUpdateLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "CheckUpdateLayer"; }

    virtual void leftArrowOper() {}
    virtual void rightArrowOper() {}
    // OK; 1 or 2 tells the settings screen's owner to close this screen.
    virtual int enterArrowOper() { return -1; }
};

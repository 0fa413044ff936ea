#pragma once
// The self-update dialog shown over the home screen when a newer version
// is offered. It takes the remote keys before every screen; Back removes it.
// Its panel comes with the update screens.

#include "engine/core/Layer.h"

class UpdateVersionDialog : public engine::Layer {
public:
    static UpdateVersionDialog* create() { return engine::create<UpdateVersionDialog>(); }
    UpdateVersionDialog() = default;
    bool init() override;
    const char* getTypeName() const override { return "UpdateVersionDialog"; }

    virtual void leftArrowOper() {}
    virtual void rightArrowOper() {}
    virtual void enterArrowOper() {}
};

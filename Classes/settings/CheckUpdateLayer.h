#pragma once
// The update check screen, opened from the settings screen.
// Its buttons come with the update screens.

#include "Data/VersionUpdateInfo.h"
#include "engine/core/Layer.h"

class CheckUpdateLayer : public engine::Layer {
public:
    static CheckUpdateLayer* create() { return engine::create<CheckUpdateLayer>(); }
    CheckUpdateLayer() = default;
    ~CheckUpdateLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "CheckUpdateLayer"; }

    // The host's answer shown; owned, released with the screen.
    virtual VersionUpdateInfo* getVersionUpdateInfo() const { return info_; }
    virtual void setVersionUpdateInfo(VersionUpdateInfo* info);
    // An update is offered: the version text and the buttons.
    virtual void showUpdateText() {}
    // No update: the "up to date" text only.
    virtual void showUnUpdateText() {}

    virtual void leftArrowOper() {}
    virtual void rightArrowOper() {}
    // OK; 1 or 2 tells the settings screen's owner to close this screen.
    virtual int enterArrowOper() { return -1; }

private:
    VersionUpdateInfo* info_ = nullptr;
};

#pragma once
// The self-update dialog shown over the home screen when a newer version
// is offered (PlatformInterface::showUpdateDialog). It takes the remote keys
// before every screen; Back removes it. Its panel comes with the update
// screens.

#include "Data/VersionUpdateInfo.h"
#include "engine/core/Layer.h"

class UpdateVersionDialog : public engine::Layer {
public:
    static UpdateVersionDialog* create() { return engine::create<UpdateVersionDialog>(); }
    UpdateVersionDialog() = default;
    ~UpdateVersionDialog() override;
    bool init() override;
    const char* getTypeName() const override { return "UpdateVersionDialog"; }

    // The offer shown; owned, released with the dialog.
    virtual VersionUpdateInfo* getVersionUpdateInfo() const { return info_; }
    virtual void setVersionUpdateInfo(VersionUpdateInfo* info);

    virtual void leftArrowOper() {}
    virtual void rightArrowOper() {}
    virtual void enterArrowOper() {}

private:
    VersionUpdateInfo* info_ = nullptr;
};

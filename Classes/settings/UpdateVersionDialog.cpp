#include "settings/UpdateVersionDialog.h"

#include "Data/PlatformInterface.h"

UpdateVersionDialog::~UpdateVersionDialog() {
    delete info_;
    PlatformInterface::getInstance()->updateDialogDestroyed(this);
}

bool UpdateVersionDialog::init() { return engine::Layer::init(); }

void UpdateVersionDialog::setVersionUpdateInfo(VersionUpdateInfo* info) {
    if (info_ != info) delete info_;
    info_ = info;
}

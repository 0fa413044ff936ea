// PlatformInterface: the self-update dialog over the home screen.

#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/settings/UpdateVersionDialog.h"
#include "engine/core/Director.h"

namespace {
constexpr int kDialogZOrder = 5;
constexpr float kDialogBottom = 330;
}  // namespace

// Takes over info on every path: it is deleted when a dialog is already up, the home layer is
// missing or no dialog can be made, and otherwise goes to the dialog. Callers must not use it
// afterwards.
void PlatformInterface::showUpdateDialog(VersionUpdateInfo* info) {
    engine::Node* root = homeLayer();
    if (updateDialog_ || !root) {
        delete info;
        return;
    }
    UpdateVersionDialog* dialog = UpdateVersionDialog::create();
    if (!dialog) {
        delete info;
        return;
    }
    updateDialog_ = dialog;
    dialog->setVersionUpdateInfo(info);
    dialog->showUpdateView();
    // Centred across the window, its lower edge 330 units up.
    const float width = engine::Director::getInstance()->getWinSize().width;
    // In a window 1920 wide, a dialog 800 wide gets x = 560.
    dialog->setPosition((width - dialog->getContentSize().width) / 2, kDialogBottom);
    root->addChild(dialog, kDialogZOrder);
}

void PlatformInterface::removeUpdateDialog() {
    if (!updateDialog_) return;
    engine::Node* root = homeLayer();
    // The record is kept here, so a later call can still remove the dialog.
    if (!root) return;
    UpdateVersionDialog* dialog = updateDialog_;
    // Cleared before the removal, which may destroy the dialog.
    updateDialog_ = nullptr;
    root->removeChild(dialog, true);
}

// The comparison keeps a late notice about an earlier dialog from clearing the record of a newer
// one.
void PlatformInterface::updateDialogDestroyed(UpdateVersionDialog* dialog) {
    if (updateDialog_ == dialog) updateDialog_ = nullptr;
}

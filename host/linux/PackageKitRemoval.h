#pragma once
// PackageKitRemoval: one system package removed through PackageKit's D-Bus
// API (org.freedesktop.PackageKit on the system bus), never waiting on the
// bus: every step is asynchronous on the thread-default main context.
//
//   1. a private connection to the system bus (DBUS_SYSTEM_BUS_ADDRESS when set)
//   2. CreateTransaction, then SearchFiles(installed, [entry file]): the
//      package that owns the entry (Package signals, then Finished)
//   3. CreateTransaction, then RemovePackages(no flags, [package], no
//      dependents, no autoremove); Finished with "success" ends it
//
// PackageKit asks the system's authorisation (polkit) itself. The outcome
// goes to the launcher as AppRemoval's "onAppDeleteStatus": "removing" when
// the removal starts, "systemPackage" when there is no PackageKit or no
// package owns the file, "failed" when PackageKit refuses or fails, or a
// step has no answer within kStepTimeoutMs. The messenger must outlive it.

#include <string>

#include "host/common/HostMessenger.h"

namespace linux {

class PackageKitRemoval {
public:
    static constexpr int kCallTimeoutMs = 10000;
    static constexpr int kStepTimeoutMs = 300000;  // a password prompt may be answered slowly

    static void start(desktop::HostMessenger& messenger, const std::string& pkgName, const std::string& id,
                      const std::string& entryPath);
};

}  // namespace linux

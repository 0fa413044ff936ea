#pragma once
// AppRemoval: removing an installed app that is not a plain entry file of
// the user's, and telling the viewer what happened. The launcher hears the
// outcome as
//
//   {"module":"app","action":"onAppDeleteStatus","data":{"pkgName":P,"status":S}}
//
// S: "removing" (the system's package manager or Flatpak is removing it; the
// entry's going follows as "onAppDelete"), "systemPackage" (it belongs to the
// system and nothing here can remove it), "failed" (a removal was tried and
// did not happen: refused, not authorised, an error).
//
// - A Flatpak app: only an entry in Flatpak's exports folder (the user's or
//   the system's installation) whose file name is its X-Flatpak id, a valid
//   Flatpak id, is one; `flatpak uninstall --user|--system --noninteractive
//   -- ID` removes it.
// - Anything else is a system package: when PackageKit is on the system bus
//   it is removed through PackageKit's D-Bus API (the package owning the
//   entry file, found with SearchFiles, then RemovePackages without its
//   dependents), authorised as the system authorises PackageKit; without
//   PackageKit, "systemPackage".

#include <string>

#include "host/common/HostMessenger.h"

namespace linux {

class AppRemoval {
public:
    static constexpr const char* kRemoving = "removing";
    static constexpr const char* kSystemPackage = "systemPackage";
    static constexpr const char* kFailed = "failed";

    explicit AppRemoval(desktop::HostMessenger& messenger) : messenger_(messenger) {}

    // `path`: the entry file; `flatpakId`: its X-Flatpak value ("" when none).
    bool removeInstalled(const std::string& pkgName, const std::string& id, const std::string& path,
                         const std::string& flatpakId);
    void report(const std::string& pkgName, const char* status);

    // A Flatpak application id: three or more dot-separated parts of
    // [A-Za-z0-9_-], none empty or starting with a digit, "-" only in the
    // last, at most 255 characters.
    static bool isFlatpakId(const std::string& id);
    // The user's or the system's Flatpak exports folder of applications, "" for neither.
    static std::string flatpakInstallationOf(const std::string& path);

private:
    bool runFlatpak(const std::string& pkgName, const std::string& installation, const std::string& appId);

    desktop::HostMessenger& messenger_;
};

}  // namespace linux

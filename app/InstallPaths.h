#pragma once
// InstallPaths: where the launcher finds what ships with it, the package
// resources and the demo box file. The source tree it was built from comes
// first (a build runs in place); then folders next to the executable, for a
// copy installed elsewhere:
//
//   <exe dir>/Resources, <exe dir>/../share/lumo-launcher/Resources
//   <exe dir>/demo/box.json, <exe dir>/../share/lumo-launcher/demo/box.json

#include <string>

namespace lumo {

class InstallPaths {
public:
    // The first folder that exists; the source tree's when none does.
    static std::string resourcesDir();
    static std::string demoBoxFile();
    // The per-user data directory: $XDG_DATA_HOME/lumo-launcher, else
    // $HOME/.local/share/lumo-launcher, else ./lumo-data.
    static std::string defaultDataDir();
    // A new empty folder NAME-XXXXXX in $TMPDIR (else /tmp); "" when none
    // can be made.
    static std::string freshTemporaryDir(const std::string& name);
    // The folder of the running executable; "" when it cannot be told.
    static std::string executableDir();
};

}  // namespace lumo

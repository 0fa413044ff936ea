#pragma once
// InstallPaths: where the launcher finds what ships with it, the package
// resources and the demo box file. Folders next to the executable come
// first, so an installed copy (`cmake --install`) uses what was installed
// with it even where the source tree it was built from is still there:
//
//   <exe dir>/Resources, <exe dir>/../share/lumo-launcher/Resources
//   <exe dir>/demo/box.json, <exe dir>/../share/lumo-launcher/demo/box.json
//
// then the source tree it was built from, where a build runs in place.

#include <string>

namespace lumo {

class InstallPaths {
public:
    // The first that exists; the source tree's when none does.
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

#pragma once
// AppCatalog: the box's installed applications (kept in the box state) and
// what the launcher does with them: list, ask, open, install and remove.
// Installing or removing one writes the state file and tells the launcher
// ("app"/"onAppAdd", "app"/"onAppDelete"). Opening one records the launch
// and, when the app has an `exec` command line, starts that program.

#include <cstdint>
#include <string>
#include <vector>

#include "host/common/BoxContext.h"
#include "host/desktop/ProcessSpawner.h"

namespace desktop {

struct AppLaunch {
    std::string pkgName;
    std::string className;
    int64_t timeMs = 0;
    pid_t pid = -1;  // the started program, -1 when none
};

class AppCatalog {
public:
    explicit AppCatalog(BoxContext& box) : box_(box) {}

    std::string appListReply() const;  // {"data":{"list":[...]}}
    bool isInstalled(const std::string& pkgName) const;
    bool open(const std::string& pkgName, const std::string& className);
    bool remove(const std::string& pkgName);
    // Installs or replaces (same package name) the app.
    void install(const BoxApp& app);

    const std::vector<AppLaunch>& launches() const { return launches_; }
    ProcessSpawner& spawner() { return spawner_; }

private:
    BoxContext& box_;
    std::vector<AppLaunch> launches_;
    ProcessSpawner spawner_;
};

}  // namespace desktop

/*
 * Works on the app list inside the shared box state and reports changes to it. install and remove
 * follow one order: change the list, persist it, then send the message, so the launcher hears of a
 * change after the save was attempted. open leaves that list alone; it adds to launches_, which is
 * held in memory, and may start a program through spawner_, whose finished children
 * DesktopBox::update reaps.
 */
#include "host/desktop/AppCatalog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "host/common/BoxJson.h"

namespace desktop {

std::string AppCatalog::appListReply() const {
    return BoxJson::listReply([this](BoxJson::Writer& w) {
        for (const BoxApp& app : box_.state.apps) BoxJson::writeApp(w, app, false);
    });
}

bool AppCatalog::isInstalled(const std::string& pkgName) const {
    return !pkgName.empty() && box_.state.findApp(pkgName) != nullptr;
}

bool AppCatalog::open(const std::string& pkgName, const std::string& className) {
    const BoxApp* app = box_.state.findApp(pkgName);
    if (pkgName.empty() || !app) {
        LUMO_LOGW("box: openApp: \"%s\" is not installed", pkgName.c_str());
        return false;
    }
    AppLaunch launch{pkgName, className, box_.clock.nowMs(), -1};
    LUMO_LOGI("box: opening %s/%s", pkgName.c_str(), className.c_str());
    if (!app->exec.empty()) {
        auto argv = ProcessSpawner::splitCommandLine(app->exec);
        // This text stands when splitCommandLine yields nothing, because the spawn call that takes
        // error is then skipped.
        std::string error = "a quote is left open in its command line";
        if (argv) launch.pid = spawner_.spawn(*argv, error);
        if (launch.pid < 0) LUMO_LOGW("box: %s: %s", pkgName.c_str(), error.c_str());
    }
    // A program that failed to start is still recorded, with a negative pid, and open returns
    // true: false means only that the app is not installed.
    launches_.push_back(launch);
    return true;
}

bool AppCatalog::remove(const std::string& pkgName) {
    auto& apps = box_.state.apps;
    auto it = std::find_if(apps.begin(), apps.end(), [&](const BoxApp& a) { return a.pkgName == pkgName; });
    if (pkgName.empty() || it == apps.end()) {
        LUMO_LOGW("box: deleteApp: \"%s\" is not installed", pkgName.c_str());
        return false;
    }
    // erase invalidates the iterator, and the message below still needs the app's members.
    BoxApp removed = *it;
    apps.erase(it);
    box_.persist();
    LUMO_LOGI("box: removed %s", pkgName.c_str());
    box_.messenger.send(
        BoxJson::message("app", "onAppDelete", [&](BoxJson::Writer& w) { BoxJson::writeAppMembers(w, removed); }));
    return true;
}

void AppCatalog::install(const BoxApp& app) {
    auto& apps = box_.state.apps;
    auto it = std::find_if(apps.begin(), apps.end(), [&](const BoxApp& a) { return a.pkgName == app.pkgName; });
    if (it != apps.end()) {
        *it = app;
    } else {
        apps.push_back(app);
    }
    box_.persist();
    LUMO_LOGI("box: installed %s", app.pkgName.c_str());
    box_.messenger.send(
        BoxJson::message("app", "onAppAdd", [&](BoxJson::Writer& w) { BoxJson::writeAppMembers(w, app); }));
}

}  // namespace desktop

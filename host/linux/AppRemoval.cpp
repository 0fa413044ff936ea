/*
 * Decides by the entry file's folder who removes an app, then starts that removal without waiting
 * for it. An entry from a Flatpak exports folder goes to the flatpak command once its id has been
 * checked; one from elsewhere goes to PackageKitRemoval. The command runs as a child process, and
 * its exit comes back through a GLib child watch, so a main loop must be running to hear of a
 * failure. Status reports go out through the messenger, which has to outlive a running removal.
 */
#include "host/linux/AppRemoval.h"

#include <glib.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "host/common/BoxJson.h"
#include "host/linux/PackageKitRemoval.h"

namespace fs = std::filesystem;

namespace linux {
namespace {

constexpr const char* kSystemExports = "/var/lib/flatpak/exports/share/applications";

std::string userExports() { return std::string(g_get_user_data_dir()) + "/flatpak/exports/share/applications"; }

// What the child watch needs after runFlatpak has returned: allocated there, deleted in
// onFlatpakDone. The strings are copies, while the messenger is only pointed to.
struct FlatpakRun {
    desktop::HostMessenger* messenger;
    std::string pkgName, appId;
};

// Reports how the `flatpak` command ended; a removal itself reaches the
// launcher when the entry disappears.
void onFlatpakDone(GPid pid, gint status, gpointer data) {
    auto* run = static_cast<FlatpakRun*>(data);
    GError* error = nullptr;
    if (!g_spawn_check_wait_status(status, &error)) {
        LUMO_LOGW("system host: flatpak uninstall %s failed: %s", run->appId.c_str(), error->message);
        g_clear_error(&error);
        // A short-lived AppRemoval is enough to reuse report(), since it holds nothing but the
        // messenger reference.
        AppRemoval(*run->messenger).report(run->pkgName, AppRemoval::kFailed);
    }
    g_spawn_close_pid(pid);
    delete run;
}

// One dot-separated part of an id; the ranges are spelled out so that the locale has no say in
// what counts as a letter.
bool validPart(const std::string& part, bool last) {
    if (part.empty() || (part[0] >= '0' && part[0] <= '9')) return false;
    for (char c : part) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        (c == '-' && last);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool AppRemoval::isFlatpakId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = id.find('.', start)) != std::string::npos; start = dot + 1) {
        parts.push_back(id.substr(start, dot - start));
    }
    // The text after the last dot is a part too: "org.example." ends in an empty one and is
    // refused.
    parts.push_back(id.substr(start));
    if (parts.size() < 3) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!validPart(parts[i], i + 1 == parts.size())) return false;
    }
    return true;
}

// The path is normalised as text and its parent folder compared whole, so
// "applications/../applications/x.desktop" still matches, but an entry in a subfolder does not.
// Symbolic links are not resolved.
std::string AppRemoval::flatpakInstallationOf(const std::string& path) {
    const std::string folder = fs::path(path).lexically_normal().parent_path().string();
    if (folder == fs::path(userExports()).lexically_normal().string()) return "--user";
    if (folder == kSystemExports) return "--system";
    return "";
}

void AppRemoval::report(const std::string& pkgName, const char* status) {
    messenger_.send(desktop::BoxJson::message("app", "onAppDeleteStatus", [&](desktop::BoxJson::Writer& w) {
        desktop::BoxJson::string(w, "pkgName", pkgName);
        desktop::BoxJson::string(w, "status", status);
    }));
}

// True means a removal was started or handed on, not that the app is gone. On the Flatpak way a
// false return has already been reported as failed.
bool AppRemoval::removeInstalled(const std::string& pkgName, const std::string& id, const std::string& path,
                                 const std::string& flatpakId) {
    const std::string installation = flatpakInstallationOf(path);
    if (!installation.empty()) {
        // Only the app the entry is: its file is named after its id.
        if (!isFlatpakId(flatpakId) || fs::path(path).filename().string() != flatpakId + ".desktop") {
            LUMO_LOGW("system host: deleteApp: %s does not name its own Flatpak app; left installed", id.c_str());
            report(pkgName, kFailed);
            return false;
        }
        return runFlatpak(pkgName, installation, flatpakId);
    }
    PackageKitRemoval::start(messenger_, pkgName, id, path);
    return true;
}

bool AppRemoval::runFlatpak(const std::string& pkgName, const std::string& installation, const std::string& appId) {
    // Flatpak keeps its own records: its command removes the app, never a
    // shell; "--" ends the options, so the id is only ever an id.
    const gchar* argv[] = {"flatpak",     "uninstall", installation.c_str(), "--noninteractive", "--",
                           appId.c_str(), nullptr};
    GPid pid = 0;
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would reap the child itself, and the watch below
    // could not learn its exit status.
    const bool started =
        g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr,
                      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDIN_FROM_DEV_NULL),
                      nullptr, nullptr, &pid, &error);
    if (!started) {
        LUMO_LOGW("system host: cannot run flatpak to remove %s: %s", appId.c_str(), error->message);
        g_clear_error(&error);
        report(pkgName, kFailed);
        return false;
    }
    // Sent before the watch is added, so that "removing" comes ahead of a "failed" from
    // onFlatpakDone.
    report(pkgName, kRemoving);
    g_child_watch_add(pid, onFlatpakDone, new FlatpakRun{&messenger_, pkgName, appId});
    return true;
}

}  // namespace linux

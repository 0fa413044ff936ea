#include "host/linux/DesktopEntries.h"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "host/desktop/BoxJson.h"
#include "host/linux/GridOrder.h"

namespace fs = std::filesystem;

namespace linux {
namespace {

// The launcher's own entry (from its install) is not one of the box's apps.
bool isLauncherItself(const std::string& id) { return id.rfind("lumo-launcher", 0) == 0; }

// True when `path` lies inside the folder `dir`.
bool isInside(const std::string& path, const std::string& dir) {
    std::string p = fs::path(path).lexically_normal().string();
    std::string d = fs::path(dir).lexically_normal().string();
    if (!d.empty() && d.back() != '/') d += '/';
    return p.rfind(d, 0) == 0;
}

void onEntriesChanged(GAppInfoMonitor*, gpointer self) { static_cast<DesktopEntries*>(self)->entriesChanged(); }

// Reports how the `flatpak` command ended; the removal itself reaches the
// launcher when the entry disappears.
void onFlatpakDone(GPid pid, gint status, gpointer appId) {
    GError* error = nullptr;
    if (!g_spawn_check_wait_status(status, &error)) {
        LUMO_LOGW("system host: flatpak uninstall %s failed: %s", static_cast<char*>(appId), error->message);
        g_clear_error(&error);
    }
    g_spawn_close_pid(pid);
    g_free(appId);
}

}  // namespace

DesktopEntries::DesktopEntries(desktop::HostMessenger& messenger, AppIcon icons, std::string marketId)
    : messenger_(messenger), icons_(std::move(icons)), marketId_(std::move(marketId)) {
    monitor_ = g_app_info_monitor_get();
    changedHandler_ = g_signal_connect(monitor_, "changed", G_CALLBACK(onEntriesChanged), this);
    known_ = read();
}

DesktopEntries::~DesktopEntries() {
    g_signal_handler_disconnect(monitor_, changedHandler_);
    g_object_unref(monitor_);
}

int DesktopEntries::typeFor(const char* categories) {
    if (!categories) return kOther;
    std::vector<std::string> names;
    std::string rest = categories;
    for (size_t at; (at = rest.find(';')) != std::string::npos; rest.erase(0, at + 1)) names.push_back(rest.substr(0, at));
    names.push_back(rest);
    auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (has("Video") || has("TV")) return kVideo;
    if (has("Audio") || has("Music")) return kAudio;
    if (has("AudioVideo")) return kVideo;
    if (has("Game")) return kGame;
    if (has("Network")) return kNetwork;
    return kOther;
}

std::vector<desktop::BoxApp> DesktopEntries::read() const {
    std::vector<desktop::BoxApp> apps;
    GList* all = g_app_info_get_all();
    for (GList* l = all; l; l = l->next) {
        GAppInfo* info = G_APP_INFO(l->data);
        const char* id = g_app_info_get_id(info);
        if (!id || !g_app_info_should_show(info) || isLauncherItself(id)) continue;
        desktop::BoxApp app;
        app.pkgName = (!marketId_.empty() && marketId_ == id) ? kMarketPackage : id;
        app.className = id;
        const char* name = g_app_info_get_name(info);
        app.label = name ? name : id;
        app.iconPath = icons_.pngFor(g_app_info_get_icon(info));
        if (G_IS_DESKTOP_APP_INFO(info)) {
            app.type = typeFor(g_desktop_app_info_get_categories(G_DESKTOP_APP_INFO(info)));
            char* version = g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(info), "X-AppVersion");
            if (version) app.verName = version;
            g_free(version);
        }
        apps.push_back(std::move(app));
    }
    g_list_free_full(all, g_object_unref);
    GridOrder::sort(apps);
    return apps;
}

std::string DesktopEntries::appListReply() const {
    return desktop::BoxJson::listReply([this](desktop::BoxJson::Writer& w) {
        for (const desktop::BoxApp& app : known_) desktop::BoxJson::writeApp(w, app, false);
    });
}

bool DesktopEntries::isInstalled(const std::string& pkgName) const {
    return std::any_of(known_.begin(), known_.end(), [&](const desktop::BoxApp& a) { return a.pkgName == pkgName; });
}

std::string DesktopEntries::idFor(const std::string& pkgName) const {
    return pkgName == kMarketPackage && !marketId_.empty() ? marketId_ : pkgName;
}

bool DesktopEntries::open(const std::string& pkgName) {
    const std::string id = idFor(pkgName);
    GDesktopAppInfo* info = id.empty() ? nullptr : g_desktop_app_info_new(id.c_str());
    if (!info) {
        LUMO_LOGW("system host: openApp: no desktop entry \"%s\"", id.c_str());
        return false;
    }
    GError* error = nullptr;
    GAppLaunchContext* context = g_app_launch_context_new();
    const bool ok = g_app_info_launch(G_APP_INFO(info), nullptr, context, &error);
    if (!ok) LUMO_LOGW("system host: cannot start %s: %s", id.c_str(), error ? error->message : "?");
    else LUMO_LOGI("system host: started %s", id.c_str());
    g_clear_error(&error);
    g_object_unref(context);
    g_object_unref(info);
    return ok;
}

bool DesktopEntries::remove(const std::string& pkgName) {
    const std::string id = idFor(pkgName);
    GDesktopAppInfo* info = id.empty() ? nullptr : g_desktop_app_info_new(id.c_str());
    if (!info) {
        LUMO_LOGW("system host: deleteApp: no desktop entry \"%s\"", id.c_str());
        return false;
    }
    const char* file = g_desktop_app_info_get_filename(info);
    const std::string path = file ? file : "";
    char* flatpakId = g_desktop_app_info_get_string(info, "X-Flatpak");
    g_object_unref(info);
    const std::string userData = g_get_user_data_dir();
    const bool owned = !path.empty() && isInside(path, userData);

    if (flatpakId && owned) {
        // Flatpak keeps its own records: its command removes the app, never
        // a shell, and the app id goes in as one argument.
        const gchar* argv[] = {"flatpak", "uninstall", "--user", "--noninteractive", flatpakId, nullptr};
        GPid pid = 0;
        GError* error = nullptr;
        const bool started = g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr,
                                           GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                       G_SPAWN_STDIN_FROM_DEV_NULL),
                                           nullptr, nullptr, &pid, &error);
        if (!started) {
            LUMO_LOGW("system host: cannot run flatpak to remove %s: %s", flatpakId, error->message);
            g_clear_error(&error);
            g_free(flatpakId);
            return false;
        }
        g_child_watch_add(pid, onFlatpakDone, flatpakId);   // takes the id
        return true;
    }
    g_free(flatpakId);
    if (!owned || !isInside(path, userData + "/applications")) {
        LUMO_LOGW("system host: deleteApp: %s is a system package (%s); it is left installed", id.c_str(), path.c_str());
        return false;
    }
    std::error_code ec;
    if (!fs::remove(path, ec) || ec) {
        LUMO_LOGW("system host: deleteApp: cannot remove %s: %s", path.c_str(), ec.message().c_str());
        return false;
    }
    auto it = std::find_if(known_.begin(), known_.end(), [&](const desktop::BoxApp& a) { return a.className == id; });
    desktop::BoxApp removed;
    removed.pkgName = pkgName;
    removed.className = id;
    if (it != known_.end()) {
        removed = *it;
        known_.erase(it);
    }
    messenger_.send(desktop::BoxJson::message("app", "onAppDelete", [&](desktop::BoxJson::Writer& w) {
        desktop::BoxJson::writeAppMembers(w, removed);
    }));
    return true;
}

bool DesktopEntries::sameAsShown(const desktop::BoxApp& a, const desktop::BoxApp& b) const {
    return a.pkgName == b.pkgName && a.label == b.label && a.iconPath == b.iconPath && a.type == b.type &&
           a.verName == b.verName;
}

void DesktopEntries::entriesChanged() {
    std::vector<desktop::BoxApp> fresh = read();
    std::map<std::string, const desktop::BoxApp*> before, after;
    for (const auto& app : known_) before[app.className] = &app;
    for (const auto& app : fresh) after[app.className] = &app;
    std::vector<std::string> messages;
    bool edited = false;
    for (const auto& [id, app] : before) {
        auto found = after.find(id);
        if (found == after.end()) {
            messages.push_back(desktop::BoxJson::message("app", "onAppDelete", [&](desktop::BoxJson::Writer& w) {
                desktop::BoxJson::writeAppMembers(w, *app);
            }));
        } else if (!sameAsShown(*app, *found->second)) {
            edited = true;
        }
    }
    for (const auto& [id, app] : after) {
        if (before.count(id)) continue;
        messages.push_back(desktop::BoxJson::message("app", "onAppAdd", [&](desktop::BoxJson::Writer& w) {
            desktop::BoxJson::writeAppMembers(w, *app);
        }));
    }
    known_ = std::move(fresh);
    if (edited) messages.push_back("{\"module\":\"app\",\"action\":\"updateAppList\"," + appListReply().substr(1));
    for (auto& message : messages) messenger_.send(std::move(message));
}

}  // namespace linux

#include "host/linux/AppActivation.h"

#include <memory>

#include "engine/core/Log.h"

namespace linux {
namespace {

struct Pending {
    std::string id;
    std::string appId;
    GDesktopAppInfo* info = nullptr;
    GCancellable* cancel = g_cancellable_new();
    guint timer = 0;
    int timeoutMs = 0;
    bool done = false;
    ~Pending() {
        g_object_unref(cancel);
        g_object_unref(info);
    }
};
using Shared = std::shared_ptr<Pending>;

// Ends the activation once: started through the bus, or by its Exec line.
void finish(const Shared& p, bool activated, const char* why) {
    if (p->done) return;
    p->done = true;
    if (p->timer) g_source_remove(p->timer);
    p->timer = 0;
    g_cancellable_cancel(p->cancel);
    if (activated) {
        LUMO_LOGI("system host: started %s through the session bus", p->id.c_str());
        return;
    }
    LUMO_LOGW("system host: %s: %s; starting its program instead", p->id.c_str(), why);
    AppActivation::spawn(p->id, p->info);
}

void onActivated(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Shared> p(static_cast<Shared*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) g_variant_unref(reply);
    const std::string why = error ? std::string("the app did not take the activation (") + error->message + ")" : "";
    finish(*p, reply != nullptr, why.c_str());
    g_clear_error(&error);
}

void onBus(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Shared> p(static_cast<Shared*>(data));
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    if (!bus) {
        const std::string why = std::string("no session bus (") + (error ? error->message : "?") + ")";
        finish(*p, false, why.c_str());
        g_clear_error(&error);
        return;
    }
    if ((*p)->done) {
        g_object_unref(bus);
        return;
    }
    GVariantBuilder platform;
    g_variant_builder_init(&platform, G_VARIANT_TYPE("a{sv}"));
    const std::string path = AppActivation::objectPathFor((*p)->appId);
    g_dbus_connection_call(bus, (*p)->appId.c_str(), path.c_str(), "org.freedesktop.Application", "Activate",
                           g_variant_new("(a{sv})", &platform), nullptr, G_DBUS_CALL_FLAGS_NONE, (*p)->timeoutMs,
                           (*p)->cancel, &onActivated, new Shared(*p));
    g_object_unref(bus);
}

gboolean onTimeout(gpointer data) {
    Shared& p = *static_cast<Shared*>(data);
    p->timer = 0;   // this source ends as it returns
    finish(p, false, "the session bus did not answer in time");
    return G_SOURCE_REMOVE;
}

}  // namespace

std::string AppActivation::objectPathFor(const std::string& appId) {
    std::string path = "/";
    for (char c : appId) path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

bool AppActivation::spawn(const std::string& id, GDesktopAppInfo* info) {
    GError* error = nullptr;
    GAppLaunchContext* context = g_app_launch_context_new();
    const bool ok = g_desktop_app_info_launch_uris_as_manager(info, nullptr, context, G_SPAWN_SEARCH_PATH, nullptr,
                                                              nullptr, nullptr, nullptr, &error);
    if (!ok) LUMO_LOGW("system host: cannot start %s: %s", id.c_str(), error ? error->message : "?");
    else LUMO_LOGI("system host: started %s", id.c_str());
    g_clear_error(&error);
    g_object_unref(context);
    return ok;
}

void AppActivation::start(const std::string& id, GDesktopAppInfo* info, int timeoutMs) {
    auto p = std::make_shared<Pending>();
    p->id = id;
    p->appId = id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0 ? id.substr(0, id.size() - 8) : id;
    p->info = G_DESKTOP_APP_INFO(g_object_ref(info));
    p->timeoutMs = timeoutMs;
    if (!g_dbus_is_name(p->appId.c_str())) {
        finish(p, false, "its id is no bus name");
        return;
    }
    p->timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(timeoutMs), &onTimeout, new Shared(p),
                                  [](gpointer d) { delete static_cast<Shared*>(d); });
    g_bus_get(G_BUS_TYPE_SESSION, p->cancel, &onBus, new Shared(p));
}

}  // namespace linux

/*
 * Starts a desktop app by asking it over the session bus to activate itself, and runs its Exec
 * line when that fails. start() sets a timer and opens a connection, onBus() sends the call, and
 * onActivated() takes the answer. Each callback owns a Shared on the heap that keeps the one
 * Pending alive. Whichever outcome comes first goes through finish(), and later ones do nothing.
 * The callbacks need a running GLib main loop.
 */
#include "host/linux/AppActivation.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace linux {
namespace {

// The state of one activation; it goes when the last callback lets go of its Shared, and takes the
// private connection with it.
struct Pending {
    std::string id;
    std::string path;
    std::string appId;
    GDesktopAppInfo* info = nullptr;
    GCancellable* cancel = g_cancellable_new();
    GDBusConnection* bus = nullptr;
    guint timer = 0;
    int timeoutMs = 0;
    bool done = false;
    ~Pending() {
        if (bus) {
            // Asynchronous and without a callback, so the destructor does not wait for the bus.
            g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_object_unref(cancel);
        g_object_unref(info);
    }
};

// The session bus's address without starting one: the environment's, else
// the user's bus socket; "" when there is none.
std::string sessionBusAddress() {
    const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return address;
    const std::string socket = std::string(g_get_user_runtime_dir()) + "/bus";
    // An existing socket does not prove that a bus answers; the timer in start() covers that case.
    return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS) ? "unix:path=" + socket : "";
}
using Shared = std::shared_ptr<Pending>;

// Ends the activation once: started through the bus, or by its Exec line.
void finish(const Shared& p, bool activated, const char* why) {
    // Cancelling below makes a connect or call still under way report an error later; this check
    // keeps that from starting the program a second time.
    if (p->done) return;
    p->done = true;
    // Removing the source also deletes the Shared that the timer owned.
    if (p->timer) g_source_remove(p->timer);
    p->timer = 0;
    g_cancellable_cancel(p->cancel);
    if (activated) {
        LUMO_LOGI("system host: started %s through the session bus", p->id.c_str());
        return;
    }
    LUMO_LOGW("system host: %s: %s; starting its program instead", p->id.c_str(), why);
    AppActivation::spawn(p->id, p->info, p->path);
}

void onActivated(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes over the Shared allocated for this call, so it is freed on every way out.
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
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
    if (!bus) {
        const std::string why = std::string("no session bus (") + (error ? error->message : "?") + ")";
        finish(*p, false, why.c_str());
        g_clear_error(&error);
        return;
    }
    // A bus that goes away later takes nothing else with it.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    (*p)->bus = bus;
    // The timeout may have struck while the connection was being made. The bus is stored before
    // this check so that ~Pending closes it.
    if ((*p)->done) return;
    GVariantBuilder platform;
    g_variant_builder_init(&platform, G_VARIANT_TYPE("a{sv}"));
    const std::string path = AppActivation::objectPathFor((*p)->appId);
    // The empty dictionary is the platform data that Activate expects. g_variant_new() uses up the
    // builder and the call takes the floating variant, so neither is freed here. The timer from
    // start() keeps running and limits connecting and calling together.
    g_dbus_connection_call(bus, (*p)->appId.c_str(), path.c_str(), "org.freedesktop.Application", "Activate",
                           g_variant_new("(a{sv})", &platform), nullptr, G_DBUS_CALL_FLAGS_NONE, (*p)->timeoutMs,
                           (*p)->cancel, &onActivated, new Shared(*p));
}

gboolean onTimeout(gpointer data) {
    Shared& p = *static_cast<Shared*>(data);
    p->timer = 0;  // this source ends as it returns
    finish(p, false, "the session bus did not answer in time");
    return G_SOURCE_REMOVE;
}

}  // namespace

// For example, org.example.My-App gives /org/example/My_App, since a dash is not allowed in an
// object path.
std::string AppActivation::objectPathFor(const std::string& appId) {
    std::string path = "/";
    for (char c : appId) path += c == '.' ? '/' : c == '-' ? '_' : c;
    return path;
}

std::vector<std::string> AppActivation::commandLine(GDesktopAppInfo* info, const std::string& entryPath) {
    const char* exec = g_app_info_get_commandline(G_APP_INFO(info));
    if (!exec) return {};
    // The field codes, with no files or addresses to open (as GIO expands them).
    std::string line;
    // Quoting keeps a value one word when the line is parsed below, even a name with spaces such
    // as Text Editor.
    auto quoted = [](const char* text) {
        gchar* q = g_shell_quote(text ? text : "");
        std::string out = q;
        g_free(q);
        return out;
    };
    for (const char* c = exec; *c; ++c) {
        if (*c != '%') {
            line += *c;
            continue;
        }
        const char code = *++c;
        // A lone % ends the line; going on would let the loop step past the terminator.
        if (code == '\0') break;
        if (code == '%') {
            line += '%';
        } else if (code == 'c') {
            line += quoted(g_app_info_get_name(G_APP_INFO(info)));
        } else if (code == 'k') {
            line += quoted(entryPath.c_str());
        } else if (code == 'i') {
            char* icon = g_desktop_app_info_get_string(info, "Icon");
            if (icon && *icon) line += "--icon " + quoted(icon);
            g_free(icon);
        }
        // %f %F %u %U and the deprecated ones: nothing to put there.
    }
    gint argc = 0;
    gchar** argv = nullptr;
    std::vector<std::string> words;
    // On a quoting error words stays empty, which spawn() reports as a failed start.
    if (g_shell_parse_argv(line.c_str(), &argc, &argv, nullptr)) words.assign(argv, argv + argc);
    g_strfreev(argv);
    return words;
}

bool AppActivation::spawn(const std::string& id, GDesktopAppInfo* info, const std::string& entryPath) {
    // Spawned here, not through GIO's launch: that one tells the session bus
    // about every launch, and waits for the bus to do it.
    std::vector<std::string> words = commandLine(info, entryPath);
    if (words.empty()) {
        LUMO_LOGW("system host: cannot start %s: its Exec line is empty or not well quoted", id.c_str());
        return false;
    }
    // These pointers lead into the strings of words, which must stay unchanged until the spawn
    // returns.
    std::vector<gchar*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    char* workDir = g_desktop_app_info_get_string(info, "Path");
    GError* error = nullptr;
    // An empty or absent Path passes null, and the child inherits the current directory. Success
    // means only that the program was started, not how it ends.
    const bool ok = g_spawn_async(workDir && *workDir ? workDir : nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH,
                                  nullptr, nullptr, nullptr, &error);
    g_free(workDir);
    if (!ok)
        LUMO_LOGW("system host: cannot start %s: %s", id.c_str(), error ? error->message : "?");
    else
        LUMO_LOGI("system host: started %s", id.c_str());
    g_clear_error(&error);
    return ok;
}

void AppActivation::start(const std::string& id, GDesktopAppInfo* info, const std::string& entryPath, int timeoutMs) {
    auto p = std::make_shared<Pending>();
    p->id = id;
    p->path = entryPath;
    // org.example.Editor.desktop becomes org.example.Editor. The plain editor.desktop becomes
    // editor, which has no dot, fails the bus name check below and goes straight to its Exec line.
    p->appId = id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0 ? id.substr(0, id.size() - 8) : id;
    // Takes a reference of its own, released in ~Pending, because the callbacks may run after the
    // caller has dropped its one.
    p->info = G_DESKTOP_APP_INFO(g_object_ref(info));
    p->timeoutMs = timeoutMs;
    if (!g_dbus_is_name(p->appId.c_str())) {
        finish(p, false, "its id is no bus name");
        return;
    }
    const std::string address = sessionBusAddress();
    if (address.empty()) {
        finish(p, false, "there is no session bus");
        return;
    }
    // The destroy notify frees this Shared both when the timer fires and when finish() removes it.
    p->timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(timeoutMs), &onTimeout, new Shared(p),
                                  [](gpointer d) { delete static_cast<Shared*>(d); });
    // A connection of its own: a bus that never answers holds up only this.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    g_dbus_connection_new_for_address(address.c_str(), flags, nullptr, p->cancel, &onBus, new Shared(p));
}

}  // namespace linux

/*
 * Wraps one private D-Bus connection to NetworkManager and unpacks the dictionaries it returns.
 * Method calls and property access go through call(), which blocks until a reply, an error, the
 * timeout or the cancellable ends it, and gives null on failure. The dict helpers read values out
 * of property or settings dictionaries and answer a fallback or an empty value when the key is
 * absent or has another type.
 */
#include "host/linux/wifi/NmBus.h"

#include "engine/core/Log.h"

namespace linux {

namespace {

// Logs a failed call by its D-Bus error name: NetworkManager's messages may
// quote settings, and a join's settings hold the passphrase.
void logFailure(const char* what, GError* error) {
    // Null when the error did not come from the other side, as with a timeout or a cancelled call.
    // This function also frees the error, so callers must not use it afterwards.
    gchar* remote = g_dbus_error_get_remote_error(error);
    LUMO_LOGW("wifi: %s failed: %s", what, remote ? remote : "no answer from NetworkManager");
    g_free(remote);
    g_error_free(error);
}

}  // namespace

NmBus::NmBus(const std::string& address, GCancellable* cancel) : cancel_(cancel) {
    // A reference of its own, so the cancellable outlives the owner's release of it.
    if (cancel_) g_object_ref(cancel_);
    GError* error = nullptr;
    // A connection of its own (not the shared system-bus one): closing it
    // touches nobody else, and a bus that never answers holds up only it.
    gchar* where = address.empty() ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, cancel_, &error)
                                   : g_strdup(address.c_str());
    if (where) {
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        connection_ = g_dbus_connection_new_for_address_sync(where, flags, nullptr, cancel_, &error);
        g_free(where);
    }
    // Reached both when no address was found and when connecting failed. The object stays usable:
    // call() then returns null.
    if (!connection_) {
        LUMO_LOGW("wifi: cannot reach the D-Bus: %s", error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return;
    }
    // The shared system-bus connection would end the process when the bus
    // goes away; the launcher carries on with Wi-Fi shown as off instead.
    g_dbus_connection_set_exit_on_close(connection_, FALSE);
}

NmBus::~NmBus() {
    if (connection_) {
        // Without a callback the close is only started, so the destructor does not wait for the
        // bus.
        g_dbus_connection_close(connection_, nullptr, nullptr, nullptr);
        g_object_unref(connection_);
    }
    if (cancel_) g_object_unref(cancel_);
}

Variant NmBus::call(const std::string& path, const char* iface, const char* method, GVariant* args,
                    const char* replyType, bool quiet) const {
    if (!connection_) {
        // The caller expects its floating arguments to be consumed, as a real call would do.
        // Sinking and then dropping the reference frees them.
        if (args) g_variant_unref(g_variant_ref_sink(args));
        return nullptr;
    }
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_, kService, path.c_str(), iface, method, args,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, kTimeoutMs, cancel_, &error);
    // The error has to be freed in both cases; logFailure() does that for the calls that are not
    // quiet.
    if (!reply && quiet) g_error_free(error);
    if (!reply && !quiet) logFailure(method, error);
    return Variant(reply);
}

Variant NmBus::properties(const std::string& path, const char* iface) const {
    Variant reply = call(path, "org.freedesktop.DBus.Properties", "GetAll", g_variant_new("(s)", iface), "(a{sv})");
    if (!reply) return nullptr;
    // The child value holds its own reference, so it remains valid when the reply around it is
    // freed.
    return Variant(g_variant_get_child_value(reply.get(), 0));
}

bool NmBus::setProperty(const std::string& path, const char* iface, const char* name, GVariant* value) const {
    // Set answers with an empty tuple, which is still a reply, so null means failure only.
    return call(path, "org.freedesktop.DBus.Properties", "Set", g_variant_new("(ssv)", iface, name, value)) != nullptr;
}

std::string dictString(GVariant* dict, const char* key, const std::string& fallback) {
    const gchar* text = nullptr;
    if (dict && g_variant_lookup(dict, key, "&s", &text)) return text;
    // Object paths are a type of their own in D-Bus and do not match a string lookup, so they get
    // a second try.
    if (dict && g_variant_lookup(dict, key, "&o", &text)) return text;
    return fallback;
}

unsigned dictUint(GVariant* dict, const char* key, unsigned fallback) {
    if (!dict) return fallback;
    Variant value(g_variant_lookup_value(dict, key, nullptr));
    if (!value) return fallback;
    if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(value.get());
    // NetworkManager publishes some numbers as a byte, such as an access point's strength.
    if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BYTE)) return g_variant_get_byte(value.get());
    return fallback;
}

bool dictBool(GVariant* dict, const char* key, bool fallback) {
    gboolean value = FALSE;
    if (dict && g_variant_lookup(dict, key, "b", &value)) return value;
    return fallback;
}

std::vector<std::string> dictPaths(GVariant* dict, const char* key) {
    std::vector<std::string> paths;
    if (!dict) return paths;
    Variant value(g_variant_lookup_value(dict, key, G_VARIANT_TYPE("ao")));
    if (!value) return paths;
    gsize count = g_variant_n_children(value.get());
    for (gsize i = 0; i < count; ++i) {
        const gchar* path = nullptr;
        g_variant_get_child(value.get(), i, "&o", &path);
        paths.emplace_back(path);
    }
    return paths;
}

std::string dictBytes(GVariant* dict, const char* key) {
    if (!dict) return "";
    Variant value(g_variant_lookup_value(dict, key, G_VARIANT_TYPE_BYTESTRING));
    if (!value) return "";
    gsize size = 0;
    const void* bytes = g_variant_get_fixed_array(value.get(), &size, 1);
    // Built with an explicit size, because an SSID may contain zero bytes.
    return std::string(static_cast<const char*>(bytes), size);
}

std::string ssidText(const std::string& bytes) {
    if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return bytes;
    // The Latin-1 bytes of "café" end in E9, which is not valid UTF-8; that byte becomes U+FFFD,
    // so 4 bytes turn into 6. Different SSIDs can end up with the same text, so joins use the raw
    // bytes.
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string text = valid;
    g_free(valid);
    return text;
}

Variant settingsGroup(GVariant* settings, const char* group) {
    if (!settings) return nullptr;
    // A group that is absent gives null, which the dict helpers accept and answer with their
    // fallback.
    return Variant(g_variant_lookup_value(settings, group, G_VARIANT_TYPE("a{sv}")));
}

}  // namespace linux

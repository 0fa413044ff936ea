/*
 * Builds the nested dictionary that describes a new Wi-Fi connection, one inner group at a time.
 * Each group gets a heap builder of its own, is filled key by key and is then closed into the
 * outer builder on the stack. The connection and wireless groups are written for every network. An
 * open network ends there; the others add a security group, and an enterprise login one more for
 * its credentials.
 */
#include "host/linux/wifi/NmJoinSettings.h"

#include "host/linux/wifi/NmSnapshot.h"

namespace linux {

namespace {

void add(GVariantBuilder* group, const char* key, GVariant* value) { g_variant_builder_add(group, "{sv}", key, value); }

void addGroup(GVariantBuilder* settings, const char* name, GVariantBuilder* group) {
    // The a{sv} part of the format takes the builder and ends it, but leaves the caller's
    // reference, which the unref then drops. The group must not be used after this.
    g_variant_builder_add(settings, "{sa{sv}}", name, group);
    g_variant_builder_unref(group);
}

GVariantBuilder* newGroup() { return g_variant_builder_new(G_VARIANT_TYPE("a{sv}")); }

// WEP keys of 5 or 13 characters (or 10 or 26 hex digits) are keys; anything
// else is a passphrase that NetworkManager hashes into one.
unsigned wepKeyType(const std::string& key) {
    const size_t n = key.size();
    return n == 5 || n == 13 || n == 10 || n == 26 ? 1 : 2;
}

}  // namespace

GVariant* joinSettings(const std::string& ssidBytes, const std::string& name, int security, const std::string* identity,
                       const std::string* password) {
    const std::string secret = password ? *password : "";
    GVariantBuilder settings;
    g_variant_builder_init(&settings, G_VARIANT_TYPE("a{sa{sv}}"));

    GVariantBuilder* connection = newGroup();
    // A GVariant string must be UTF-8, so the shown name serves as the id, while the raw name goes
    // into "ssid" below as a byte array, which may hold any bytes.
    add(connection, "id", g_variant_new_string(name.c_str()));
    add(connection, "type", g_variant_new_string("802-11-wireless"));
    addGroup(&settings, "connection", connection);

    GVariantBuilder* wireless = newGroup();
    add(wireless, "ssid", g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, ssidBytes.data(), ssidBytes.size(), 1));
    add(wireless, "mode", g_variant_new_string("infrastructure"));
    addGroup(&settings, "802-11-wireless", wireless);

    if (security == SecurityOpen) return g_variant_builder_end(&settings);

    GVariantBuilder* wsec = newGroup();
    if (security == SecurityWep) {
        add(wsec, "key-mgmt", g_variant_new_string("none"));
        add(wsec, "wep-key0", g_variant_new_string(secret.c_str()));
        add(wsec, "wep-key-type", g_variant_new_uint32(wepKeyType(secret)));
    } else if (security == SecurityWpa) {
        add(wsec, "key-mgmt", g_variant_new_string("wpa-psk"));
        add(wsec, "psk", g_variant_new_string(secret.c_str()));
    } else {
        // No secret goes into this group: an enterprise login carries its identity and password in
        // "802-1x" below.
        add(wsec, "key-mgmt", g_variant_new_string("wpa-eap"));
    }
    addGroup(&settings, "802-11-wireless-security", wsec);

    if (security == SecurityEap) {
        GVariantBuilder* eap = newGroup();
        const char* methods[] = {"peap", nullptr};
        add(eap, "eap", g_variant_new_strv(methods, -1));
        add(eap, "identity", g_variant_new_string(identity ? identity->c_str() : ""));
        add(eap, "password", g_variant_new_string(secret.c_str()));
        add(eap, "phase2-auth", g_variant_new_string("mschapv2"));
        addGroup(&settings, "802-1x", eap);
    }
    return g_variant_builder_end(&settings);
}

}  // namespace linux

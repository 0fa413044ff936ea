#pragma once
// NmBus: the D-Bus connection to NetworkManager and the few calls the Wi-Fi
// class makes on it: a method call, reading all properties of an interface,
// setting one property. Connecting and calls are synchronous with a timeout,
// so they run on the Wi-Fi's worker thread, never on the UI thread; cancel()
// (from any thread) makes every call under way and to come fail at once.
// Failures are logged by D-Bus error name only, never with the arguments,
// which may hold a passphrase.

#include <gio/gio.h>

#include <memory>
#include <string>
#include <vector>

namespace linux {

struct VariantUnref {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
// An owned GVariant; null when a call failed.
using Variant = std::unique_ptr<GVariant, VariantUnref>;

class NmBus {
public:
    static constexpr const char* kService = "org.freedesktop.NetworkManager";
    static constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
    static constexpr const char* kSettingsPath = "/org/freedesktop/NetworkManager/Settings";
    static constexpr const char* kManagerIface = "org.freedesktop.NetworkManager";
    static constexpr const char* kSettingsIface = "org.freedesktop.NetworkManager.Settings";
    static constexpr const char* kConnectionIface = "org.freedesktop.NetworkManager.Settings.Connection";
    static constexpr const char* kDeviceIface = "org.freedesktop.NetworkManager.Device";
    static constexpr const char* kWirelessIface = "org.freedesktop.NetworkManager.Device.Wireless";
    static constexpr const char* kAccessPointIface = "org.freedesktop.NetworkManager.AccessPoint";
    static constexpr const char* kActiveIface = "org.freedesktop.NetworkManager.Connection.Active";
    static constexpr const char* kIp4ConfigIface = "org.freedesktop.NetworkManager.IP4Config";
    static constexpr int kTimeoutMs = 5000;

    // `address` empty: the system bus; otherwise that bus (a test's private one).
    explicit NmBus(const std::string& address, GCancellable* cancel = nullptr);
    ~NmBus();
    NmBus(const NmBus&) = delete;
    NmBus& operator=(const NmBus&) = delete;

    bool connected() const { return connection_ != nullptr; }
    GDBusConnection* connection() const { return connection_; }

    // Calls `method` on NetworkManager's object `path`; `args` (floating) is
    // consumed. Answers the reply tuple, or null after logging the error's name.
    // `quiet`: a failure is expected now and then (a scan asked for too soon) and not logged.
    Variant call(const std::string& path, const char* iface, const char* method, GVariant* args,
                 const char* replyType = nullptr, bool quiet = false) const;
    // The a{sv} of every property of `iface` on `path`, or null.
    Variant properties(const std::string& path, const char* iface) const;
    bool setProperty(const std::string& path, const char* iface, const char* name, GVariant* value) const;

private:
    GDBusConnection* connection_ = nullptr;
    GCancellable* cancel_ = nullptr;
};

// Readers for a{sv} dictionaries and their values; a missing member or one of
// another type gives the fallback.
std::string dictString(GVariant* dict, const char* key, const std::string& fallback = "");
unsigned dictUint(GVariant* dict, const char* key, unsigned fallback = 0);
bool dictBool(GVariant* dict, const char* key, bool fallback = false);
// An "ao" member; empty when missing.
std::vector<std::string> dictPaths(GVariant* dict, const char* key);
// An "ay" member (an SSID) as its bytes.
std::string dictBytes(GVariant* dict, const char* key);
// A network name as the launcher shows it: its bytes when they are UTF-8,
// else with each bad sequence replaced (U+FFFD), so every reply stays valid JSON.
std::string ssidText(const std::string& bytes);
// a{sa{sv}}: the inner dictionary `group`, or null.
Variant settingsGroup(GVariant* settings, const char* group);

}  // namespace linux

/*
 * Reads one picture of the network state through a chain of D-Bus calls, each step using object
 * paths found by the one before. The manager gives the devices, the first Wi-Fi device gives its
 * access points, active connection and IPv4 object, and those are read in turn. When a step has no
 * answer, the fields that depend on it keep their defaults, so the caller gets a usable snapshot
 * either way. The small functions beside it turn raw flags, prefixes and strengths into the
 * launcher's values.
 */
#include "host/linux/wifi/NmSnapshot.h"

#include <arpa/inet.h>

#include <algorithm>

#include "host/linux/wifi/NetLinks.h"

namespace linux {

namespace {

constexpr unsigned kDeviceTypeEthernet = 1;
constexpr unsigned kDeviceTypeWifi = 2;
constexpr unsigned kApFlagPrivacy = 0x1;
constexpr unsigned kKeyMgmt8021x = 0x200;
constexpr unsigned kActiveActivated = 2;  // NM_ACTIVE_CONNECTION_STATE_ACTIVATED

std::vector<NmAccessPoint> readAccessPoints(const NmBus& bus, const std::string& device) {
    Variant wireless = bus.properties(device, NmBus::kWirelessIface);
    std::vector<NmAccessPoint> found;
    for (const std::string& path : dictPaths(wireless.get(), "AccessPoints")) {
        Variant ap = bus.properties(path, NmBus::kAccessPointIface);
        // An access point can disappear between the list and this read; it is skipped and the rest
        // are still listed.
        if (!ap) continue;
        NmAccessPoint point;
        point.path = path;
        point.ssidBytes = dictBytes(ap.get(), "Ssid");
        if (point.ssidBytes.empty()) continue;  // hidden networks are not listed
        point.ssid = ssidText(point.ssidBytes);
        point.strength = static_cast<int>(dictUint(ap.get(), "Strength"));
        point.security =
            securityKindOf(dictUint(ap.get(), "Flags"), dictUint(ap.get(), "WpaFlags"), dictUint(ap.get(), "RsnFlags"));
        // Networks are merged by shown name. With strengths 40 and then 70 the second replaces the
        // first in its place in the list; with equal strengths the first stays.
        auto same =
            std::find_if(found.begin(), found.end(), [&](const NmAccessPoint& p) { return p.ssid == point.ssid; });
        if (same == found.end()) {
            found.push_back(point);
        } else if (point.strength > same->strength) {
            *same = point;
        }
    }
    return found;
}

std::string activeSsidOf(const NmBus& bus, const std::string& activePath, const std::vector<NmAccessPoint>& points) {
    // "/" is how D-Bus says "no object", since an object path cannot be empty; both forms mean
    // that nothing is active.
    if (activePath.empty() || activePath == "/") return "";
    Variant active = bus.properties(activePath, NmBus::kActiveIface);
    const std::string apPath = dictString(active.get(), "SpecificObject");
    // The joined access point can be missing from points even while in range, because a stronger
    // one of the same name took its entry. The lookup through the saved settings below covers that
    // case too.
    for (const NmAccessPoint& p : points) {
        if (p.path == apPath) return p.ssid;
    }
    // An access point that left the scan: the connection's own network name.
    const std::string connection = dictString(active.get(), "Connection");
    if (connection.empty() || connection == "/") return "";
    Variant reply = bus.call(connection, NmBus::kConnectionIface, "GetSettings", nullptr, "(a{sa{sv}})");
    if (!reply) return "";
    Variant settings(g_variant_get_child_value(reply.get(), 0));
    Variant wireless = settingsGroup(settings.get(), "802-11-wireless");
    return ssidText(dictBytes(wireless.get(), "ssid"));
}

std::string maskOf(unsigned prefix) {
    if (prefix > 32) prefix = 32;
    // Prefix 24 shifts eight zero bits in, giving 0xFFFFFF00, or 255.255.255.0. Prefix 0 has its
    // own case because shifting a 32-bit value by 32 is undefined; the clamp above keeps the shift
    // count from going negative.
    uint32_t bits = prefix == 0 ? 0 : ~uint32_t(0) << (32 - prefix);
    in_addr address{htonl(bits)};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// The first entry of an aa{sv} member such as AddressData or NameserverData.
Variant firstEntry(GVariant* dict, const char* key) {
    if (!dict) return nullptr;
    Variant list(g_variant_lookup_value(dict, key, G_VARIANT_TYPE("aa{sv}")));
    if (!list || g_variant_n_children(list.get()) == 0) return nullptr;
    return Variant(g_variant_get_child_value(list.get(), 0));
}

}  // namespace

// Covers 40 up to 99: disconnected (30), activated (100), deactivating (110) and failed (120) all
// give false.
bool isActivating(unsigned deviceState) { return deviceState >= NmDevicePrepare && deviceState < NmDeviceActivated; }

// Splits 0..100 into thirds: 33 gives 0, 34 gives 1, 66 still 1 and 67 gives 2.
int NmAccessPoint::level() const {
    if (strength >= 67) return 2;
    if (strength >= 34) return 1;
    return 0;
}

// The order of the tests decides. A network offering both personal and enterprise login, such as
// rsnFlags 0x300, counts as enterprise because that bit is looked at first. The privacy flag means
// WEP only when neither WPA nor RSN flags are set, as WPA networks may set it as well.
int securityKindOf(unsigned flags, unsigned wpaFlags, unsigned rsnFlags) {
    const unsigned wpa = wpaFlags | rsnFlags;
    if (wpa & kKeyMgmt8021x) return SecurityEap;
    if (wpa != 0) return SecurityWpa;
    if (flags & kApFlagPrivacy) return SecurityWep;
    return SecurityOpen;
}

const NmAccessPoint* NmSnapshot::find(const std::string& ssid) const {
    for (const NmAccessPoint& p : accessPoints) {
        if (p.ssid == ssid) return &p;
    }
    return nullptr;
}

const NmSavedConnections::Saved* NmSnapshot::savedFor(const std::string& ssid) const {
    for (const auto& c : saved) {
        if (c.ssid == ssid) return &c;
    }
    return nullptr;
}

int NmSnapshot::networkIdOf(const std::string& ssid) const {
    const NmSavedConnections::Saved* c = savedFor(ssid);
    return c ? c->networkId : -1;
}

NmSnapshot readSnapshot(const NmBus& bus, NmSavedConnections* saved) {
    NmSnapshot s;
    Variant manager = bus.properties(NmBus::kManagerPath, NmBus::kManagerIface);
    if (!manager) {
        // Without the manager only the wired state can be found out; reachable stays false and the
        // other fields keep their defaults.
        s.ethernetUp = NetLinks::anyUpWithRoute();
        return s;
    }
    s.reachable = true;
    // The hardware switch counts as on when the property is missing, the software switch as off.
    s.wifiEnabled =
        dictBool(manager.get(), "WirelessEnabled") && dictBool(manager.get(), "WirelessHardwareEnabled", true);
    std::string activePath;
    for (const std::string& path : dictPaths(manager.get(), "Devices")) {
        Variant device = bus.properties(path, NmBus::kDeviceIface);
        const unsigned type = dictUint(device.get(), "DeviceType");
        const unsigned state = dictUint(device.get(), "State");
        if (type == kDeviceTypeEthernet && state == NmDeviceActivated) s.ethernetUp = true;
        // Stands after the wired check so that the loop still looks at every device for Ethernet
        // once a Wi-Fi device has been taken.
        if (type != kDeviceTypeWifi || !s.wifiDevice.empty()) continue;
        s.wifiDevice = path;
        s.deviceState = state;
        s.ip4Config = dictString(device.get(), "Ip4Config");
        activePath = dictString(device.get(), "ActiveConnection");
    }
    // The connection the box reaches the world through, when it is not Wi-Fi.
    const std::string primary = dictString(manager.get(), "PrimaryConnection");
    if (!s.ethernetUp && !primary.empty() && primary != "/") {
        Variant active = bus.properties(primary, NmBus::kActiveIface);
        const std::string type = dictString(active.get(), "Type");
        // Activated but not Wi-Fi is enough: a primary connection of type "bridge" counts as wired
        // here although no device of the Ethernet type was activated.
        if (active && dictUint(active.get(), "State") == kActiveActivated && !type.empty() &&
            type != "802-11-wireless") {
            s.ethernetUp = true;
        }
    }
    // Comes before the early return, so the saved networks are filled in even with the radio off
    // or no Wi-Fi device.
    if (saved) s.saved = saved->all();
    if (s.wifiDevice.empty() || !s.wifiEnabled) return s;
    s.accessPoints = readAccessPoints(bus, s.wifiDevice);
    s.activeSsid = activeSsidOf(bus, activePath, s.accessPoints);
    // Before the activated state the details stay at zeros, even if the device already names a
    // configuration object.
    if (s.deviceState == NmDeviceActivated) s.ip4 = readIp4Details(bus, s.ip4Config);
    return s;
}

NmIp4Details readIp4Details(const NmBus& bus, const std::string& path) {
    NmIp4Details d;
    if (path.empty() || path == "/") return d;
    Variant config = bus.properties(path, NmBus::kIp4ConfigIface);
    if (!config) return d;
    if (Variant address = firstEntry(config.get(), "AddressData")) {
        d.ip = dictString(address.get(), "address", d.ip);
        d.mask = maskOf(dictUint(address.get(), "prefix"));
    }
    d.gateway = dictString(config.get(), "Gateway", d.gateway);
    if (Variant dns = firstEntry(config.get(), "NameserverData")) {
        d.dns = dictString(dns.get(), "address", d.dns);
    } else if (Variant old{g_variant_lookup_value(config.get(), "Nameservers", G_VARIANT_TYPE("au"))};
               old && g_variant_n_children(old.get()) > 0) {
        // Older NetworkManagers: addresses as numbers in network byte order.
        guint32 raw = 0;
        g_variant_get_child(old.get(), 0, "u", &raw);
        // The number is in network order already, so it goes in without the htonl that maskOf
        // needs; swapping it would print the octets backwards on a little-endian machine.
        in_addr address{raw};
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, text, sizeof text);
        d.dns = text;
    }
    // A Gateway that is present but empty replaces the default above, so the zeros are put back
    // here.
    if (d.gateway.empty()) d.gateway = "0.0.0.0";
    return d;
}

}  // namespace linux

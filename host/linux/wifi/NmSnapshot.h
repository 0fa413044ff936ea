#pragma once
// NmSnapshot: what NetworkManager reports about Wi-Fi at one moment, read in
// one go: the radio switch, the box's Wi-Fi device and its state, the access
// points it sees (one per network name, the strongest), which network the
// device is joined to or joining (and its IPv4 details once joined), the
// saved Wi-Fi connections, and whether a wired link is up. A box has one
// Wi-Fi device; with several, the first is used. Read on the Wi-Fi's worker
// thread (every read is a D-Bus call), handed to the UI thread whole.

#include <string>
#include <vector>

#include "host/linux/wifi/NmBus.h"
#include "host/linux/wifi/NmSavedConnections.h"

namespace linux {

// NetworkManager's device states (NMDeviceState).
enum NmDeviceState : unsigned {
    NmDeviceDisconnected = 30,
    NmDevicePrepare = 40,
    NmDeviceConfig = 50,
    NmDeviceNeedAuth = 60,
    NmDeviceIpConfig = 70,
    NmDeviceIpCheck = 80,
    NmDeviceSecondaries = 90,
    NmDeviceActivated = 100,
    NmDeviceDeactivating = 110,
    NmDeviceFailed = 120,
};

bool isActivating(unsigned deviceState);

// The launcher's security kinds: 0 open, 1 WEP, 2 WPA (personal), 3 EAP (enterprise).
enum WifiSecurity { SecurityOpen = 0, SecurityWep = 1, SecurityWpa = 2, SecurityEap = 3 };

struct NmAccessPoint {
    std::string path;
    std::string ssid;       // the name shown (ssidText)
    std::string ssidBytes;  // the name as the network sends it
    int strength = 0;       // 0..100
    int security = SecurityOpen;
    int level() const;  // 0..2, the launcher's signal levels
};

struct NmIp4Details {
    std::string ip = "0.0.0.0";
    std::string mask = "0.0.0.0";
    std::string gateway = "0.0.0.0";
    std::string dns = "0.0.0.0";
};

struct NmSnapshot {
    bool reachable = false;    // NetworkManager answered
    bool wifiEnabled = false;  // the radio switch, software and hardware
    // Connected other than by Wi-Fi: a wired device activated, or
    // NetworkManager's primary connection one that is not Wi-Fi; without
    // NetworkManager, an interface up with a route (NetLinks).
    bool ethernetUp = false;
    std::string wifiDevice;  // object path, "" when the box has none
    unsigned deviceState = 0;
    std::string activeSsid;  // the network of the device's active connection
    std::string ip4Config;   // the device's IPv4 configuration object, "" or "/" when none
    std::vector<NmAccessPoint> accessPoints;
    NmIp4Details ip4;  // of the joined network; zeros otherwise
    std::vector<NmSavedConnections::Saved> saved;

    const NmAccessPoint* find(const std::string& ssid) const;
    const NmSavedConnections::Saved* savedFor(const std::string& ssid) const;
    int networkIdOf(const std::string& ssid) const;
};

// Everything above; `saved` may be null (no saved list read).
NmSnapshot readSnapshot(const NmBus& bus, NmSavedConnections* saved = nullptr);
NmIp4Details readIp4Details(const NmBus& bus, const std::string& ip4ConfigPath);
// From an access point's Flags, WpaFlags and RsnFlags.
int securityKindOf(unsigned flags, unsigned wpaFlags, unsigned rsnFlags);

}  // namespace linux

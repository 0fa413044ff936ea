#pragma once
// WifiRadio: the box's simulated Wi-Fi. The networks in range are the box
// file's; which are saved, which one is joined and whether the radio is on
// come from the box state and survive a restart.
//
// Joining goes through the states CONNECTING, AUTHENTICATING, then
// OBTAINING_IPADDR and CONNECTED, or FAILED when the passphrase (or, for
// EAP networks, the identity) is wrong; each step takes kStepSeconds of box
// time. While the launcher tracks access points (sendAccessPointChange), every
// change and a scan every kScanSeconds go out as "wifi"/"getAccessPoints"
// messages; the status-bar title goes out as "wifiTitleChanged" when it
// changes, the radio's state as "wifiStatusChanged". Passphrases are
// compared and stored as digests only and never appear in a log line.

#include <string>

#include "host/common/BoxContext.h"

namespace desktop {

class WifiRadio {
public:
    static constexpr double kStepSeconds = 0.5;
    static constexpr double kScanSeconds = 10.0;
    // The radio's state codes, as getWifiStatus answers them.
    enum Status { Disabling = 0, Disabled = 1, Enabling = 2, Enabled = 3 };

    explicit WifiRadio(BoxContext& box);

    int status() const { return box_.state.wifiEnabled ? Enabled : Disabled; }
    void open();
    void close();
    void setTracking(bool on);
    // connectDidozi: open networks, and saved ones with their stored passphrase.
    void connectKnown(const std::string& ssid);
    // connectSecurity: `identity` and `password` may be absent (null).
    void connectWithCredentials(const std::string& ssid, const std::string* identity, const std::string* password);
    void forget(const std::string& ssid);

    // "Status_OFF", "Status_NoConnect", "Status_ETHERNET" or "Status_RSSI_1".."3".
    std::string title() const;
    std::string accessPointsReply() const;  // {"data":{"list":[...]}}
    std::string detailReply(const std::string& ssid) const;
    // The state text of one network: CONNECTED, DISCONNECTED, a join step or FAILED.
    std::string stateOf(const std::string& ssid) const;

private:
    const BoxNetwork* find(const std::string& ssid) const;
    void join(const std::string& ssid, bool credentialsOk, const PasswordDigest* toSave);
    void joinStep(unsigned generation, const std::string& state);
    void finishJoin(unsigned generation, bool ok, PasswordDigest toSave);
    void disconnectActive();
    void remember(const std::string& ssid, const PasswordDigest* passphrase);
    void scanSoon();
    void scheduleScan(unsigned generation);
    void sendScan();
    void sendStatus(int status);
    void titleMayHaveChanged();
    std::string accessPointsList() const;  // the "list" array's text

    BoxContext& box_;
    std::string active_;           // the joined network, "" when none
    std::string joining_;          // the network being joined
    std::string joinState_;        // its current step
    std::string failed_;           // the last network whose join failed
    unsigned joinGeneration_ = 0;  // a new join or a close cancels older steps
    bool tracking_ = false;
    unsigned trackGeneration_ = 0;
    std::string lastTitle_;
};

}  // namespace desktop

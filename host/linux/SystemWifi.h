#pragma once
// SystemWifi: the system host's Wi-Fi, with the operations of the
// launcher's "wifi" requests. Built with the NetworkManager part
// (LUMO_HAVE_NM_WIFI) it drives NetworkManager; without it the box has no
// Wi-Fi to offer: the radio is off, no network is in range, and opening it
// changes nothing.

#include <memory>
#include <string>

#include "host/common/HostMessenger.h"

namespace linux {

class NetworkManagerWifi;

class SystemWifi {
public:
    explicit SystemWifi(desktop::HostMessenger& messenger);
    ~SystemWifi();

    // UI thread, every frame: NetworkManager's signals and the scan timer.
    void pump();
    // Before a headless frame (simulated time): waits, at most `seconds` of
    // wall time and only the first time, until NetworkManager's first state
    // is in and reported, so a scripted run sees it however fast it starts.
    void waitForFirstState(double seconds);

    int status() const;
    void open();
    void close();
    void setTracking(bool on);
    void connectKnown(const std::string& ssid);
    void connectWithCredentials(const std::string& ssid, const std::string* identity, const std::string* password);
    void forget(const std::string& ssid);
    std::string title() const;
    std::string accessPointsReply() const;
    std::string detailReply(const std::string& ssid) const;
    // "available", "noDevice" or "noService" (wifi/getWifiAvailability).
    std::string availability() const;

private:
    desktop::HostMessenger& messenger_;
    std::unique_ptr<NetworkManagerWifi> nm_;
    bool waitedForFirstState_ = false;
};

}  // namespace linux

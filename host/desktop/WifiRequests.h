#pragma once
// The "wifi" module's request rows, shared by every host whose Wi-Fi has the
// simulated radio's operations (desktop::WifiRadio, the system host's
// NetworkManager Wi-Fi): each row reads its arguments and calls one of them.
//
//   addWifiRequests([this](const char* m, const char* f, Handler h) { on(m, f, std::move(h)); }, *wifi_);
//
// `wifi` must outlive the host's request table.

#include <string>

#include "host/desktop/RequestArgs.h"

namespace desktop {

template <typename AddRow, typename Wifi>
void addWifiRequests(AddRow addRow, Wifi& wifi) {
    Wifi* w = &wifi;
    const std::string none;
    addRow("wifi", "openWifi", [w, none](const RequestArgs&) {
        w->open();
        return none;
    });
    addRow("wifi", "closeWifi", [w, none](const RequestArgs&) {
        w->close();
        return none;
    });
    addRow("wifi", "getWifiStatus", [w](const RequestArgs&) { return std::to_string(w->status()); });
    addRow("wifi", "getWifiTitle", [w](const RequestArgs&) { return w->title(); });
    addRow("wifi", "getAccessPoints", [w](const RequestArgs&) { return w->accessPointsReply(); });
    addRow("wifi", "getAccessPointBySSID", [w](const RequestArgs& a) { return w->detailReply(a.string("ssid")); });
    addRow("wifi", "sendAccessPointChange", [w, none](const RequestArgs& a) {
        w->setTracking(a.boolean("sendAccessPointChange"));
        return none;
    });
    addRow("wifi", "connectDidozi", [w, none](const RequestArgs& a) {
        w->connectKnown(a.string("ssid"));
        return none;
    });
    addRow("wifi", "connectSecurity", [w, none](const RequestArgs& a) {
        std::string identity = a.string("identify"), password = a.string("password");
        w->connectWithCredentials(a.string("ssid"), a.hasString("identify") ? &identity : nullptr,
                                  a.hasString("password") ? &password : nullptr);
        return none;
    });
    addRow("wifi", "forget", [w, none](const RequestArgs& a) {
        w->forget(a.string("ssid"));
        return none;
    });
}

}  // namespace desktop

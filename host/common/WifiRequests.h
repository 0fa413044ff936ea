#pragma once
// The "wifi" module's request rows, shared by every host whose Wi-Fi has the
// simulated radio's operations (desktop::WifiRadio, the system host's
// NetworkManager Wi-Fi): each row reads its arguments and calls one of them.
//
//   addWifiRequests(requests_, *wifi_);
//
// `wifi` must outlive the table.

#include <string>

#include "host/common/RequestArgs.h"
#include "host/common/RequestTable.h"

namespace desktop {

template <typename Wifi>
void addWifiRequests(RequestTable& table, Wifi& wifi) {
    Wifi* w = &wifi;
    const std::string none;
    table.on("wifi", "openWifi", [w, none](const RequestArgs&) {
        w->open();
        return none;
    });
    table.on("wifi", "closeWifi", [w, none](const RequestArgs&) {
        w->close();
        return none;
    });
    table.on("wifi", "getWifiStatus", [w](const RequestArgs&) { return std::to_string(w->status()); });
    table.on("wifi", "getWifiTitle", [w](const RequestArgs&) { return w->title(); });
    table.on("wifi", "getAccessPoints", [w](const RequestArgs&) { return w->accessPointsReply(); });
    table.on("wifi", "getAccessPointBySSID", [w](const RequestArgs& a) { return w->detailReply(a.string("ssid")); });
    table.on("wifi", "sendAccessPointChange", [w, none](const RequestArgs& a) {
        w->setTracking(a.boolean("sendAccessPointChange"));
        return none;
    });
    table.on("wifi", "connectDidozi", [w, none](const RequestArgs& a) {
        w->connectKnown(a.string("ssid"));
        return none;
    });
    table.on("wifi", "connectSecurity", [w, none](const RequestArgs& a) {
        std::string identity = a.string("identify"), password = a.string("password");
        w->connectWithCredentials(a.string("ssid"), a.hasString("identify") ? &identity : nullptr,
                                  a.hasString("password") ? &password : nullptr);
        return none;
    });
    table.on("wifi", "forget", [w, none](const RequestArgs& a) {
        w->forget(a.string("ssid"));
        return none;
    });
}

}  // namespace desktop

#pragma once
// WifiReplies: the "wifi" module's texts, written the same by every host
// whatever its radio (the simulated box's WifiRadio, the system host's
// NetworkManager Wi-Fi). Each host fills the plain records below from its
// own state; this writes them as the launcher's Wi-Fi screens read them:
//   the scan list   {"data":{"list":[{"ssid","level","state","lock","networkId"}...]}}
//   a detail        {"data":{"sub_title","sub_security","sub_wifiStatus",
//                    "sub_detailState","sub_ip","sub_mask","sub_dnsServer","sub_gateway"}}
//                   or {"data":{}} for a network the radio does not see
//   the messages    getAccessPoints (the list), wifiStatusChanged, wifiTitleChanged

#include <string>
#include <vector>

namespace desktop {

// One network of the scan list.
struct WifiListEntry {
    std::string ssid;
    int level = 0;       // the launcher's signal level
    std::string state;   // CONNECTED, DISCONNECTED, FAILED or a joining state
    bool lock = false;   // needs credentials
    int networkId = -1;  // the saved network's id, -1 when not saved
    int strength = 0;    // the host's finer signal measure; orders the list only
};

// What the detail screen shows of one network.
struct WifiDetail {
    std::string title;
    int security = 0;
    std::string wifiStatus, detailState;
    std::string ip, mask, dns, gateway;
};

class WifiReplies {
public:
    // The joined network first, then by strength, as a box's scan shows
    // them; networks of equal strength keep the host's order.
    static void order(std::vector<WifiListEntry>& entries, const std::string& activeSsid);
    // The "list" array's text, entries in the order given.
    static std::string list(const std::vector<WifiListEntry>& entries);
    // {"data":{"list":LIST}}, LIST being list()'s text.
    static std::string accessPointsReply(const std::string& list);
    // The getAccessPoints message carrying LIST.
    static std::string accessPointsMessage(const std::string& list);
    // {"data":{...}}, or {"data":{}} when `detail` is null.
    static std::string detailReply(const WifiDetail* detail);
    static std::string statusMessage(int code);
    static std::string titleMessage(const std::string& title);
};

}  // namespace desktop

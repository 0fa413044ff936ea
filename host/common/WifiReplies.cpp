/*
 * Turns a host's Wi-Fi records into the JSON text of replies and messages. order and list prepare
 * the scan, and accessPointsReply and accessPointsMessage only wrap the text list has produced, so
 * one rendering can serve both. The other writers put their members straight into the envelope
 * BoxJson builds. Nothing is kept between calls.
 */
#include "host/common/WifiReplies.h"

#include <algorithm>

#include "host/common/BoxJson.h"

namespace desktop {

namespace {

// RawValue copies the text in without parsing it, so it has to be one complete JSON array, as
// WifiReplies::list returns; anything else would spoil the document around it.
void writeRawList(BoxJson::Writer& w, const std::string& list) {
    w.Key("list");
    w.RawValue(list.c_str(), list.size(), rapidjson::kArrayType);
}

}  // namespace

void WifiReplies::order(std::vector<WifiListEntry>& entries, const std::string& activeSsid) {
    // Being active outranks strength: with B active, A at 80, B at 30 and C at 80 come out as B,
    // A, C, and the stable sort is what keeps A before C. Several entries with the active ssid all
    // lead, strongest first.
    std::stable_sort(entries.begin(), entries.end(), [&](const WifiListEntry& a, const WifiListEntry& b) {
        bool aFirst = a.ssid == activeSsid, bFirst = b.ssid == activeSsid;
        if (aFirst != bFirst) return aFirst;
        return a.strength > b.strength;
    });
}

std::string WifiReplies::list(const std::vector<WifiListEntry>& entries) {
    rapidjson::StringBuffer buffer;
    BoxJson::Writer w(buffer);
    w.StartArray();
    for (const WifiListEntry& e : entries) {
        w.StartObject();
        BoxJson::string(w, "ssid", e.ssid);
        BoxJson::number(w, "level", e.level);
        BoxJson::string(w, "state", e.state);
        BoxJson::boolean(w, "lock", e.lock);
        BoxJson::number(w, "networkId", e.networkId);
        w.EndObject();
    }
    w.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string WifiReplies::accessPointsReply(const std::string& list) {
    return BoxJson::dataReply([&](BoxJson::Writer& w) { writeRawList(w, list); });
}

std::string WifiReplies::accessPointsMessage(const std::string& list) {
    return BoxJson::message("wifi", "getAccessPoints", [&](BoxJson::Writer& w) { writeRawList(w, list); });
}

std::string WifiReplies::detailReply(const WifiDetail* detail) {
    if (!detail) return BoxJson::dataReply(nullptr);
    const WifiDetail& d = *detail;
    return BoxJson::dataReply([&](BoxJson::Writer& w) {
        BoxJson::string(w, "sub_title", d.title);
        BoxJson::number(w, "sub_security", d.security);
        BoxJson::string(w, "sub_wifiStatus", d.wifiStatus);
        BoxJson::string(w, "sub_detailState", d.detailState);
        BoxJson::string(w, "sub_ip", d.ip);
        BoxJson::string(w, "sub_mask", d.mask);
        BoxJson::string(w, "sub_dnsServer", d.dns);
        BoxJson::string(w, "sub_gateway", d.gateway);
    });
}

std::string WifiReplies::statusMessage(int code) {
    return BoxJson::message("wifi", "wifiStatusChanged",
                            [code](BoxJson::Writer& w) { BoxJson::number(w, "status", code); });
}

std::string WifiReplies::titleMessage(const std::string& title) {
    return BoxJson::message("wifi", "wifiTitleChanged",
                            [&](BoxJson::Writer& w) { BoxJson::string(w, "status", title); });
}

}  // namespace desktop

/*
 * Puts a real Wi-Fi object between a mock NetworkManager and the launcher's own code, so both ends
 * can be checked in one test. Requests come in through the host channel, which SetUp points at
 * route(), and are turned into calls on the object that start() creates. What the object sends
 * back lands in `messages`, which the query helpers parse again on every call. Until start() has
 * run, route() answers every request with an empty string, and the pump helpers need the object to
 * exist.
 */
#include "tests/host_linux_wifi/WifiHarness.h"

#include <chrono>
#include <ostream>
#include <thread>

#include <rapidjson/document.h>
#include "Classes/Data/HostChannel.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"

// GoogleTest finds this by argument lookup when a comparison fails. A row with ssid "a", level 2,
// state "s" and only the lock set prints as {a level 2 s lock}.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.ssid << " level " << r.level << " " << r.state << (r.lock ? " lock" : "")
        << (r.saved ? " saved" : "") << "}";
}

namespace {

// `object` must be a JSON object. A member that is absent or not a string reads as "", so callers
// can't tell those cases from an empty string.
std::string member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

std::vector<Row> toRows(WifiInfoVec* list) {
    std::vector<Row> rows;
    if (!list) return rows;
    for (WifiInfo* info : list->items) {
        rows.push_back(
            {info->getSsid(), info->getLevel(), info->getState(), info->getLock(), info->getNetworkId() != -1});
    }
    // The rows hold their own copies by now, so the list can go back to its deleter. Callers must
    // not use `list` afterwards.
    PlatformInterface::getInstance()->deleWifiInfoVec(list);
    return rows;
}

}  // namespace

void WifiHarness::SetUp() {
    ASSERT_TRUE(nm.ok()) << nm.error();
    device = nm.addWifiDevice("wlan0");
    ASSERT_TRUE(nm.ok()) << nm.error();
    host.setHandler([this](const std::string& request) { return route(request); });
}

void WifiHarness::TearDown() {
    // The Wi-Fi goes first because its callback writes to this fixture and can call into the
    // launcher, whose singletons are destroyed below.
    wifi.reset();
    engine::AutoreleasePool::current().drain();
    engine::Director::destroyInstance();
    PlatformInterface::destroyInstance();
}

void WifiHarness::start(unsigned scanSeconds) {
    wifi = std::make_unique<linux::NetworkManagerWifi>(
        nm.address(),
        [this](std::string json) {
            // Recorded before dispatch, so a listener that runs during the dispatch already finds
            // the message here.
            messages.push_back(json);
            if (deliverToLauncher) lumoHostMessage(json);
        },
        scanSeconds);
    ASSERT_TRUE(pumpUntil([this] { return wifi->ready(); })) << "no first snapshot";
    wifi->settle();
}

std::string WifiHarness::route(const std::string& request) {
    // The launcher's steps take effect on the Wi-Fi's worker: each request
    // returns once they have, so the checks after it see their outcome.
    struct Settle {
        WifiHarness* h;
        ~Settle() {
            // Runs after the return value has been built, so a status or list reply shows the
            // state from before this wait.
            if (h->wifi && h->settleAfterRequests) h->wifi->settle();
        }
    } settle{this};
    rapidjson::Document d;
    d.Parse(request.c_str());
    if (!wifi || !d.IsObject() || member(d, "module") != "wifi") return "";
    const std::string method = member(d, "method");
    static const rapidjson::Value noData(rapidjson::kObjectType);
    auto dataIt = d.FindMember("data");
    // Missing or non-object data falls back to the empty object, which makes `ssid` "" instead of
    // failing the lookup.
    const rapidjson::Value& data = dataIt != d.MemberEnd() && dataIt->value.IsObject() ? dataIt->value : noData;
    const std::string ssid = member(data, "ssid");
    if (method == "getWifiStatus") return std::to_string(wifi->status());
    if (method == "getWifiTitle") return wifi->title();
    if (method == "getAccessPoints") return wifi->accessPointsReply();
    if (method == "getAccessPointBySSID") return wifi->detailReply(ssid);
    if (method == "openWifi") wifi->open();
    if (method == "closeWifi") wifi->close();
    if (method == "connectDidozi") wifi->connectKnown(ssid);
    if (method == "forget") wifi->forget(ssid);
    if (method == "sendAccessPointChange") {
        auto on = data.FindMember("sendAccessPointChange");
        wifi->setTracking(on != data.MemberEnd() && on->value.IsTrue());
    }
    if (method == "connectSecurity") {
        const std::string identity = member(data, "identify"), password = member(data, "password");
        // A null pointer means the request had no such member, while a present but empty password
        // still arrives as a pointer to "".
        wifi->connectWithCredentials(ssid, data.HasMember("identify") ? &identity : nullptr,
                                     data.HasMember("password") ? &password : nullptr);
    }
    return "";
}

bool WifiHarness::pumpUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        wifi->pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void WifiHarness::pumpAWhile() {
    // Thirty rounds of at least 10 ms each, so about 300 ms or more.
    for (int i = 0; i < 30; ++i) {
        wifi->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<Row> WifiHarness::rows() { return toRows(launcher()->getAccessPoints()); }

std::vector<Row> WifiHarness::rowsOf(const std::string& listMessage) {
    rapidjson::Document d;
    d.Parse(listMessage.c_str());
    // Text that doesn't parse to an object with "data" gives no rows, the same result as an empty
    // list.
    if (!d.IsObject() || !d.HasMember("data")) return {};
    return toRows(PlatformInterface::getInstance()->anlyAccessPoints(d["data"]));
}

std::vector<std::string> WifiHarness::sent(const std::string& action) const {
    std::vector<std::string> found;
    for (const std::string& m : messages) {
        rapidjson::Document d;
        d.Parse(m.c_str());
        if (d.IsObject() && member(d, "module") == "wifi" && member(d, "action") == action) found.push_back(m);
    }
    return found;
}

std::vector<std::string> WifiHarness::statuses(const std::string& action) const {
    std::vector<std::string> found;
    for (const std::string& m : sent(action)) {
        rapidjson::Document d;
        d.Parse(m.c_str());
        const rapidjson::Value& status = d["data"]["status"];
        // Numbers become text, so 3 and "3" both come back as "3".
        found.push_back(status.IsString() ? status.GetString() : std::to_string(status.GetInt()));
    }
    return found;
}

std::string WifiHarness::lastListedState(const std::string& ssid) const {
    std::vector<std::string> lists = sent("getAccessPoints");
    if (lists.empty()) return "";
    // Only the newest list counts, and the first row wins if an ssid appears twice.
    for (const Row& r : rowsOf(lists.back())) {
        if (r.ssid == ssid) return r.state;
    }
    return "";
}

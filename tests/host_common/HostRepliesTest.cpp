// The texts both hosts write through one writer: the Wi-Fi scan list and its
// order, a network's detail, and the update check's answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "host/common/DownloadRequests.h"
#include "host/common/WifiReplies.h"

using desktop::WifiDetail;
using desktop::WifiListEntry;
using desktop::WifiReplies;

namespace {

// Sets just the name and the strength, which are enough to test the order; the other fields keep
// their defaults.
WifiListEntry entry(const std::string& ssid, int strength) {
    WifiListEntry e;
    e.ssid = ssid;
    e.strength = strength;
    return e;
}

// Reduces entries to their names, so a whole order is compared in one check and a failure prints
// readably.
std::vector<std::string> ssids(const std::vector<WifiListEntry>& entries) {
    std::vector<std::string> out;
    for (const WifiListEntry& e : entries) out.push_back(e.ssid);
    return out;
}

}  // namespace

TEST(WifiRepliesTest, TheJoinedNetworkComesFirstThenTheStrongestWithTiesInTheHostsOrder) {
    struct Case {
        const char* name;
        std::vector<WifiListEntry> entries;
        std::string active;
        std::vector<std::string> expected;
    };
    // In the second case the joined network goes first with 5 against 90. With "gone" active no
    // entry matches, so strength alone decides and b (2) precedes a (1). The ties come in as b, a,
    // c, which is not alphabetical, so a sort by name or an unstable one can show itself.
    const std::vector<Case> cases = {
        {"by strength",
         {entry("weak", 10), entry("strong", 90), entry("middle", 50)},
         "",
         {"strong", "middle", "weak"}},
        {"joined first even when weakest", {entry("strong", 90), entry("joined", 5)}, "joined", {"joined", "strong"}},
        {"ties keep their order", {entry("b", 40), entry("a", 40), entry("c", 40)}, "", {"b", "a", "c"}},
        {"joined network not in the scan", {entry("a", 1), entry("b", 2)}, "gone", {"b", "a"}},
        {"empty scan", {}, "x", {}},
    };
    // Each case is copied because order rearranges the entries in place and the table is const.
    for (Case c : cases) {
        WifiReplies::order(c.entries, c.active);
        EXPECT_EQ(ssids(c.entries), c.expected) << c.name;
    }
}

TEST(WifiRepliesTest, TheListAndDetailCarryEveryMemberTheScreensRead) {
    // The name holds UTF-8 bytes and double quotes: the quotes must be escaped in the JSON and the
    // bytes must come back unchanged.
    WifiListEntry e{"Caf\xC3\xA9 \"5G\"", 2, "CONNECTED", true, 7, 80};
    const std::string list = WifiReplies::list({e});
    rapidjson::Document reply;
    reply.Parse(WifiReplies::accessPointsReply(list).c_str());
    ASSERT_FALSE(reply.HasParseError());
    const rapidjson::Value& ap = reply["data"]["list"][0];
    EXPECT_STREQ(ap["ssid"].GetString(), "Caf\xC3\xA9 \"5G\"");
    EXPECT_EQ(ap["level"].GetInt(), 2);
    EXPECT_STREQ(ap["state"].GetString(), "CONNECTED");
    EXPECT_TRUE(ap["lock"].GetBool());
    EXPECT_EQ(ap["networkId"].GetInt(), 7);
    EXPECT_FALSE(ap.HasMember("strength"));  // orders the list, never sent

    rapidjson::Document message;
    message.Parse(WifiReplies::accessPointsMessage(list).c_str());
    EXPECT_STREQ(message["module"].GetString(), "wifi");
    EXPECT_STREQ(message["action"].GetString(), "getAccessPoints");
    // The same list text is wrapped once as a reply and once as a pushed message; rapidjson
    // compares the arrays member by member, so both wrappings must carry equal content.
    EXPECT_EQ(message["data"]["list"], reply["data"]["list"]);

    // A null detail gives an empty data object, not a missing one.
    EXPECT_EQ(WifiReplies::detailReply(nullptr), R"({"data":{}})");
    // The fields are filled by position, with the DNS server before the gateway; the four
    // addresses all differ, so a swap would show in the exact text below.
    WifiDetail d{"Home", 2, "Status_RSSI_3", "CONNECTED", "10.0.0.2", "255.255.255.0", "10.0.0.1", "10.0.0.254"};
    EXPECT_EQ(WifiReplies::detailReply(&d),
              R"({"data":{"sub_title":"Home","sub_security":2,"sub_wifiStatus":"Status_RSSI_3",)"
              R"("sub_detailState":"CONNECTED","sub_ip":"10.0.0.2","sub_mask":"255.255.255.0",)"
              R"("sub_dnsServer":"10.0.0.1","sub_gateway":"10.0.0.254"}})");
}

TEST(UpdateCheckMessageTest, UpToDateCarriesOnlyTheStatusAnOfferCarriesAllItsMembers) {
    // Comparing the full text also proves that no further member is written when there is no
    // offer.
    EXPECT_EQ(desktop::updateCheckMessage("boot", nullptr),
              R"({"module":"update","action":"checkUpdate","data":{"tag":"boot","status":1}})");

    desktop::BoxUpdateOffer offer;
    offer.status = 2;
    offer.fileSize = 1024;
    offer.versionCode = 42;
    offer.versionName = "4.2";
    offer.updateUrl = "http://127.0.0.1/u.apk";
    offer.updateInfo = "one\r\ntwo";
    rapidjson::Document d;
    d.Parse(desktop::updateCheckMessage("menu", &offer).c_str());
    ASSERT_FALSE(d.HasParseError());
    const rapidjson::Value& data = d["data"];
    EXPECT_STREQ(data["tag"].GetString(), "menu");
    EXPECT_EQ(data["status"].GetInt(), 2);
    EXPECT_EQ(data["fileSize"].GetInt(), 1024);
    EXPECT_EQ(data["versionCode"].GetInt(), 42);
    EXPECT_STREQ(data["versionName"].GetString(), "4.2");
    EXPECT_STREQ(data["updateUrl"].GetString(), "http://127.0.0.1/u.apk");
    EXPECT_STREQ(data["updateInfo"].GetString(), "one\r\ntwo");
    // These three were not set on the offer, so the check asks for their presence and not for a
    // value.
    for (const char* member : {"updateTime", "md5", "reportUrl"}) EXPECT_TRUE(data.HasMember(member)) << member;
}

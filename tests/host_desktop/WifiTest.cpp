// Wi-Fi: joining through the state sequence with right and wrong
// passphrases, saved networks, forgetting, the radio switch and the title.

#include "tests/host_desktop/BoxFixture.h"

class WifiTest : public BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        openBox(kNetworks);
        request(R"({"module":"wifi","method":"sendAccessPointChange","data":{"sendAccessPointChange":true}})");
        settle();
        sent_.clear();
    }

    // Each scan message's state of `ssid`, in order, with repeats dropped.
    std::vector<std::string> statesOf(const std::string& ssid) const {
        std::vector<std::string> states;
        for (auto& m : messages("wifi", "getAccessPoints")) {
            for (auto& ap : (*m)["data"]["list"].GetArray()) {
                if (ssid != ap["ssid"].GetString()) continue;
                std::string s = ap["state"].GetString();
                if (states.empty() || states.back() != s) states.push_back(s);
            }
        }
        return states;
    }
    rapidjson::Document accessPoints() {
        rapidjson::Document d;
        d.Parse(request(R"({"module":"wifi","method":"getAccessPoints"})").c_str());
        return d;
    }
    const rapidjson::Value* find(const rapidjson::Document& d, const std::string& ssid) {
        for (auto& ap : d["data"]["list"].GetArray()) {
            if (ssid == ap["ssid"].GetString()) return &ap;
        }
        return nullptr;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (auto& m : messages("wifi", "wifiTitleChanged")) out.push_back((*m)["data"]["status"].GetString());
        return out;
    }

    static constexpr const char* kNetworks = R"({"wifi": {"networks": [
        {"ssid": "Attic", "level": 0, "security": 2, "password": "hunter22"},
        {"ssid": "Cafe", "level": 1, "security": 0},
        {"ssid": "Home", "level": 2, "security": 2, "password": "pa55word", "connected": true,
         "ip": "192.168.7.20", "mask": "255.255.255.0", "gateway": "192.168.7.1", "dns": "192.168.7.2"},
        {"ssid": "Office", "level": 1, "security": 3, "password": "corp", "identity": "alice"}
    ]}})";
    static constexpr double kJoin = 4 * desktop::WifiRadio::kStepSeconds;
};

TEST_F(WifiTest, ScanListsEveryNetworkJoinedFirst) {
    auto d = accessPoints();
    const auto& list = d["data"]["list"];
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_STREQ(list[0]["ssid"].GetString(), "Home");
    EXPECT_STREQ(list[0]["state"].GetString(), "CONNECTED");
    EXPECT_TRUE(list[0]["lock"].GetBool());
    EXPECT_GE(list[0]["networkId"].GetInt(), 0);
    const auto* cafe = find(d, "Cafe");
    ASSERT_TRUE(cafe);
    EXPECT_FALSE((*cafe)["lock"].GetBool());
    EXPECT_EQ((*cafe)["networkId"].GetInt(), -1);
    EXPECT_STREQ((*cafe)["state"].GetString(), "DISCONNECTED");
    EXPECT_EQ(request(R"({"module":"wifi","method":"getWifiTitle"})"), "Status_RSSI_3");
}

TEST_F(WifiTest, RightPasswordJoinsThroughEveryStateAndSavesTheNetwork) {
    request(R"({"module":"wifi","method":"connectSecurity","data":{"ssid":"Attic","password":"hunter22"}})");
    advance(kJoin);
    EXPECT_EQ(statesOf("Attic"),
              (std::vector<std::string>{"CONNECTING", "AUTHENTICATING", "OBTAINING_IPADDR", "CONNECTED"}));
    EXPECT_EQ(statesOf("Home").front(), "DISCONNECTED") << "joining one network leaves the other";
    EXPECT_EQ(titles(), (std::vector<std::string>{"Status_NoConnect", "Status_RSSI_1"}));
    auto d = accessPoints();
    EXPECT_GE((*find(d, "Attic"))["networkId"].GetInt(), 0);

    // Saved now: connectDidozi joins it again with the stored passphrase.
    request(R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Home"}})");
    advance(kJoin);
    request(R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Attic"}})");
    advance(kJoin);
    EXPECT_EQ(statesOf("Attic").back(), "CONNECTED");
}

TEST_F(WifiTest, WrongCredentialsFailAfterAuthenticating) {
    struct Case {
        const char* name;
        const char* request;
        const char* ssid;
    };
    const Case cases[] = {
        {"wrong password", R"({"ssid":"Attic","password":"hunter2"})", "Attic"},
        {"no password", R"({"ssid":"Attic"})", "Attic"},
        {"wrong identity", R"({"ssid":"Office","identify":"bob","password":"corp"})", "Office"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent_.clear();
        request(std::string(R"({"module":"wifi","method":"connectSecurity","data":)") + c.request + "}");
        advance(kJoin);
        EXPECT_EQ(statesOf(c.ssid), (std::vector<std::string>{"CONNECTING", "AUTHENTICATING", "FAILED"}));
        auto d = accessPoints();
        EXPECT_EQ((*find(d, c.ssid))["networkId"].GetInt(), -1) << "a failed join saves nothing";
    }
    EXPECT_EQ(request(R"({"module":"wifi","method":"getWifiTitle"})"), "Status_NoConnect");
}

TEST_F(WifiTest, EapNeedsItsIdentityAndOpenNetworksNeedNothing) {
    request(
        R"({"module":"wifi","method":"connectSecurity","data":{"ssid":"Office","identify":"alice","password":"corp"}})");
    advance(kJoin);
    EXPECT_EQ(statesOf("Office").back(), "CONNECTED");
    request(R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Cafe"}})");
    advance(kJoin);
    EXPECT_EQ(statesOf("Cafe").back(), "CONNECTED");
    EXPECT_EQ(request(R"({"module":"wifi","method":"getWifiTitle"})"), "Status_RSSI_2");
}

TEST_F(WifiTest, ConnectDidoziOnALockedUnsavedNetworkFails) {
    request(R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Attic"}})");
    advance(kJoin);
    EXPECT_EQ(statesOf("Attic").back(), "FAILED");
}

TEST_F(WifiTest, DetailOfTheJoinedNetworkAndOfAnother) {
    rapidjson::Document home;
    home.Parse(request(R"({"module":"wifi","method":"getAccessPointBySSID","data":{"ssid":"Home"}})").c_str());
    const auto& h = home["data"];
    EXPECT_STREQ(h["sub_title"].GetString(), "Home");
    EXPECT_EQ(h["sub_security"].GetInt(), 2);
    EXPECT_STREQ(h["sub_wifiStatus"].GetString(), "Status_RSSI_3");
    EXPECT_STREQ(h["sub_detailState"].GetString(), "CONNECTED");
    EXPECT_STREQ(h["sub_ip"].GetString(), "192.168.7.20");
    EXPECT_STREQ(h["sub_mask"].GetString(), "255.255.255.0");
    EXPECT_STREQ(h["sub_gateway"].GetString(), "192.168.7.1");
    EXPECT_STREQ(h["sub_dnsServer"].GetString(), "192.168.7.2");

    rapidjson::Document cafe;
    cafe.Parse(request(R"({"module":"wifi","method":"getAccessPointBySSID","data":{"ssid":"Cafe"}})").c_str());
    EXPECT_STREQ(cafe["data"]["sub_detailState"].GetString(), "DISCONNECTED");
    EXPECT_STREQ(cafe["data"]["sub_ip"].GetString(), "0.0.0.0");
    EXPECT_EQ(request(R"({"module":"wifi","method":"getAccessPointBySSID","data":{"ssid":"Nowhere"}})"),
              R"({"data":{}})");
}

TEST_F(WifiTest, ForgetDropsTheJoinedNetworkAndItsPassphrase) {
    request(R"({"module":"wifi","method":"forget","data":{"ssid":"Home"}})");
    settle();
    auto d = accessPoints();
    EXPECT_EQ((*find(d, "Home"))["networkId"].GetInt(), -1);
    EXPECT_STREQ((*find(d, "Home"))["state"].GetString(), "DISCONNECTED");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Status_NoConnect"}));
    request(R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Home"}})");
    advance(kJoin);
    EXPECT_EQ(statesOf("Home").back(), "FAILED") << "a forgotten network needs its passphrase again";
    reopen();
    auto again = accessPoints();
    EXPECT_EQ((*find(again, "Home"))["networkId"].GetInt(), -1) << "forgetting is remembered";
}

TEST_F(WifiTest, SwitchingOffAndOnRejoinsTheLastNetwork) {
    request(R"({"module":"wifi","method":"closeWifi"})");
    settle();
    EXPECT_EQ(request(R"({"module":"wifi","method":"getWifiStatus"})"), "1");
    EXPECT_EQ(accessPoints()["data"]["list"].Size(), 0u);
    EXPECT_EQ(titles().back(), "Status_OFF");
    reopen();
    EXPECT_EQ(request(R"({"module":"wifi","method":"getWifiStatus"})"), "1") << "off survives a restart";

    sent_.clear();
    request(R"({"module":"wifi","method":"sendAccessPointChange","data":{"sendAccessPointChange":true}})");
    request(R"({"module":"wifi","method":"openWifi"})");
    advance(desktop::WifiRadio::kStepSeconds + kJoin);
    std::vector<int> statuses;
    for (auto& m : messages("wifi", "wifiStatusChanged")) statuses.push_back((*m)["data"]["status"].GetInt());
    EXPECT_EQ(statuses, (std::vector<int>{2, 3}));
    EXPECT_EQ(statesOf("Home").back(), "CONNECTED");
    EXPECT_EQ(titles().back(), "Status_RSSI_3");
}

TEST_F(WifiTest, ScansRepeatOnlyWhileTracked) {
    advance(desktop::WifiRadio::kScanSeconds + 0.05);
    EXPECT_EQ(messages("wifi", "getAccessPoints").size(), 1u);
    request(R"({"module":"wifi","method":"sendAccessPointChange","data":{"sendAccessPointChange":false}})");
    advance(3 * desktop::WifiRadio::kScanSeconds);
    request(R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Cafe"}})");
    advance(kJoin);
    EXPECT_EQ(messages("wifi", "getAccessPoints").size(), 1u);
}

TEST_F(WifiTest, SavedNetworksSurviveAReopenWithoutTheirPassphraseText) {
    request(R"({"module":"wifi","method":"connectSecurity","data":{"ssid":"Attic","password":"hunter22"}})");
    advance(kJoin);
    std::string stateText = readFile(box_->stateFilePath());
    EXPECT_EQ(stateText.find("hunter22"), std::string::npos);
    EXPECT_EQ(stateText.find("pa55word"), std::string::npos);
    reopen();
    auto d = accessPoints();
    EXPECT_STREQ((*find(d, "Attic"))["state"].GetString(), "CONNECTED") << "the last joined network";
    EXPECT_GE((*find(d, "Home"))["networkId"].GetInt(), 0);
    EXPECT_NE((*find(d, "Home"))["networkId"].GetInt(), (*find(d, "Attic"))["networkId"].GetInt());
}

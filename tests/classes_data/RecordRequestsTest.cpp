/*
 * Checks how host replies become records, and what the platform does with the lists it gets back.
 * A test scripts a JSON reply on a FakeHostChannel, calls the platform method that sends the
 * matching request, and examines the result: a null pointer, an empty list or filled records.
 * Returned lists and records belong to the caller, so each test hands them back through the
 * dele... methods or deletes them. The rest covers the exchange sort, the image cache lookup in
 * the scratch directory and the integer parser.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include "Classes/Data/ExchangeOrder.h"
#include "Classes/Data/HostJson.h"
#include "tests/classes_data/BridgeTest.h"
#include "tests/support/FakeHostChannel.h"

namespace {

using RecordRequestsTest = BridgeTest;

// Dereferences every slot, so it suits only lists without nulls; the null-slot test builds its own
// order string for that reason.
std::vector<std::string> labels(AppInfoDataVec* list) {
    std::vector<std::string> out;
    for (AppInfoData* app : list->items) {
        out.push_back(app->getLabel());
    }
    return out;
}

// Builds a list on the heap whose label identifies a record and whose type is the sort key. The
// caller must release it with deleAppInfoDataVec, which frees the records too.
AppInfoDataVec* appsWithTypes(const std::vector<std::pair<const char*, int>>& apps) {
    auto* list = new AppInfoDataVec();
    for (const auto& [label, type] : apps) {
        auto* app = new AppInfoData();
        app->setLabel(label);
        app->setType(type);
        list->items.push_back(app);
    }
    return list;
}

}  // namespace

// Null is kept for replies that don't parse or whose root is not an object. Once the root is an
// object, a missing "data", a missing "list" or a "list" of the wrong type all give an empty list,
// so callers must tell the two results apart.
TEST_F(RecordRequestsTest, AppListRepliesGiveAListOrNull) {
    const struct {
        const char* reply;
        int count;  // -1: null
    } cases[] = {
        {R"({"data":{"list":[{"label":"A"},{"label":"B"}]}})", 2},
        {R"({"data":{}})", 0},
        {R"({"data":{"list":"nope"}})", 0},
        {R"({"data":{"list":[1,{"label":"A"},null]}})", 1},  // non-objects are skipped
        {R"({})", 0},
        {R"([1,2])", -1},
        {R"("text")", -1},
        {"not json", -1},
        {"", -1},
        {R"({"data":{"list":[]}} trailing)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // A channel made per case keeps one case's scripted reply from answering the next.
        FakeHostChannel host;
        host.reply("app", "getAppList", c.reply);
        AppInfoDataVec* list = platform()->getApplist();
        if (c.count < 0) {
            EXPECT_EQ(list, nullptr);
        } else {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(static_cast<int>(list->items.size()), c.count);
        }
        // Reached by the null cases as well, since the release method accepts a null list.
        platform()->deleAppInfoDataVec(list);
    }
}

TEST_F(RecordRequestsTest, AppMembersFillFieldsOnlyWithTheirType) {
    FakeHostChannel host;
    // Four records: every member right, wrong types, numbers out of range, and repeated names. A
    // member that doesn't fit its field leaves the default in place and doesn't spoil the rest of
    // the record.
    host.reply("app", "getAppList", R"({"data":{"list":[
        {"verName":"1.2","iconPath":"/i.png","verCode":12,"pkgName":"com.a",
         "className":"com.a.M","label":"电视 📺","type":3},
        {"verName":5,"verCode":"12","label":null,"type":2.9,"pkgName":["x"]},
        {"verCode":1e12,"type":-1e12},
        {"label":"first","label":"second","pkgName":1,"pkgName":"p","type":4,"type":"5"}
    ]}})");
    AppInfoDataVec* list = platform()->getApplist();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 4u);
    AppInfoData* full = list->items[0];
    EXPECT_EQ(full->getVerName(), "1.2");
    EXPECT_EQ(full->getIconPath(), "/i.png");
    EXPECT_EQ(full->getVerCode(), 12);
    EXPECT_EQ(full->getPackageName(), "com.a");
    EXPECT_EQ(full->getClassName(), "com.a.M");
    EXPECT_EQ(full->getLabel(), "电视 📺");
    EXPECT_EQ(full->getType(), 3);

    // The string "12" is not converted for verCode, which stays 0, and the array given as pkgName
    // leaves an empty name.
    AppInfoData* wrong = list->items[1];
    EXPECT_EQ(wrong->getVerName(), "");
    EXPECT_EQ(wrong->getVerCode(), 0);
    EXPECT_EQ(wrong->getLabel(), "");
    EXPECT_EQ(wrong->getPackageName(), "");
    EXPECT_EQ(wrong->getType(), 2);  // numbers are truncated

    AppInfoData* huge = list->items[2];
    // 1e12 lies far beyond 2147483647, so it is limited to the end of the int range, and -1e12
    // likewise to the lower end.
    EXPECT_EQ(huge->getVerCode(), INT32_MAX);  // clamped, never undefined
    EXPECT_EQ(huge->getType(), INT32_MIN);

    // A repeated name: only its first member counts, of the wrong type or not.
    AppInfoData* repeated = list->items[3];
    EXPECT_EQ(repeated->getLabel(), "first");
    // The first pkgName is the number 1, which doesn't fit a string field; the later "p" must not
    // fill the gap.
    EXPECT_EQ(repeated->getPackageName(), "");
    EXPECT_EQ(repeated->getType(), 4);
    platform()->deleAppInfoDataVec(list);
}

// Stricter than the application list: here "data" must itself be an object. A reply with "list" at
// the root gives null, whereas getApplist answers {} with an empty list.
TEST_F(RecordRequestsTest, AccessPointsNeedADataObject) {
    const struct {
        const char* reply;
        int count;  // -1: null
    } cases[] = {
        {R"({"data":{"list":[{"ssid":"A"},{"ssid":"B"}]}})", 2},
        {R"({"data":{}})", 0},
        {R"({"data":[]})", -1},
        {R"({"list":[{"ssid":"A"}]})", -1},
        {"", -1},
        {"{", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        FakeHostChannel host;
        host.reply("wifi", "getAccessPoints", c.reply);
        WifiInfoVec* list = platform()->getAccessPoints();
        if (c.count < 0) {
            EXPECT_EQ(list, nullptr);
        } else {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(static_cast<int>(list->items.size()), c.count);
        }
        platform()->deleWifiInfoVec(list);
    }
}

TEST_F(RecordRequestsTest, AccessPointMembers) {
    FakeHostChannel host;
    host.reply("wifi", "getAccessPoints", R"({"data":{"list":[
        {"ssid":"Home","level":3,"state":"已连接","lock":true,"networkId":5},
        {"ssid":"Cafe","lock":"true","level":"3"},
        {"lock":1}
    ]}})");
    WifiInfoVec* list = platform()->getAccessPoints();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[0]->getSsid(), "Home");
    EXPECT_EQ(list->items[0]->getLevel(), 3);
    EXPECT_EQ(list->items[0]->getState(), "已连接");
    EXPECT_TRUE(list->items[0]->getLock());
    EXPECT_EQ(list->items[0]->getNetworkId(), 5);
    // The string "true" and the number 1 both leave the network unlocked, and the level "3", being
    // a string, leaves the default of -1.
    EXPECT_FALSE(list->items[1]->getLock());  // only the literal true locks
    EXPECT_EQ(list->items[1]->getLevel(), -1);
    EXPECT_FALSE(list->items[2]->getLock());
    platform()->deleWifiInfoVec(list);
}

// Unlike the two list requests, this one doesn't report failure with null: a bad reply gives a
// record of defaults, so a caller can read fields without a check but can't tell failure from a
// reply without usable members.
TEST_F(RecordRequestsTest, AccessPointDetailIsAlwaysARecord) {
    FakeHostChannel host;
    host.replyOnce("wifi", "getAccessPointBySSID", R"({"data":{"sub_title":"Home","sub_security":2,
        "sub_wifiStatus":"ok","sub_detailState":"连接","sub_ip":"10.0.0.2","sub_mask":"255.0.0.0",
        "sub_dnsServer":"10.0.0.1","sub_gateway":"10.0.0.254"}})");
    WifiDetailData* detail = platform()->getAccessPointBySSID("Home");
    EXPECT_EQ(detail->getSubTitle(), "Home");
    EXPECT_EQ(detail->getSubSecurity(), 2);
    EXPECT_EQ(detail->getSubWifiStatus(), "ok");
    EXPECT_EQ(detail->getSubDetailState(), "连接");
    EXPECT_EQ(detail->getSubIp(), "10.0.0.2");
    EXPECT_EQ(detail->getSubMask(), "255.0.0.0");
    EXPECT_EQ(detail->getSubDnsServer(), "10.0.0.1");
    EXPECT_EQ(detail->getSubGateway(), "10.0.0.254");
    // The caller owns the record and frees it with a plain delete.
    delete detail;

    // In order: no reply, a root that is no object, "data" that is no object, and a member of the
    // wrong type. All four must leave the same defaults.
    for (const char* reply : {"", "null", R"({"data":"x"})", R"({"data":{"sub_ip":7}})"}) {
        SCOPED_TRACE(reply);
        host.replyOnce("wifi", "getAccessPointBySSID", reply);
        WifiDetailData* fallback = platform()->getAccessPointBySSID("Home");
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback->getSubIp(), "0.0.0.0");
        EXPECT_EQ(fallback->getSubSecurity(), -1);
        delete fallback;
    }
}

TEST_F(RecordRequestsTest, SortExchangesHigherCategoriesToTheFront) {
    // First case traced: A0 B2 C1 D2. Slot 0 swaps A with B, giving B A C D. Slot 1 swaps A with C
    // and then C with D, giving B D A C. Slot 2 swaps A with C, giving B D C A.
    const struct {
        std::vector<std::pair<const char*, int>> apps;
        std::vector<std::string> order;
    } cases[] = {
        {{{"A", 0}, {"B", 2}, {"C", 1}, {"D", 2}}, {"B", "D", "C", "A"}},
        // Not stable: equal categories come out in the exchange order.
        {{{"A", 1}, {"B", 1}, {"C", 2}}, {"C", "B", "A"}},
        {{{"A", 1}, {"B", 2}, {"C", 1}}, {"B", "A", "C"}},
        {{{"A", 0}, {"B", 0}, {"C", 5}, {"D", 0}}, {"C", "B", "A", "D"}},
        {{{"A", 3}}, {"A"}},
    };
    for (const auto& c : cases) {
        AppInfoDataVec* list = appsWithTypes(c.apps);
        // The list is sorted in place and the same pointer comes back, so there is still only one
        // list to release.
        EXPECT_EQ(platform()->sortAppListByType(list), list);
        EXPECT_EQ(labels(list), c.order);
        platform()->deleAppInfoDataVec(list);
    }
    EXPECT_EQ(platform()->sortAppListByType(nullptr), nullptr);
    auto* empty = new AppInfoDataVec();
    EXPECT_EQ(platform()->sortAppListByType(empty), empty);
    platform()->deleAppInfoDataVec(empty);
}

// The order is the literal exchange procedure's on any list: random lists
// with many ties, a few categories, nulls (category 0) and long runs.
TEST(ExchangeOrderTest, MatchesTheLiteralProcedureOnRandomLists) {
    // The fixed seed makes each run produce the same lists, so a failing round can be repeated.
    std::mt19937 random(25);
    for (int round = 0; round < 400; ++round) {
        // Lengths run from 0 to 59, which includes the empty and the one-element list.
        const size_t n = random() % 60;
        const int categories = 1 + static_cast<int>(random() % 6);
        // Pairs (category, identity) so that ties can be told apart.
        std::vector<std::pair<int, int>> items;
        // Subtracting 1 puts categories between -1 and 4, so some items rank below the 0 that a
        // null slot counts as.
        for (size_t k = 0; k < n; ++k)
            items.emplace_back(static_cast<int>(random() % categories) - 1, static_cast<int>(k));
        std::vector<std::pair<int, int>> literal = items;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge value on an empty
        // list.
        for (size_t i = 0; i + 1 < literal.size(); ++i) {
            for (size_t j = i + 1; j < literal.size(); ++j) {
                // The strict comparison leaves equal categories where they are; with <= the order
                // of ties would change.
                if (literal[i].first < literal[j].first) std::swap(literal[i], literal[j]);
            }
        }
        exchangeOrderByCategory(items, [](const std::pair<int, int>& item) { return item.first; });
        // Comparing whole pairs also compares the identities, so two equal categories in the wrong
        // order fail the round.
        ASSERT_EQ(items, literal) << "round " << round;
    }
}

TEST_F(RecordRequestsTest, SortKeepsNullSlotsAsCategoryZero) {
    AppInfoDataVec* list = appsWithTypes({{"A", 0}, {"B", 1}, {"C", -1}, {"D", 2}});
    // Gives A0 B1 null C-1 D2. Slot 0 takes B and then D, leaving D A null C B; slot 1 swaps A
    // with B; the null stays ahead of C and A; the last step swaps C with A.
    list->items.insert(list->items.begin() + 2, nullptr);
    platform()->sortAppListByType(list);
    // A, B, null, C, D worked through the exchange procedure by hand.
    std::vector<std::string> order;
    for (AppInfoData* app : list->items) order.push_back(app ? app->getLabel() : "-");
    EXPECT_EQ(order, (std::vector<std::string>{"D", "B", "-", "A", "C"}));
    platform()->deleAppInfoDataVec(list);
}

// The steps build on each other: the call with nothing cached must come first, because the files
// written later stay in the scratch directory. The request count is still 1 at the end, which
// shows that both cached answers came without asking the host.
TEST_F(RecordRequestsTest, DownloadImageUsesCachedFilesBeforeAsking) {
    FakeHostChannel host;
    const std::string url = "http://w/a.jpg";
    const std::string digestName = "100c079a3e6ba0593ca5a8df70bec4e4.jpg";

    // Nothing cached: the host is asked to download under the digest name.
    EXPECT_EQ(platform()->getDownloadImage(url, 3, "svc", "/save"), "");
    ASSERT_EQ(host.requests.size(), 1u);
    rapidjson::Document sent;
    sent.Parse(host.lastRequest().c_str());
    EXPECT_STREQ(sent["data"]["fileName"].GetString(), digestName.c_str());

    // Cached under the digest name: answered without a request.
    writeScratch(digestName, "jpeg");
    // The answer is the bare file name, not a full path.
    EXPECT_EQ(platform()->getDownloadImage(url, 3, "svc", "/save"), digestName);

    // A plain name that exists is its own file, as the built-in "bg.jpg".
    writeScratch("bg.jpg", "jpeg");
    EXPECT_EQ(platform()->getDownloadImage("bg.jpg", 0, "svc", "/save"), "bg.jpg");
    EXPECT_EQ(host.requests.size(), 1u);
}

// The file exists, and the absolute path and "./secret.jpg" both point at it, yet each address
// must be treated as something to download: an empty answer and one request apiece, four in total.
// Only a plain name such as "bg.jpg" is looked up as it stands.
TEST_F(RecordRequestsTest, DownloadImageNeverTakesAnAddressAsAPath) {
    FakeHostChannel host;
    writeScratch("secret.jpg", "jpeg");
    const std::string outside = scratch("secret.jpg");
    for (const std::string& url :
         {outside, std::string("../secret.jpg"), std::string("./secret.jpg"), std::string("..")}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(platform()->getDownloadImage(url, 0, "svc", "/save"), "");
    }
    EXPECT_EQ(host.requests.size(), 4u);
}

// Leading spaces and one sign are accepted, and text without digits gives 0. The magnitude of
// INT64_MIN is one more than INT64_MAX, so -9223372036854775808 must come through exactly while
// the same digits without the sign are clamped.
TEST_F(RecordRequestsTest, LeadingIntegerClampsAndStopsAtTheFirstNonDigit) {
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"42", 42},
        {"  42x", 42},
        {"+7", 7},
        {"-7", -7},
        {"x1", 0},
        {"", 0},
        {"-", 0},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-99999999999999999999", INT64_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HostJson::leadingInteger(c.text), c.value);
    }
}

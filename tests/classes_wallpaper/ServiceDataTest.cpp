// The wallpaper service client against a real HTTP server: which replies
// give which list, which responses announce nothing, and that a list nobody
// hears is released (the sanitizer build's leak check fails otherwise).

#include <string>
#include <vector>

#include "tests/classes_wallpaper/WallpaperFixture.h"
#include "tests/support/CountedRecord.h"
#include "tests/support/EventCapture.h"

namespace {

// What a test keeps of one announced record.
struct Seen {
    // Expected rows and the capture fill this struct by position, so the five strings must keep
    // this order; two of them swapped would still compile and compare the wrong addresses.
    std::string title, url, url720, thumb, track;
    int64_t hits;
    int flag;
    // All seven members take part, so a record whose absent members did not keep their defaults
    // fails just as a wrong title does.
    bool operator==(const Seen& o) const {
        return title == o.title && url == o.url && url720 == o.url720 && thumb == o.thumb && track == o.track &&
               hits == o.hits && flag == o.flag;
    }
};

// gtest prints differing lists with this. It has to stay in the namespace of Seen, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << s.title << " " << s.url << " " << s.url720 << " " << s.thumb << " " << s.track << " " << s.hits
               << " " << s.flag << "}";
}

// The record expected at the head of each valid reply's list. One packaged file stands for all
// three sizes, and flag 1 sets it apart from served entries, which are expected with -1.
const Seen kBuiltIn{"", "bg.jpg", "bg.jpg", "bg.jpg", "", 0, 1};

// The capture's callback writes into lists through this, so lists is declared first: members are
// destroyed in reverse order, and the capture goes before the vector it fills.
class ServiceDataTest : public WallpaperFixture {
protected:
    // Every list announced while the capture lives, copied, then released as
    // its receiver would.
    std::vector<std::vector<Seen>> lists;
    EventCapture capture{ServiceNames::kWallpaperHotList, [this](void* data) {
                             auto* list = static_cast<WallpaperDataVec*>(data);
                             std::vector<Seen> seen;
                             for (WallpaperData* r : list->items) {
                                 seen.push_back({r->getTitle(), r->getUrl(), r->getUrl_720p(), r->getThumb(),
                                                 r->getDl_track(), r->getHits(), r->getFlag()});
                             }
                             lists.push_back(seen);
                             // Last, because this call deletes the records that the getters above
                             // read.
                             ServiceData::getInstance()->deleWallpaperDataVec(list);
                         }};

    // The list announced for a reply body served to getWallpaperHotDataVec.
    std::vector<Seen> listFor(const std::string& body) {
        // Tests call this several times in a row; without clearing, the count below would include
        // earlier replies.
        lists.clear();
        server_.serve("/hot", body, "application/json");
        // The fixture's fake host names /hot as the service's address, so this call asks the host
        // first and then fetches the body set above.
        ServiceData::getInstance()->getWallpaperHotDataVec();
        settle();
        // One announcement is due even for a reply that is refused: it comes as a list without
        // records. Silence would be a failure here.
        EXPECT_EQ(lists.size(), 1u) << body;
        return lists.empty() ? std::vector<Seen>{} : lists[0];
    }
};

// An expected {} and an expected {kBuiltIn} differ. The first is a reply refused as a whole:
// success is not the boolean true, data is no object, or list is no array. The second is a valid
// reply with no entries of its own.
TEST_F(ServiceDataTest, RepliesGiveTheBuiltInWallpaperFirstThenTheListInOrder) {
    // Bad members cost their value, not the record: an object with title 5 stays with an empty
    // title, while "x", 3 and [] are dropped. Hits of 12.9 become 12, and 1e300 is held at
    // INT64_MAX. Literals are split after \xBD because b and A are hex digits and would be read as
    // part of the escape.
    const struct {
        const char* name;
        const char* body;
        std::vector<Seen> expected;
    } cases[] = {
        {"empty list", R"({"success":true,"data":{"list":[]}})", {kBuiltIn}},
        {"two entries",
         R"({"success":true,"data":{"list":[
             {"title":"Sea","url":"http://w/sea.jpg","url_720p":"http://w/sea7.jpg","thumb":"http://w/sea_t.jpg",
              "hits":42,"dl_track":"http://w/t1","extra":1},
             {"title":"Hill","url":"http://w/hill.jpg","url_720p":"http://w/hill7.jpg","thumb":"http://w/hill_t.jpg",
              "hits":7,"dl_track":"http://w/t2"}]}})",
         {kBuiltIn,
          {"Sea", "http://w/sea.jpg", "http://w/sea7.jpg", "http://w/sea_t.jpg", "http://w/t1", 42, -1},
          {"Hill", "http://w/hill.jpg", "http://w/hill7.jpg", "http://w/hill_t.jpg", "http://w/t2", 7, -1}}},
        {"hits truncated toward zero, absent members keep defaults",
         R"({"success":true,"data":{"list":[{"title":"a","hits":12.9},{"title":"b"}]}})",
         {kBuiltIn, {"a", "", "", "", "", 12, -1}, {"b", "", "", "", "", 0, -1}}},
        {"members of another type and elements that are no objects",
         R"({"success":true,"data":{"list":[{"title":5,"hits":"9","url":null},"x",3,[],{"title":"c","hits":1e300}]}})",
         {kBuiltIn, {"", "", "", "", "", 0, -1}, {"c", "", "", "", "", INT64_MAX, -1}}},
        {"success false", R"({"success":false,"data":{"list":[{"title":"a"}]}})", {}},
        {"success as the string true", R"({"success":"true","data":{"list":[{"title":"a"}]}})", {}},
        {"no success", R"({"data":{"list":[]}})", {}},
        {"no data", R"({"success":true})", {}},
        {"data not an object", R"({"success":true,"data":[]})", {}},
        {"list not an array", R"({"success":true,"data":{"list":{}}})", {}},
        {"half a surrogate pair in a title: U+FFFD in its place, the rest stands",
         R"({"success":true,"data":{"list":[{"title":"a\ud800b","hits":1},{"title":"\udc00"},
             {"title":"\ud83d\ude00 \\ud800 \ud800\u0041","hits":3}]}})",
         {kBuiltIn,
          {"a\xEF\xBF\xBD"
           "b",
           "", "", "", "", 1, -1},
          {"\xEF\xBF\xBD", "", "", "", "", 0, -1},
          {"\xF0\x9F\x98\x80 \\ud800 \xEF\xBF\xBD"
           "A",
           "", "", "", "", 3, -1}}},
        {"not JSON", "<html>busy</html>", {}},
        {"a JSON array", "[1,2]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listFor(c.body), c.expected);
    }
}

// The tag must be a JSON object whose mService equals the hot-list name. The longer name ending in
// .image shows that a prefix does not do, and the bare string that the text alone does not.
TEST_F(ServiceDataTest, OnlyASuccessfulAnswerToTheHotListTagIsAnnounced) {
    // /hot gives a valid list, so a count of 0 in the tag cases can come from the tag alone; the
    // failing addresses carry the right tag for the same reason.
    server_.serve("/hot", R"({"success":true,"data":{"list":[]}})", "application/json");
    server_.fail("/busy", 503);
    const std::string hot = R"({"mService":"zar.iveruz.lumo.service.wallpaper.hot.type"})";
    const struct {
        const char* name;
        std::string url;
        std::string tag;
        int announced;
    } cases[] = {
        {"the hot-list tag", server_.url("/hot"), hot, 1},
        {"another service's tag", server_.url("/hot"), R"({"mService":"zar.iveruz.lumo.service.other"})", 0},
        {"an image service's tag", server_.url("/hot"),
         R"({"mService":"zar.iveruz.lumo.service.wallpaper.hot.type.image"})", 0},
        {"a tag without mService", server_.url("/hot"), R"({"mTag":"x"})", 0},
        {"a tag that is not JSON", server_.url("/hot"), "mService", 0},
        {"an empty tag", server_.url("/hot"), "", 0},
        {"a tag that is a string", server_.url("/hot"), R"("zar.iveruz.lumo.service.wallpaper.hot.type")", 0},
        {"an HTTP error", server_.url("/busy"), hot, 0},
        {"a refused connection", "http://127.0.0.1:1/hot", hot, 0},
        {"no address", "", hot, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lists.clear();
        // With false the request goes through the queue; the call after the loop passes true.
        ServiceData::getInstance()->doHttpRequestByGet(c.url.c_str(), c.tag.c_str(), false);
        // Waits until nothing is pending, so a count of 0 means that no announcement came, not
        // that it is still on its way.
        settle();
        EXPECT_EQ(static_cast<int>(lists.size()), c.announced);
    }
    // Sent at once beside the queue, the answer is the same.
    lists.clear();
    ServiceData::getInstance()->doHttpRequestByGet(server_.url("/hot").c_str(), hot.c_str(), true);
    settle();
    EXPECT_EQ(lists.size(), 1u);
}

// The address is not remembered between requests: two fetches put two questions to the host, and
// both reach the server.
TEST_F(ServiceDataTest, AskTheHostForTheAddressEachTime) {
    listFor(R"({"success":true,"data":{"list":[]}})");
    listFor(R"({"success":true,"data":{"list":[]}})");
    EXPECT_EQ(host_.requestsFor("common", "getHotWallpaperUrl").size(), 2u);
    EXPECT_EQ(server_.hits("/hot"), 2);
}

TEST(ServiceDataRelease, ListsWithNullSlotsAndNullListsAreReleased) {
    int deaths = 0;
    auto* list = new WallpaperDataVec();
    // The null slot stands in the middle so that the second death proves the walk goes on past it.
    list->items = {new CountedRecord<WallpaperData>(&deaths), nullptr, new CountedRecord<WallpaperData>(&deaths)};
    ServiceData::getInstance()->deleWallpaperDataVec(list);
    EXPECT_EQ(deaths, 2);
    // Nothing to compare: the call passes by returning.
    ServiceData::getInstance()->deleWallpaperDataVec(nullptr);
}

// Derives from the plain fixture, since the capture in ServiceDataTest would receive the list and
// release it itself.
class UnheardServiceTest : public WallpaperFixture {};

TEST_F(UnheardServiceTest, AListNobodyListensForIsReleased) {
    // No grid and no capture: the list has no keeper. The leak checker of the
    // sanitizer build fails this test if it is not released.
    server_.serve("/hot", hotList(3, false), "application/json");
    ServiceData::getInstance()->getWallpaperHotDataVec();
    settle();
    // Without this a request that was never sent, and so made no list, would pass as well.
    EXPECT_EQ(server_.hits("/hot"), 1);
}

}  // namespace

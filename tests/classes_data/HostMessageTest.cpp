/*
 * Sends JSON texts through lumoHostMessage and checks which engine event comes out, what its user
 * data holds and who frees it. Delivery is synchronous, so captures are set up before a message is
 * sent and the expectations follow directly after the call. Payloads come in three forms: an
 * integer packed into the pointer, data that stays with the sender and is copied inside the
 * callback, and records or lists that the receiver must free. A malformed or incomplete message
 * announces nothing. The ownership cases show a leak or double free only when run under the
 * sanitizers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/BlurData.h"
#include "Classes/Data/DownLoadApkData.h"
#include "Classes/Data/DownloadStatus.h"
#include "Classes/Data/HostChannel.h"
#include "Classes/Data/HostMessageDispatcher.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "tests/classes_data/BridgeTest.h"
#include "tests/support/EventCapture.h"

namespace {

using HostMessageTest = BridgeTest;

// The names AllEvents subscribes to. It must hold the event of each row in
// EveryRowAnnouncesItsEvent: an event left out here would go unheard, and its row would be
// compared with an empty list.
const char* const kAllEvents[] = {
    "android.time.action",
    "android.version.update",
    "android.download.action",
    "android.app.update.list",
    "android.app.add",
    "android.app.DELETE",
    "android.wifi.change.action",
    "android.wifi.list.change.action",
    "android.wifi.status.action",
    "android.wallpaper.change.action",
    "android.download.apk.action",
};

// Listens to every event of the bridge, frees what receivers must free, and
// remembers which events arrived.
class AllEvents {
public:
    // One capture per name. The callbacks hold `this`, so an AllEvents must stay where it was
    // built; the captured `name` is a pointer to a string literal, which lives as long as the
    // program.
    AllEvents() {
        for (const char* name : kAllEvents) {
            captures_.push_back(std::make_unique<EventCapture>(name, [this, name](void* data) {
                seen.push_back(name);
                // The payload is freed right here, because a test that only looks at `seen` has no
                // later chance to do it.
                releaseReceiverOwned(name, data);
            }));
        }
    }
    std::vector<std::string> seen;

private:
    // A void pointer no longer knows its type, so the event name decides which type to cast to
    // before deleting. Events without a branch must stay that way: their user data is either an
    // integer dressed as a pointer or something the receiver does not own, and deleting it would
    // corrupt memory. A new event with a receiver-owned payload needs a branch here as well as a
    // name in kAllEvents.
    static void releaseReceiverOwned(const std::string& name, void* data) {
        PlatformInterface* p = PlatformInterface::getInstance();
        if (name == "android.version.update") {
            delete static_cast<VersionUpdateInfo*>(data);
        } else if (name == "android.app.update.list") {
            // A list goes back through the platform's own function, which frees its records too; a
            // plain delete is used only for single records.
            p->deleAppInfoDataVec(static_cast<AppInfoDataVec*>(data));
        } else if (name == "android.app.add" || name == "android.app.DELETE") {
            delete static_cast<AppInfoData*>(data);
        } else if (name == "android.wifi.list.change.action") {
            p->deleWifiInfoVec(static_cast<WifiInfoVec*>(data));
        }
    }
    // Declared after `seen`, so the captures are destroyed first, while the vector their callbacks
    // write to still exists.
    std::vector<std::unique_ptr<EventCapture>> captures_;
};

}  // namespace

// Each message holds just enough for its row. "updateAppList" and "onAppDelete" are announced even
// without "data", while "checkUpdate", "getAccessPoints", "blurImageFile" and "downloadCallback"
// are content with an empty object.
TEST_F(HostMessageTest, EveryRowAnnouncesItsEvent) {
    const struct {
        const char* message;
        const char* event;
    } rows[] = {
        {R"({"module":"time","action":"gtm","data":{"time":"1430435678123"}})", "android.time.action"},
        {R"({"module":"update","action":"checkUpdate","data":{}})", "android.version.update"},
        {R"({"module":"update","action":"download","data":{"progress":5}})", "android.download.action"},
        {R"({"module":"app","action":"updateAppList"})", "android.app.update.list"},
        {R"({"module":"app","action":"onAppAdd","data":{"pkgName":"a"}})", "android.app.add"},
        {R"({"module":"app","action":"onAppDelete"})", "android.app.DELETE"},
        {R"({"module":"wifi","action":"wifiStatusChanged","data":{"status":3}})", "android.wifi.change.action"},
        {R"({"module":"wifi","action":"getAccessPoints","data":{}})", "android.wifi.list.change.action"},
        {R"({"module":"wifi","action":"wifiTitleChanged","data":{"status":"Home"}})", "android.wifi.status.action"},
        {R"({"module":"common","action":"blurImageFile","data":{}})", "android.wallpaper.change.action"},
        {R"({"module":"download","action":"downloadCallback","data":{}})", "android.download.apk.action"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // Built anew for each row, so `seen` starts empty and holds the events of this message
        // alone.
        AllEvents events;
        lumoHostMessage(row.message);
        // Comparing the whole vector also fails when an event arrives twice or a second one comes
        // along with it.
        EXPECT_EQ(events.seen, std::vector<std::string>{row.event});
    }
}

// The texts fail at successive stages: not a JSON object, "module" or "action" absent or not a
// string, a pair no row knows, and at last "data" that is absent or of the wrong type. Types are
// not converted: the time must be a string, so the number 1430435678 is dropped, whereas the wifi
// status must be a number, so "3" is dropped. Text after the closing brace spoils an otherwise
// good message.
TEST_F(HostMessageTest, MessagesMissingWhatTheirRowNeedsAreDropped) {
    const char* dropped[] = {
        "",
        "not json",
        "[]",
        R"("module")",
        R"({"action":"gtm","data":{"time":"1"}})",
        R"({"module":"app"})",  // no action
        R"({"module":7,"action":"onAppAdd"})",
        R"({"module":"app","action":["onAppAdd"]})",
        R"({"module":"apps","action":"onAppAdd"})",
        R"({"module":"app","action":"onAppUpdate"})",
        R"({"module":"time","action":"gtm"})",
        R"({"module":"time","action":"gtm","data":{}})",
        R"({"module":"time","action":"gtm","data":{"time":1430435678}})",
        R"({"module":"update","action":"checkUpdate"})",
        R"({"module":"update","action":"checkUpdate","data":[]})",
        R"({"module":"update","action":"download","data":"x"})",
        R"({"module":"wifi","action":"wifiStatusChanged","data":{}})",
        R"({"module":"wifi","action":"wifiStatusChanged","data":{"status":"3"}})",
        R"({"module":"wifi","action":"getAccessPoints"})",
        R"({"module":"wifi","action":"wifiTitleChanged","data":{"status":3}})",
        R"({"module":"common","action":"blurImageFile"})",
        R"({"module":"download","action":"downloadCallback"})",
        R"({"module":"download","action":"downloadImageCallback","data":{"status":0}})",
        R"({"module":"download","action":"downloadImageCallback","data":{"status":1,"fileName":"a.jpg"}})",
        R"({"module":"time","action":"gtm","data":{"time":"1"}} extra)",
    };
    AllEvents events;
    for (const char* message : dropped) {
        SCOPED_TRACE(message);
        lumoHostMessage(message);
        EXPECT_TRUE(events.seen.empty());
        // Keeps one wrongly accepted message from failing the rows after it.
        events.seen.clear();
    }
}

// The host sends milliseconds as text and receivers get whole seconds: "1430435678123" becomes
// 1430435678. A short value is not scaled down, so "17" stays 17, and text without a number gives
// 0. The value 4102444800 exceeds 2147483647, so a 32-bit step anywhere on the way would show.
TEST_F(HostMessageTest, TheMinuteCarriesItsSecondsFor64BitTimes) {
    const struct {
        const char* time;
        int64_t seconds;
    } cases[] = {
        {"1430435678123", 1430435678},
        {"4102444800000", 4102444800},  // 2100-01-01: past a 32-bit time_t
        {"17", 17},
        {"soon", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // No case expects -1, so an event that never arrives fails even for "soon", whose result
        // is 0.
        int64_t seen = -1;
        auto* listener = engine::EventListenerCustom::create("android.time.action", [&](engine::EventCustom* e) {
            // Decoded inside the callback, so the test does not depend on the user data after the
            // dispatch has ended.
            seen = HostMessageDispatcher::secondsFromUserData(e->getUserData());
        });
        // A fixed priority ties the listener to no node, which matters because this fixture runs
        // no scene.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        lumoHostMessage(std::string(R"({"module":"time","action":"gtm","data":{"time":")") + c.time + "\"}}");
        // The callback writes to `seen`, a local of this round of the loop. Left registered, the
        // listener would write to a dead variable when the next case is sent.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        EXPECT_EQ(seen, c.seconds);
    }
}

// The value -1 checks that the sign survives the trip into the pointer and back.
TEST_F(HostMessageTest, IntegersTravelInThePointerValue) {
    const struct {
        const char* message;
        const char* event;
        long value;
    } cases[] = {
        {R"({"module":"wifi","action":"wifiStatusChanged","data":{"status":3}})", "android.wifi.change.action", 3},
        {R"({"module":"wifi","action":"wifiStatusChanged","data":{"status":-1}})", "android.wifi.change.action", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EventCapture capture(c.event);
        lumoHostMessage(c.message);
        // An ASSERT, since the next line reads element 0 and must not run on an empty vector.
        ASSERT_EQ(capture.count(), 1);
        // The number is the pointer itself, not something it points to. That is why it can be read
        // after the dispatch, and why it must never be dereferenced.
        EXPECT_EQ(HostMessageDispatcher::integerFromUserData(capture.userData[0]), c.value);
    }
}

// Each callback copies what it needs into a local before the payload goes away, and the checks
// read the copy. Only the version record is deleted by its receiver; the download, blur and apk
// records and the title text are not.
TEST_F(HostMessageTest, RecordsCarryTheMessageFields) {
    VersionUpdateInfo offer;
    EventCapture update("android.version.update", [&](void* data) {
        auto* info = static_cast<VersionUpdateInfo*>(data);
        // The copy is made before the delete, from the pointer the event carried. Each delivery
        // replaces the whole of `offer`, so nothing of an earlier message remains in it.
        offer = VersionUpdateInfo(info);
        delete info;
    });
    // In a raw literal the line breaks are plain whitespace between JSON members, while \r\n
    // inside "updateInfo" reaches the parser as an escape and is decoded to two characters. The
    // unknown "extra" member is ignored.
    lumoHostMessage(R"({"module":"update","action":"checkUpdate","data":{"tag":"t","status":0,
        "fileSize":99,"updateTime":"2015","md5":"m","reportUrl":"r","updateUrl":"u",
        "updateInfo":"a\r\nb","versionCode":8,"versionName":"1.8","extra":1}})");
    EXPECT_EQ(offer.getTag(), "t");
    EXPECT_EQ(offer.getStatus(), 0);
    EXPECT_EQ(offer.getFileSize(), 99);
    EXPECT_EQ(offer.getUpdateTime(), "2015");
    EXPECT_EQ(offer.getMd5(), "m");
    EXPECT_EQ(offer.getReportUrl(), "r");
    EXPECT_EQ(offer.getUpdateUrl(), "u");
    EXPECT_EQ(offer.getUpdateInfo(), "a\r\nb");
    EXPECT_EQ(offer.getVersionCode(), 8);
    EXPECT_EQ(offer.getVersionName(), "1.8");

    // An empty "data" still delivers, with defaults.
    lumoHostMessage(R"({"module":"update","action":"checkUpdate","data":{}})");
    // The default is -1, not 0, which lets a receiver tell an absent status from the status 0 of
    // the first message.
    EXPECT_EQ(offer.getStatus(), -1);
    EXPECT_EQ(offer.getFileSize(), -1);
    EXPECT_EQ(offer.getVersionCode(), -1);
    EXPECT_EQ(offer.getTag(), "");

    DownloadStatus progress;
    EventCapture download("android.download.action", [&](void* data) {
        auto* s = static_cast<DownloadStatus*>(data);
        progress.setStatus(s->getStatus());
        progress.setProgress(s->getProgress());
        progress.setFilePath(s->getFilePath());
    });
    lumoHostMessage(
        R"({"module":"update","action":"download","data":{"status":1,"progress":40,"filePath":"/c/u.apk"}})");
    EXPECT_EQ(progress.getStatus(), 1);
    EXPECT_EQ(progress.getProgress(), 40);
    EXPECT_EQ(progress.getFilePath(), "/c/u.apk");

    std::vector<std::pair<bool, std::string>> blurs;
    // Two messages go to this one listener, so the results are collected in order instead of
    // overwriting each other.
    EventCapture blur("android.wallpaper.change.action", [&](void* data) {
        auto* b = static_cast<BlurData*>(data);
        blurs.emplace_back(b->getResult(), b->getFilePath());
    });
    lumoHostMessage(R"({"module":"common","action":"blurImageFile","data":{"result":true,"path":"/w/blur_a.jpg"}})");
    // The string "true" is not the boolean true: the result reads as false, yet the event is still
    // sent with its path.
    lumoHostMessage(R"({"module":"common","action":"blurImageFile","data":{"result":"true","path":"/w/b.jpg"}})");
    ASSERT_EQ(blurs.size(), 2u);
    EXPECT_EQ(blurs[0], std::make_pair(true, std::string("/w/blur_a.jpg")));
    EXPECT_EQ(blurs[1], std::make_pair(false, std::string("/w/b.jpg")));

    DownLoadApkData apk;
    EventCapture apkDone("android.download.apk.action", [&](void* data) {
        auto* d = static_cast<DownLoadApkData*>(data);
        apk.setUrl(d->getUrl());
        apk.setStatus(d->getStatus());
        apk.setFilePath(d->getFilePath());
    });
    lumoHostMessage(
        R"({"module":"download","action":"downloadCallback","data":{"url":"http://a/x.apk","status":1,"filePath":"/c/x.apk"}})");
    EXPECT_EQ(apk.getUrl(), "http://a/x.apk");
    EXPECT_EQ(apk.getStatus(), 1);
    EXPECT_EQ(apk.getFilePath(), "/c/x.apk");

    std::string title;
    // The user data is a plain char pointer here, not a std::string; the assignment copies the
    // text before the callback returns.
    EventCapture status("android.wifi.status.action", [&](void* data) { title = static_cast<const char*>(data); });
    lumoHostMessage(R"({"module":"wifi","action":"wifiTitleChanged","data":{"status":"已连接 Home"}})");
    EXPECT_EQ(title, "已连接 Home");
}

TEST_F(HostMessageTest, ListsAndAppsComeFromTheWholeMessage) {
    std::vector<std::string> listed;
    EventCapture list("android.app.update.list", [&](void* data) {
        auto* apps = static_cast<AppInfoDataVec*>(data);
        // A failed ASSERT leaves only this lambda, not the test, which is enough to keep the loop
        // below off a null list.
        ASSERT_NE(apps, nullptr);  // an absent "data" gives an empty list, not null
        for (AppInfoData* app : apps->items) {
            listed.push_back(app->getLabel());
        }
        PlatformInterface::getInstance()->deleAppInfoDataVec(apps);
    });
    lumoHostMessage(R"({"module":"app","action":"updateAppList","data":{"list":[{"label":"A"},{"label":"B"}]}})");
    lumoHostMessage(R"({"module":"app","action":"updateAppList"})");
    // Both messages are announced, but the second list is empty, so `listed` keeps just the two
    // labels of the first.
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "B"}));

    std::vector<std::string> networks;
    EventCapture wifi("android.wifi.list.change.action", [&](void* data) {
        auto* points = static_cast<WifiInfoVec*>(data);
        for (WifiInfo* w : points->items) {
            networks.push_back(w->getSsid());
        }
        PlatformInterface::getInstance()->deleWifiInfoVec(points);
    });
    // The network list is checked with a non-ASCII name, so the SSID has to arrive with its UTF-8
    // bytes unchanged.
    lumoHostMessage(R"({"module":"wifi","action":"getAccessPoints","data":{"list":[{"ssid":"网"},{"ssid":"B"}]}})");
    EXPECT_EQ(networks, (std::vector<std::string>{"网", "B"}));

    std::vector<std::string> packages;
    // One callback serves both events, because an added and a removed application arrive as the
    // same record type, and in both cases the receiver deletes it.
    auto keep = [&](void* data) {
        auto* app = static_cast<AppInfoData*>(data);
        packages.push_back(app->getPackageName());
        delete app;
    };
    EventCapture added("android.app.add", keep);
    EventCapture removed("android.app.DELETE", keep);
    lumoHostMessage(R"({"module":"app","action":"onAppAdd","data":{"pkgName":"com.new"}})");
    lumoHostMessage(R"({"module":"app","action":"onAppDelete","data":{"pkgName":"com.old"}})");
    EXPECT_EQ(packages, (std::vector<std::string>{"com.new", "com.old"}));
}

// An app list's records read their strings from the message text: they
// must stay whole after the message is handled, after later messages reuse
// the parser's memory, when a record outlives its list, and after a setter.
TEST_F(HostMessageTest, AppListRecordsOutliveTheirMessage) {
    // The lists are kept instead of freed in the callback, so that they can be read once both
    // messages are done.
    std::vector<AppInfoDataVec*> kept;
    EventCapture list("android.app.update.list",
                      [&](void* data) { kept.push_back(static_cast<AppInfoDataVec*>(data)); });
    lumoHostMessage(
        R"({"module":"app","action":"updateAppList","data":{"list":[)"
        R"({"pkgName":"com.a","className":"com.a.Main","label":"\u5e94\u7528 \"A\"","iconPath":"/i/a.png","verName":"1.0"},)"
        R"({"pkgName":"com.b","label":"B","type":2}]}})");
    // A second list, as long again, parsed into the same memory.
    lumoHostMessage(
        R"({"module":"app","action":"updateAppList","data":{"list":[)"
        R"({"pkgName":"com.zzzzzzzz","className":"zzzzzzzzzz","label":"zzzzzzzzzzzzzz","iconPath":"/z/zzzzzzz.png"}]}})");
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(kept[0]->items.size(), 2u);
    AppInfoData* a = kept[0]->items[0];
    // Read only after the second message was parsed: a string still pointing into reused memory
    // would now show runs of "z".
    EXPECT_EQ(a->getPackageName(), "com.a");
    EXPECT_EQ(a->getClassName(), "com.a.Main");
    EXPECT_EQ(a->getLabel(), "应用 \"A\"");
    EXPECT_EQ(a->getIconPath(), "/i/a.png");
    EXPECT_EQ(a->getVerName(), "1.0");
    EXPECT_EQ(kept[0]->items[1]->getType(), 2);
    EXPECT_EQ(kept[1]->items[0]->getLabel(), "zzzzzzzzzzzzzz");

    // Taken out of its list, which then goes with the message's other records.
    kept[0]->items[0] = nullptr;
    // The emptied slot keeps `a` from being freed with its list, so deleAppInfoDataVec has to
    // accept a null item.
    PlatformInterface::getInstance()->deleAppInfoDataVec(kept[0]);
    PlatformInterface::getInstance()->deleAppInfoDataVec(kept[1]);
    // Both lists are gone by now, so the record must hold on to its text by itself.
    EXPECT_EQ(a->getPackageName(), "com.a");
    a->setLabel("renamed");
    // The copy is made after the setter and outlives its source. It must therefore keep both kinds
    // of string: the label that was set by hand and the class name that came from the message.
    auto* copy = new AppInfoData(a);
    delete a;
    EXPECT_EQ(copy->getLabel(), "renamed");
    EXPECT_EQ(copy->getClassName(), "com.a.Main");
    delete copy;
}

TEST_F(HostMessageTest, ImageCallbackHandsOnOnlySuccessfulDownloads) {
    // Status 1 goes to the image loader, which owns the record; anything else
    // frees it at once. Under the sanitizers a leak in either path fails.
    lumoHostMessage(R"({"module":"download","action":"downloadImageCallback",
        "data":{"status":1,"fileName":"a.jpg","tag":2,"service":"svc"}})");
    lumoHostMessage(R"({"module":"download","action":"downloadImageCallback",
        "data":{"status":0,"fileName":"a.jpg","tag":2,"service":"svc"}})");
    // Without a status the record counts as not successful and takes the same path as status 0.
    lumoHostMessage(R"({"module":"download","action":"downloadImageCallback","data":{}})");
    SUCCEED();
}

TEST_F(HostMessageTest, TextsWithNulAndDeepNestingAreHandled) {
    std::string title;
    EventCapture status("android.wifi.status.action", [&](void* data) { title = static_cast<const char*>(data); });
    lumoHostMessage(R"({"module":"wifi","action":"wifiTitleChanged","data":{"status":"a\u0000b"}})");
    EXPECT_EQ(title, "a");  // receivers see a C string; nothing reads past it
    // A NUL byte in the text ends it: what follows is not read.
    const std::string tail = R"({"module":"wifi","action":"wifiTitleChanged","data":{"status":"t"}})";
    // The length 7 counts the leading NUL and the six characters after it. Without it the string
    // constructor would stop at once and append nothing.
    lumoHostMessage(tail + std::string("\0{\"junk", 7));
    EXPECT_EQ(title, "t");
    // Here the NUL falls inside a quoted value, so the text ends before the string and its braces
    // are closed.
    lumoHostMessage(R"({"module":"wifi","action":"wifiTitleChanged","data":{"status":")" + std::string("x\0y", 3) +
                    R"("}})");
    EXPECT_EQ(title, "t");  // a raw NUL inside a string: not JSON, dropped

    // Deep nesting must not exhaust the stack of the parser.
    std::string deep = R"({"module":"app","action":"onAppAdd","data":)" + std::string(100000, '[');
    // The 100000 brackets are never closed, so this text is malformed as well as deep.
    lumoHostMessage(deep);
    // Two deliveries: "a" and "t". The text cut inside its string and the deeply nested one add
    // none.
    EXPECT_EQ(status.count(), 2);
}

// During the logo nobody listens yet: payloads that receivers would free must
// not be left behind (the sanitizer build reports any leak here).
TEST_F(HostMessageTest, PayloadsNobodyHearsAreFreedByTheDispatcher) {
    // One message for each event whose payload the receiver would have to free, the same five that
    // AllEvents releases.
    const char* const messages[] = {
        R"({"module":"update","action":"checkUpdate","data":{"tag":"t","versionCode":3}})",
        R"({"module":"app","action":"updateAppList","data":{"list":[{"pkgName":"a"},{"pkgName":"b"}]}})",
        R"({"module":"app","action":"onAppAdd","data":{"pkgName":"a"}})",
        R"({"module":"app","action":"onAppDelete","data":{"pkgName":"a"}})",
        R"({"module":"wifi","action":"getAccessPoints","data":{"list":[{"ssid":"n"}]}})",
    };
    for (const char* message : messages) {
        lumoHostMessage(message);
    }
    // A listener that is not in the running scene does not count either.
    engine::Node* detached = engine::Node::create();
    auto* listener = engine::EventListenerCustom::create("android.app.add", [](engine::EventCustom*) {
        ADD_FAILURE() << "a listener outside the running scene heard the event";
    });
    // Scene-graph priority makes delivery depend on the node, and this node was never added to a
    // scene.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, detached);
    // The "onAppAdd" message, whose event is the one the detached listener waits for. Its record
    // must be freed by the dispatcher as if no listener existed.
    lumoHostMessage(messages[2]);
}

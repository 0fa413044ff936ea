/*
 * Pins the exact JSON text that PlatformInterface sends to the host, then its behaviour at the
 * edges: hostile strings, null arguments and no channel. A row of kRequests pairs a call with its
 * expected text, and one loop runs them all. Constructing a FakeHostChannel is enough for
 * platform() to send its requests there, so tests that look at requests create one first. The
 * texts are compared as strings, so member order, spelling and left-out members count as much as
 * the values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <rapidjson/document.h>
#include "tests/classes_data/BridgeTest.h"
#include "tests/support/FakeHostChannel.h"

namespace {

using RequestTextTest = BridgeTest;

// The name serves to identify a failing row; text is the whole request, not a part of it.
struct RequestCase {
    const char* name;
    // Takes the platform as an argument because the table is built before a test fixture exists to
    // supply one.
    std::function<void(PlatformInterface*)> call;
    const char* text;
};

// Operation and wire names can differ: getAndroidTime sends "getTime", and installAllApk sends
// common/installApk with apkPath while installApk sends update/installApk with filePath. A null
// digest, identity or password drops its member instead of sending it empty. Some members don't
// come from the caller's arguments, such as sendEvent's value and getDownloadImage's fileName. The
// rows that get a list or an object back release it themselves, through deleAppInfoDataVec,
// deleWifiInfoVec or delete. Keys must stay as spelled here, "categery" included, because the
// comparison is exact.
const RequestCase kRequests[] = {
    {"getAndroidTime", [](PlatformInterface* p) { p->getAndroidTime(); }, R"({"module":"time","method":"getTime"})"},
    {"getCacheDir", [](PlatformInterface* p) { p->getCacheDir(); }, R"({"module":"common","method":"getCacheDir"})"},
    {"getFilesDir", [](PlatformInterface* p) { p->getFilesDir(); }, R"({"module":"common","method":"getFilesDir"})"},
    {"checkUpdate", [](PlatformInterface* p) { p->checkUpdate("update.dialog.tag"); },
     R"({"module":"update","method":"checkUpdate","data":{"tag":"update.dialog.tag"}})"},
    {"download", [](PlatformInterface* p) { p->download("http://u/p.apk", "d41d"); },
     R"({"module":"update","method":"download","data":{"updateUrl":"http://u/p.apk","md5":"d41d"}})"},
    {"openApp", [](PlatformInterface* p) { p->openApp("com.a", "com.a.Main"); },
     R"({"module":"app","method":"openApp","data":{"pkgName":"com.a","className":"com.a.Main"}})"},
    {"deleteApp", [](PlatformInterface* p) { p->deleteApp("com.a"); },
     R"({"module":"common","method":"deleteApp","data":{"pkgName":"com.a"}})"},
    {"installApk", [](PlatformInterface* p) { p->installApk("/c/u.apk"); },
     R"({"module":"update","method":"installApk","data":{"filePath":"/c/u.apk"}})"},
    {"installAllApk", [](PlatformInterface* p) { p->installAllApk("/c/a.apk"); },
     R"({"module":"common","method":"installApk","data":{"apkPath":"/c/a.apk"}})"},
    {"isPackageInstalled", [](PlatformInterface* p) { p->isPackageInstalled("com.a"); },
     R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":"com.a"}})"},
    {"downloadApk", [](PlatformInterface* p) { p->downloadApk("http://a/x.apk", "ff00"); },
     R"({"module":"download","method":"download","data":{"url":"http://a/x.apk","md5":"ff00"}})"},
    {"downloadApkWithoutDigest", [](PlatformInterface* p) { p->downloadApk("http://a/x.apk", nullptr); },
     R"({"module":"download","method":"download","data":{"url":"http://a/x.apk"}})"},
    {"openWifi", [](PlatformInterface* p) { p->openWifi(); }, R"({"module":"wifi","method":"openWifi"})"},
    {"closeWifi", [](PlatformInterface* p) { p->closeWifi(); }, R"({"module":"wifi","method":"closeWifi"})"},
    {"getWifiStatus", [](PlatformInterface* p) { p->getWifiStatus(); },
     R"({"module":"wifi","method":"getWifiStatus"})"},
    {"connectDidozi", [](PlatformInterface* p) { p->connectDidozi("Cafe"); },
     R"({"module":"wifi","method":"connectDidozi","data":{"ssid":"Cafe"}})"},
    {"connectSecurity", [](PlatformInterface* p) { p->connectSecurity("Home", "me", "pw"); },
     R"({"module":"wifi","method":"connectSecurity","data":{"ssid":"Home","identify":"me","password":"pw"}})"},
    {"connectSecurityNoIdentity", [](PlatformInterface* p) { p->connectSecurity("Home", nullptr, "pw"); },
     R"({"module":"wifi","method":"connectSecurity","data":{"ssid":"Home","password":"pw"}})"},
    {"connectSecurityOpen", [](PlatformInterface* p) { p->connectSecurity("Home", nullptr, nullptr); },
     R"({"module":"wifi","method":"connectSecurity","data":{"ssid":"Home"}})"},
    {"forget", [](PlatformInterface* p) { p->forget("Home"); },
     R"({"module":"wifi","method":"forget","data":{"ssid":"Home"}})"},
    {"sendAccessPointChangeOn", [](PlatformInterface* p) { p->sendAccessPointChange(true); },
     R"({"module":"wifi","method":"sendAccessPointChange","data":{"sendAccessPointChange":true}})"},
    {"sendAccessPointChangeOff", [](PlatformInterface* p) { p->sendAccessPointChange(false); },
     R"({"module":"wifi","method":"sendAccessPointChange","data":{"sendAccessPointChange":false}})"},
    {"getWifiTitle", [](PlatformInterface* p) { p->getWifiTitle(); }, R"({"module":"wifi","method":"getWifiTitle"})"},
    {"blurImageFile", [](PlatformInterface* p) { p->blurImageFile("/w/a.jpg", "/w/blur_a.jpg"); },
     R"({"module":"common","method":"blurImageFile","data":{"srcPath":"/w/a.jpg","dstPath":"/w/blur_a.jpg"}})"},
    {"getBootStart", [](PlatformInterface* p) { p->getBootStart(); }, R"({"module":"common","method":"getBootStart"})"},
    {"setBootStart", [](PlatformInterface* p) { p->setBootStart(true); },
     R"({"module":"common","method":"setBootStart","data":{"bootStart":true}})"},
    {"sendEvent", [](PlatformInterface* p) { p->sendEvent("1", "main", "click", "tv"); },
     R"({"module":"analysis","method":"sendEvent","data":{"id":"1","categery":"main","action":"click","label":"tv","value":0}})"},
    {"getChannel", [](PlatformInterface* p) { p->getChannel(); }, R"({"module":"common","method":"getChannel"})"},
    {"getHotWallpaperUrl", [](PlatformInterface* p) { p->getHotWallpaperUrl(); },
     R"({"module":"common","method":"getHotWallpaperUrl"})"},
    {"getApplist", [](PlatformInterface* p) { p->deleAppInfoDataVec(p->getApplist()); },
     R"({"module":"app","method":"getAppList"})"},
    {"getAccessPoints", [](PlatformInterface* p) { p->deleWifiInfoVec(p->getAccessPoints()); },
     R"({"module":"wifi","method":"getAccessPoints"})"},
    {"getAccessPointBySSID", [](PlatformInterface* p) { delete p->getAccessPointBySSID("Home"); },
     R"({"module":"wifi","method":"getAccessPointBySSID","data":{"ssid":"Home"}})"},
    {"getDownloadImage",
     [](PlatformInterface* p) { p->getDownloadImage("http://w/a.jpg", 7, "svc", "/files/wallpaper"); },
     R"({"module":"download","method":"downloadImage","data":{"url":"http://w/a.jpg","tag":7,"service":"svc",)"
     R"("fileName":"100c079a3e6ba0593ca5a8df70bec4e4.jpg","savePath":"/files/wallpaper"}})"},
};

}  // namespace

TEST_F(RequestTextTest, EveryOperationSendsItsExactText) {
    for (const RequestCase& c : kRequests) {
        SCOPED_TRACE(c.name);
        // A new host per row starts with no recorded requests, so a count of 1 shows that the call
        // sent one request and no extra ones.
        FakeHostChannel host;
        c.call(platform());
        // An assertion, since the next line reads element 0. A wrong text is just an expectation,
        // so the remaining rows still run.
        ASSERT_EQ(host.requests.size(), 1u);
        EXPECT_EQ(host.requests[0], c.text);
    }
}

TEST_F(RequestTextTest, ArgumentsCannotAddOrChangeMembers) {
    // Pasted in unescaped, the first would close the ssid string and add a password member, the
    // second would escape the closing quote with its last backslash, the third would put raw
    // control characters into a JSON string, and the fourth would try to close the data and begin
    // another object. The last has three-byte characters and a four-byte one, which must survive
    // unchanged.
    const std::string hostile[] = {
        R"(a","password":"x)",      "back\\slash\\", std::string("ctl\x01\n\t\x1f end"),
        "\"}],{\"module\":\"app\"", "网络 📶",
    };
    for (const std::string& ssid : hostile) {
        SCOPED_TRACE(ssid);
        FakeHostChannel host;
        platform()->connectSecurity(ssid.c_str(), nullptr, nullptr);
        rapidjson::Document d;
        d.Parse(host.lastRequest().c_str());
        ASSERT_FALSE(d.HasParseError());
        // Exactly module, method and data: a member smuggled in at the top level would make it
        // four.
        EXPECT_EQ(d.MemberCount(), 3u);
        EXPECT_STREQ(d["module"].GetString(), "wifi");
        EXPECT_STREQ(d["method"].GetString(), "connectSecurity");
        // The null identity and password send no members, so ssid stands alone. With the first
        // hostile string, a second member here would be the injected password.
        ASSERT_EQ(d["data"].MemberCount(), 1u);
        // Parsing undoes the escaping, so the host must read back the same bytes that were passed
        // in.
        EXPECT_EQ(std::string(d["data"]["ssid"].GetString()), ssid);
    }
}

TEST_F(RequestTextTest, NullArgumentsAreSentEmpty) {
    FakeHostChannel host;
    // Both keys stay present with empty values, unlike the null password or digest in the table
    // above, whose members are dropped.
    platform()->openApp(nullptr, nullptr);
    EXPECT_EQ(host.lastRequest(), R"({"module":"app","method":"openApp","data":{"pkgName":"","className":""}})");
}

TEST_F(RequestTextTest, WithoutAChannelEveryRequestAnswersEmpty) {
    // No FakeHostChannel is created in this test, as it would take the place of the missing
    // channel.
    setHostChannel(nullptr);
    EXPECT_EQ(platform()->request(R"({"module":"common","method":"getFilesDir"})"), "");
    // A null request has to be answered with an empty string too, not read.
    EXPECT_EQ(platform()->request(nullptr), "");
    EXPECT_EQ(platform()->getFilesDir(), "");
    // An empty answer holds no number, so the call returns this fixed fallback instead of 0.
    EXPECT_EQ(platform()->getAndroidTime(), 1430435678);
}

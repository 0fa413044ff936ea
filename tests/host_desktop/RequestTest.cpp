// Requests that answer at once, and requests the box cannot read.

#include "host/common/BoxFileError.h"
#include "tests/host_desktop/BoxFixture.h"

using RequestTest = BoxFixture;

TEST_F(RequestTest, SimpleAnswers) {
    // The fixed clock is what getTime must answer in milliseconds: 2024-05-01 00:00Z is 1714521600
    // s, 08:30 adds 30600 s, and times 1000 that gives 1714552200000.
    openBox(R"({"channel": "shop", "wallpaperService": "http://127.0.0.1:8090/hot.json",
                "bootStart": true, "clock": "2024-05-01T08:30:00Z"})");
    // The reply is a std::string here because two of the expected answers are built from dataDir_
    // at run time.
    struct Case {
        const char* request;
        std::string reply;
    };
    const Case cases[] = {
        {R"({"module":"common","method":"getFilesDir"})", dataDir_},
        {R"({"module":"common","method":"getCacheDir"})", dataDir_ + "/cache"},
        {R"({"module":"common","method":"getChannel"})", "shop"},
        {R"({"module":"common","method":"getHotWallpaperUrl"})", "http://127.0.0.1:8090/hot.json"},
        {R"({"module":"common","method":"getBootStart"})", "true"},
        {R"({"module":"time","method":"getTime"})", "1714552200000"},
        {R"({"module":"wifi","method":"getWifiStatus"})", "3"},
        {R"({"module":"wifi","method":"getWifiTitle"})", "Status_NoConnect"},
        {R"({"module":"analysis","method":"sendEvent","data":{"id":"1","categery":"c","action":"a","label":"l","value":0}})",
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(request(c.request), c.reply) << c.request;
    // The reply above proves just the path's text; the directory must also exist by the time a
    // caller has been told of it.
    EXPECT_TRUE(std::filesystem::is_directory(dataDir_ + "/cache"));
}

TEST_F(RequestTest, UnreadableAndUnknownRequestsAnswerEmpty) {
    openBox("{}");
    struct Case {
        const char* request;
        const char* reply;
    };
    // From no JSON at all, through a missing or mistyped module, to unknown names and data of the
    // wrong type. The last case differs: its method is known, so a pkgName that is no string reads
    // as a package that is not installed.
    const Case cases[] = {
        {"", ""},
        {"not json", ""},
        {"[]", ""},
        {R"({"method":"getTime"})", ""},
        {R"({"module":7,"method":"getTime"})", ""},
        {R"({"module":"time","method":"getTimeZone"})", ""},
        {R"({"module":"radio","method":"tune"})", ""},
        {R"({"module":"app","method":"openApp","data":"com.a"})", ""},
        {R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":12}})", "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(request(c.request), c.reply) << c.request;
    settle();
    EXPECT_TRUE(sent_.empty());
}

TEST_F(RequestTest, BootStartIsStoredAndSurvivesAReopen) {
    openBox("{}");
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "false");
    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":true}})");
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
    reopen();
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "true");
    // False is also the answer of an empty box file, but true is already stored here: a change
    // back that was not written would read as true after the reopen.
    request(R"({"module":"common","method":"setBootStart","data":{"bootStart":false}})");
    reopen();
    EXPECT_EQ(request(R"({"module":"common","method":"getBootStart"})"), "false");
}

TEST_F(RequestTest, AnUnusableDataDirectoryIsAnError) {
    writeFile(dir_ + "/plain-file", "x");
    writeFile(boxFile(), "{}");
    // A directory cannot be made below a regular file, whatever rights the test runs with. The box
    // is opened directly because this test needs its own data directory.
    EXPECT_THROW(desktop::DesktopBox::open(boxFile(), dir_ + "/plain-file/data"), desktop::BoxFileError);
}

namespace {

class BoxLocaleTest : public BoxFixture {};

TEST_F(BoxLocaleTest, TheBoxFileSaysTheLanguageZoneModelAndSupport) {
    // 2025-07-01 12:00Z: summer time in New York.
    openBox(R"({"clock":"2025-07-01T12:00:00Z","locale":"en-US","timeZone":"America/New_York",)"
            R"("model":"Box S1","systemVersion":"9.0","support":{"forum":"bbs.example.com","phone":"400-1"}})");
    EXPECT_EQ(request(R"({"module":"common","method":"getLocale"})"), "en-US");
    // Summer time is four hours behind UTC, -4 * 3600 = -14400; the winter offset would be -18000,
    // so the zone's rule must be applied at the box's clock.
    EXPECT_EQ(request(R"({"module":"time","method":"getUtcOffset"})"), "-14400");
    EXPECT_EQ(request(R"({"module":"common","method":"getBoxInfo"})"),
              R"({"data":{"model":"Box S1","version":"9.0","forum":"bbs.example.com","phone":"400-1"}})");
}

TEST_F(BoxLocaleTest, WithoutThemTheBoxIsAShanghaiBoxInChineseThatTellsNothingMore) {
    openBox(R"({"clock":"2025-07-01T12:00:00Z"})");
    EXPECT_EQ(request(R"({"module":"common","method":"getLocale"})"), "zh-CN");
    EXPECT_EQ(request(R"({"module":"time","method":"getUtcOffset"})"), "28800");
    // Members the box file does not give are left out of the reply, not sent as empty strings.
    EXPECT_EQ(request(R"({"module":"common","method":"getBoxInfo"})"), R"({"data":{}})");
}

}  // namespace

// The apps behind the market, live-TV and video buttons: choosing them at
// start, OK by app state, and the host's download, install and removal
// reports, checked against the requests the fake host records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/DownLoadApkData.h"
#include "Classes/home/HomeDefaults.h"
#include "Classes/home/MainBtnContainerLayer.h"
#include "Classes/home/MainBtnLayer.h"
#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

using Strip = MainBtnContainerLayer;
// Settings keys under which the strip stores the chosen TV and video packages. They are written
// out here so that a changed key, which would lose stored choices, makes the tests fail.
constexpr const char* kTvKey = "main.tv.packagename";
constexpr const char* kMoveKey = "main.move.packagename";

// One entry of the host's app list: "com.a" gets the class "com.a.Main". Nothing is escaped, so
// pass no quotes or backslashes.
std::string appJson(const std::string& pkg, const std::string& label) {
    return R"({"pkgName":")" + pkg + R"(","className":")" + pkg + R"(.Main","label":")" + label + R"("})";
}

// The record for an install or removal report, with the same ".Main" class rule as appJson. It
// sets no download address.
AppInfoData installedApp(const std::string& pkg, const std::string& label) {
    AppInfoData app;
    app.setPackageName(pkg);
    app.setClassName(pkg + ".Main");
    app.setLabel(label);
    return app;
}

// Adds preferred app lists and a scripted host app list to the home test bed. Call installed()
// before openStrip(), because the strip picks its apps there; without it the host gives no list at
// all.
class MainBtnAppsTest : public HomeTestEnv {
protected:
    void SetUp() override {
        // Must run first: it sets the search paths that include files_ and drops the old
        // PlatformInterface, both of which the list lookups below depend on.
        HomeTestEnv::SetUp();
        // The package's own preferred lists win where it has them.
        if (PlatformInterface::getInstance()->getTvList().size() < 2) {
            // Tests index tvList_[0] and tvList_[1], so at least two entries are needed.
            files_.write("tvList.txt", "com.first.tv,com.second.tv,com.third.tv");
        }
        if (PlatformInterface::getInstance()->getMoveList().empty()) {
            files_.write("moveList.txt", "com.first.video");
        }
        // Asked again because the file may have been written just now.
        tvList_ = PlatformInterface::getInstance()->getTvList();
    }
    // The host's installed apps, as its getAppList reply.
    void installed(const std::vector<std::string>& apps) {
        std::string list;
        // The comma goes before an entry unless it is the first. An empty vector gives "list":[],
        // a valid answer with no apps, which the strip treats differently from no answer.
        for (const std::string& a : apps) list += (list.empty() ? "" : ",") + a;
        host_.reply("app", "getAppList", R"({"data":{"list":[)" + list + "]}}");
    }
    // A strip that has chosen its apps and opened (tiles exist).
    Strip* openStrip() {
        Strip* strip = Strip::create();
        root()->addChild(strip);
        strip->checkTvAndMove();
        strip->openUpOper();
        // Time stands still unless stepped, so the opening needs this to finish.
        advance(0.4);
        return strip;
    }
    // Plays the host's download report: status 1 with a file path means done, status 0 means
    // failed. The strip finds the buttons concerned by the address.
    static void report(Strip* strip, const std::string& url, int status, const std::string& path) {
        DownLoadApkData data;
        data.setUrl(url);
        data.setStatus(status);
        data.setFilePath(path);
        strip->downloadApkCallback(&data);
    }
    // Counts direct children of homeLayer, where the overlays go; a true comparison adds 1.
    size_t toasts() const {
        size_t n = 0;
        for (Node* child : root()->getChildren()) n += std::string(child->getTypeName()) == "ToastLayer";
        return n;
    }

    std::vector<std::string> tvList_;
};

// The app flags as these tests see them: 0 is installed, 1 a default still to be downloaded, 2 a
// failed download, 3 a downloaded package waiting for its install.
TEST_F(MainBtnAppsTest, FirstRunTakesTheFirstInstalledPreferredAppsAndStoresThem) {
    // Listed against the order of preference, so taking the host's first match would wrongly give
    // "Second TV".
    installed({appJson(tvList_[1], "Second TV"), appJson(tvList_[0], "First TV"), appJson("com.other", "Other")});
    Strip* strip = openStrip();

    ASSERT_NE(strip->getTvAppInfoData(), nullptr);
    EXPECT_EQ(strip->getTvAppInfoData()->getPackageName(), tvList_[0]);  // list order wins
    EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), 0);
    EXPECT_EQ(settings()->getStringForKey(kTvKey), tvList_[0]);
    EXPECT_EQ(strip->getBtn(Strip::BTN_TV)->getLabel()->getString(), "First TV");
    EXPECT_TRUE(strip->getBtn(Strip::BTN_TV)->getIcon()->isVisible());

    // No preferred video app and no market: the defaults, to be installed.
    struct Case {
        AppInfoData* record;
        int index;
        // A language key, looked up with text() below, not the words on the tile.
        const char* label;
        const char* pkg;
        const char* url;
    };
    const Case defaults[] = {
        {strip->getMoveAppInfoData(), Strip::BTN_MOVE, "buding", HomeDefaults::kVideoPackageName,
         HomeDefaults::kVideoApkUrl},
        {strip->getMarketAppInfoData(), Strip::BTN_MARKET, "lumo_market", HomeDefaults::kMarketPackageName,
         HomeDefaults::kMarketApkUrl},
    };
    for (const Case& c : defaults) {
        ASSERT_NE(c.record, nullptr);
        EXPECT_EQ(c.record->getAppFlag(), 1);
        EXPECT_EQ(c.record->getPackageName(), c.pkg);
        EXPECT_EQ(c.record->getDownloadUrl(), c.url);
        MainBtnLayer* tile = strip->getBtn(c.index);
        EXPECT_EQ(tile->getLabel()->getString(), text(c.label));
        EXPECT_FALSE(tile->getIcon()->isVisible());
        EXPECT_EQ(tile->getProgressLabel()->getString(), text("install"));
    }
    // The default video package is stored although it isn't installed yet; the market button
    // stores no choice.
    EXPECT_EQ(settings()->getStringForKey(kMoveKey), HomeDefaults::kVideoPackageName);
    EXPECT_FALSE(settings()->hasKey("main.market.packagename"));
}

TEST_F(MainBtnAppsTest, StoredPackagesAreKeptOnlyWhileInstalled) {
    struct Case {
        const char* stored;
        bool installedNow;
        std::string expectPkg;
        int expectFlag;
    };
    // Both cases have the first preferred app installed. The stored app still wins while it is
    // there, and once it is gone the button goes to the default with flag 1, not to the preferred
    // app. The preferred list counts only when nothing is stored, as in the test above.
    const Case cases[] = {
        {"com.kept.tv", true, "com.kept.tv", 0},
        // Removed while the launcher was not running: back to the default.
        {"com.gone.tv", false, HomeDefaults::kTvPackageName, 1},
    };
    for (const Case& c : cases) {
        // Set again in each pass, because the previous one left its own result under this key.
        settings()->setStringForKey(kTvKey, c.stored);
        installed(c.installedNow ? std::vector<std::string>{appJson(c.stored, "Kept"), appJson(tvList_[0], "Preferred")}
                                 : std::vector<std::string>{appJson(tvList_[0], "Preferred")});
        // Not openStrip(): the choice is made and stored without opening the strip.
        Strip* strip = Strip::create();
        root()->addChild(strip);
        strip->checkTvAndMove();
        EXPECT_EQ(strip->getTvAppInfoData()->getPackageName(), c.expectPkg) << c.stored;
        EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), c.expectFlag) << c.stored;
        EXPECT_EQ(settings()->getStringForKey(kTvKey), c.expectPkg) << c.stored;
        strip->removeFromParent();
    }
}

TEST_F(MainBtnAppsTest, NoAppListMeansNoAppsAndOkDoesNothing) {
    Strip* strip = openStrip();  // the host answers nothing
    EXPECT_EQ(strip->getTvAppInfoData(), nullptr);
    EXPECT_EQ(strip->getMarketAppInfoData(), nullptr);
    // Counted after openStrip(), which sends requests of its own.
    const size_t before = host_.requests.size();
    strip->tvBtnAction();
    strip->moveBtnAction();
    strip->marketBtnAction();
    EXPECT_EQ(host_.requests.size(), before);
    // With nothing stored, the next start can still choose from the preferred list. Storing a
    // default here would let one unanswered request decide for good.
    EXPECT_FALSE(settings()->hasKey(kTvKey));
}

TEST_F(MainBtnAppsTest, DefaultAppDownloadsInstallsAndThenOpens) {
    // An empty list, not a missing one, so the buttons get their default apps. The TV record then
    // goes from flag 1 through 3 to 0.
    installed({});
    Strip* strip = openStrip();
    MainBtnLayer* tile = strip->getBtn(Strip::BTN_TV);

    strip->tvBtnAction();
    ASSERT_EQ(host_.requestsFor("download", "download").size(), 1u);
    // The whole text is compared, which also shows that no md5 member is sent for a default app.
    EXPECT_EQ(host_.requestsFor("download", "download")[0],
              std::string(R"({"module":"download","method":"download","data":{"url":")") + HomeDefaults::kTvApkUrl +
                  R"("}})");
    EXPECT_NE(tile->getSpinner(), nullptr);
    EXPECT_EQ(tile->getProgressLabel()->getString(), text("downloading"));

    // The finished download asks for the install by itself, with no second OK.
    report(strip, HomeDefaults::kTvApkUrl, 1, "/data/tv.apk");
    EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), 3);
    EXPECT_EQ(tile->getSpinner(), nullptr);
    EXPECT_EQ(tile->getProgressLabel()->getString(), text("install"));
    ASSERT_EQ(host_.requestsFor("common", "installApk").size(), 1u);
    EXPECT_NE(host_.requestsFor("common", "installApk")[0].find(R"("apkPath":"/data/tv.apk")"), std::string::npos);

    // OK before the host reports the install asks to install again.
    strip->tvBtnAction();
    // One request came from the download report and one from this OK; flag 3 means the file is
    // already there to install.
    EXPECT_EQ(host_.requestsFor("common", "installApk").size(), 2u);

    AppInfoData added = installedApp(HomeDefaults::kTvPackageName, "Live TV");
    strip->installApkCallback(&added);
    // The report is matched by package name, and its label replaces the default's on the tile.
    EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), 0);
    EXPECT_EQ(tile->getLabel()->getString(), "Live TV");
    EXPECT_EQ(tile->getProgressLabel()->getString(), "");
    EXPECT_TRUE(tile->getIcon()->isVisible());
    EXPECT_EQ(settings()->getStringForKey(kTvKey), HomeDefaults::kTvPackageName);

    strip->tvBtnAction();
    ASSERT_EQ(host_.requestsFor("app", "openApp").size(), 1u);
    // The class name to open is the ".Main" one that installedApp() put into the report.
    EXPECT_EQ(host_.requestsFor("app", "openApp")[0],
              std::string(R"({"module":"app","method":"openApp","data":{"pkgName":")") + HomeDefaults::kTvPackageName +
                  R"(","className":")" + HomeDefaults::kTvPackageName + R"(.Main"}})");
}

TEST_F(MainBtnAppsTest, FailedDownloadToastsOnceAndRetries) {
    installed({});
    Strip* strip = openStrip();
    // Two buttons that download from the same address.
    auto* shared = new AppInfoData(strip->getTvAppInfoData());
    strip->setMoveAppInfoData(shared);
    strip->tvBtnAction();

    report(strip, HomeDefaults::kTvApkUrl, 0, "");
    // One toast for the report, not one for each matching button.
    EXPECT_EQ(toasts(), 1u);
    for (AppInfoData* app : {strip->getTvAppInfoData(), strip->getMoveAppInfoData()}) {
        EXPECT_EQ(app->getAppFlag(), 2);
        EXPECT_EQ(app->getFilePath(), "");
    }
    EXPECT_EQ(strip->getBtn(Strip::BTN_TV)->getSpinner(), nullptr);
    EXPECT_EQ(strip->getBtn(Strip::BTN_TV)->getProgressLabel()->getString(), text("install"));
    // Long enough for the toast to run out and remove itself.
    advance(2.1);
    EXPECT_EQ(toasts(), 0u);

    strip->moveBtnAction();  // retry
    // The TV button's first request and this retry: flag 2 makes OK download again, from either
    // button.
    EXPECT_EQ(host_.requestsFor("download", "download").size(), 2u);
    report(strip, HomeDefaults::kTvApkUrl, 1, "/data/tv.apk");
    EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), 3);
    EXPECT_EQ(strip->getMoveAppInfoData()->getAppFlag(), 3);
    // Each matching button asks for its own install, so one finished download leads to two
    // requests.
    EXPECT_EQ(host_.requestsFor("common", "installApk").size(), 2u);
}

TEST_F(MainBtnAppsTest, ReportsForNoButtonChangeNothing) {
    installed({appJson(tvList_[0], "TV")});
    Strip* strip = openStrip();
    const std::string before = strip->getMarketAppInfoData()->getDownloadUrl();
    report(strip, "http://elsewhere/app.apk", 1, "/data/x.apk");
    // An installed app has an empty address as well. Matching on equality alone would mark the TV
    // app as a failed download.
    report(strip, "", 0, "");  // no address at all: the installed app stays
    EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), 0);
    EXPECT_EQ(strip->getMarketAppInfoData()->getAppFlag(), 1);
    EXPECT_TRUE(host_.requestsFor("common", "installApk").empty());
    // The finished download for an unknown address shows no toast; the failed one does, even with
    // no button to blame.
    EXPECT_EQ(toasts(), 1u);  // the failed one still tells the viewer
}

TEST_F(MainBtnAppsTest, RemovedAppFallsBackToTheDefault) {
    installed({appJson(tvList_[0], "TV"), appJson(HomeDefaults::kMarketPackageName, "Shop")});
    Strip* strip = openStrip();
    ASSERT_EQ(strip->getMarketAppInfoData()->getAppFlag(), 0);

    // The fake host's list still names this app, so the fallback has to follow from the report;
    // choosing from the list again would bring the removed app back.
    AppInfoData tv = installedApp(tvList_[0], "TV");
    strip->unInstallApkCallback(&tv);
    EXPECT_EQ(strip->getTvAppInfoData()->getPackageName(), HomeDefaults::kTvPackageName);
    EXPECT_EQ(strip->getTvAppInfoData()->getAppFlag(), 1);
    EXPECT_EQ(settings()->getStringForKey(kTvKey), HomeDefaults::kTvPackageName);
    MainBtnLayer* tile = strip->getBtn(Strip::BTN_TV);
    EXPECT_EQ(tile->getLabel()->getString(), text("hdp"));
    EXPECT_FALSE(tile->getIcon()->isVisible());
    EXPECT_EQ(tile->getProgressLabel()->getString(), text("install"));

    AppInfoData market = installedApp(HomeDefaults::kMarketPackageName, "Shop");
    strip->unInstallApkCallback(&market);
    EXPECT_EQ(strip->getMarketAppInfoData()->getAppFlag(), 1);
    // The market button returns to its default in the same way, though it has no stored choice to
    // replace.
    EXPECT_EQ(strip->getBtn(Strip::BTN_MARKET)->getLabel()->getString(), text("lumo_market"));
}

TEST_F(MainBtnAppsTest, ChoosingAnAppWhileItsDefaultDownloadsStopsTheSpinner) {
    installed({});
    Strip* strip = openStrip();
    strip->moveBtnAction();
    ASSERT_NE(strip->getBtn(Strip::BTN_MOVE)->getSpinner(), nullptr);

    // Lives on the stack and is gone before TearDown destroys the strip, so a kept pointer would
    // dangle. That is why the record is compared with its address below.
    AppInfoData chosen = installedApp("com.chosen.video", "Chosen");
    strip->moveBtnChangeAction(&chosen);
    MainBtnLayer* tile = strip->getBtn(Strip::BTN_MOVE);
    // The chosen app has no download address, so a later report for the default no longer finds
    // this button; the spinner has to stop at the change itself.
    EXPECT_EQ(tile->getSpinner(), nullptr);
    EXPECT_EQ(tile->getLabel()->getString(), "Chosen");
    EXPECT_EQ(tile->getProgressLabel()->getString(), "");
    EXPECT_TRUE(tile->getIcon()->isVisible());
    EXPECT_EQ(strip->getMoveAppInfoData()->getPackageName(), "com.chosen.video");
    EXPECT_NE(strip->getMoveAppInfoData(), &chosen);  // a copy of its own
    EXPECT_EQ(settings()->getStringForKey(kMoveKey), "com.chosen.video");

    strip->tvBtnChangeAction(nullptr);  // nothing to choose: no change
    // Still the default that openStrip() stored for the empty app list.
    EXPECT_EQ(settings()->getStringForKey(kTvKey), HomeDefaults::kTvPackageName);
}

// The host may install the default app some other way while the button is
// still downloading it; the installed copy has no download address, so no
// download report would ever stop the spinner later.
TEST_F(MainBtnAppsTest, AnInstallReportDuringTheDownloadStopsTheSpinner) {
    installed({});
    Strip* strip = openStrip();
    strip->moveBtnAction();
    MainBtnLayer* tile = strip->getBtn(Strip::BTN_MOVE);
    ASSERT_NE(tile->getSpinner(), nullptr);

    AppInfoData app = installedApp(HomeDefaults::kVideoPackageName, "Video");
    strip->installApkCallback(&app);
    EXPECT_EQ(tile->getSpinner(), nullptr);
    // The tile keeps a download flag besides its spinner, and both must be reset.
    EXPECT_EQ(tile->getDownloadFlag(), MainBtnLayer::DOWNLOAD_STOPPED);
    EXPECT_TRUE(tile->getIcon()->isVisible());
    EXPECT_EQ(strip->getMoveAppInfoData()->getAppFlag(), 0);
}

}  // namespace

TEST_F(MainBtnAppsTest, WithoutAPackageSourceAnEmptyButtonSaysSoAndKeepsNoChoice) {
    // Must be scripted before openStrip(), where the strip decides whether it can offer defaults.
    // The tests above script no such answer and do get them.
    host_.reply("download", "hasPackageSource", "false");
    settings()->setStringForKey(kTvKey, "com.gone.tv");  // removed while the launcher was not running
    installed({appJson("com.first.video", "Player")});
    settings()->setStringForKey(kMoveKey, "com.first.video");
    Strip* strip = openStrip();

    // No default to download: the button keeps its own name and icon, and
    // no made-up app is stored as the choice, so the next start looks again.
    MainBtnLayer* tile = strip->getBtn(Strip::BTN_TV);
    // The button's own name, not the "hdp" label of the default app.
    EXPECT_EQ(tile->getLabel()->getString(), text("tv_live"));
    EXPECT_TRUE(tile->getIcon()->isVisible());
    // A tile that has shown no progress may have no label for it, so both a missing and an empty
    // one pass.
    EXPECT_TRUE(!tile->getProgressLabel() || tile->getProgressLabel()->getString().empty());
    // The record exists but has no address, unlike the case with no app list, where the record
    // itself is null.
    EXPECT_EQ(strip->getTvAppInfoData()->getDownloadUrl(), "");
    EXPECT_EQ(settings()->getStringForKey(kTvKey), "");
    EXPECT_EQ(strip->getBtn(Strip::BTN_MARKET)->getLabel()->getString(), text("market"));

    // OK says so in a toast, and asks for no download.
    strip->tvBtnAction();
    strip->marketBtnAction();
    // One for each press; both are still up because no time has been stepped.
    EXPECT_EQ(toasts(), 2u);
    EXPECT_TRUE(host_.requestsFor("download", "download").empty());
    EXPECT_EQ(tile->getSpinner(), nullptr);

    // The video app removed: the same empty button, no choice kept.
    AppInfoData player = installedApp("com.first.video", "Player");
    strip->unInstallApkCallback(&player);
    MainBtnLayer* video = strip->getBtn(Strip::BTN_MOVE);
    EXPECT_EQ(video->getLabel()->getString(), text("move_order"));
    EXPECT_TRUE(video->getIcon()->isVisible());
    EXPECT_EQ(video->getProgressLabel()->getString(), "");
    // Clearing the choice matters here too: storing a default package that can't be fetched would
    // keep the next start from choosing an installed player.
    EXPECT_EQ(settings()->getStringForKey(kMoveKey), "");
}

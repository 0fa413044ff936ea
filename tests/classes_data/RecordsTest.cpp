/*
 * Pins down the plain data records: their default values, their copying and who frees them. Two
 * helpers spell out the defaults of the application and version records, and they are used both
 * for fresh objects and for copies made from null, so the two ways of construction can't drift
 * apart. The ownership tests go through the platform's dele... methods, which free a container
 * together with what it holds, whereas deleting a list directly frees the list alone.
 */
#include <gtest/gtest.h>

#include "Classes/Data/AppInfoData.h"
#include "Classes/Data/AppInfoDataVec.h"
#include "Classes/Data/BlurData.h"
#include "Classes/Data/CustKeyEventData.h"
#include "Classes/Data/DownLoadApkData.h"
#include "Classes/Data/DownloadStatus.h"
#include "Classes/Data/ServiceImage.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "Classes/Data/WallpaperData.h"
#include "Classes/Data/WifiDetailData.h"
#include "Classes/Data/WifiInfo.h"
#include "Classes/Data/WifiInfoVec.h"
#include "engine/core/Texture2D.h"
#include "tests/classes_data/BridgeTest.h"

namespace {

using RecordsTest = BridgeTest;

// Text fields start empty and numeric ones at -1. A field added to the record needs a line here to
// be covered by both callers.
void expectDefaultVersionInfo(VersionUpdateInfo& v) {
    EXPECT_EQ(v.getTag(), "");
    EXPECT_EQ(v.getStatus(), -1);
    EXPECT_EQ(v.getFileSize(), -1);
    EXPECT_EQ(v.getUpdateTime(), "");
    EXPECT_EQ(v.getMd5(), "");
    EXPECT_EQ(v.getReportUrl(), "");
    EXPECT_EQ(v.getUpdateUrl(), "");
    EXPECT_EQ(v.getUpdateInfo(), "");
    EXPECT_EQ(v.getVersionCode(), -1);
    EXPECT_EQ(v.getVersionName(), "");
}

// Numbers start at 0 here, not at -1 as in the version record, so a 0 can't be told from a field
// that was never set.
void expectDefaultApp(AppInfoData& a) {
    EXPECT_EQ(a.getType(), 0);
    EXPECT_EQ(a.getPackageName(), "");
    EXPECT_EQ(a.getClassName(), "");
    EXPECT_EQ(a.getIconPath(), "");
    EXPECT_EQ(a.getLabel(), "");
    EXPECT_EQ(a.getVerName(), "");
    EXPECT_EQ(a.getVerCode(), 0);
    EXPECT_EQ(a.getDownloadUrl(), "");
    EXPECT_EQ(a.getIndex(), 0);
    EXPECT_EQ(a.getAppFlag(), 0);
    EXPECT_EQ(a.getFilePath(), "");
}

}  // namespace

TEST_F(RecordsTest, DefaultsAreTheDocumentedOnes) {
    WifiDetailData detail;
    EXPECT_EQ(detail.getSubIp(), "0.0.0.0");
    EXPECT_EQ(detail.getSubMask(), "0.0.0.0");
    EXPECT_EQ(detail.getSubDnsServer(), "0.0.0.0");
    EXPECT_EQ(detail.getSubGateway(), "0.0.0.0");
    EXPECT_EQ(detail.getSubSecurity(), -1);
    EXPECT_EQ(detail.getSubTitle(), "");
    EXPECT_EQ(detail.getSubWifiStatus(), "");
    EXPECT_EQ(detail.getSubDetailState(), "");

    WifiInfo wifi;
    EXPECT_FALSE(wifi.getLock());
    EXPECT_EQ(wifi.getLevel(), -1);
    EXPECT_EQ(wifi.getNetworkId(), -1);

    WallpaperData wallpaper;
    EXPECT_EQ(wallpaper.getFlag(), -1);
    EXPECT_EQ(wallpaper.getHits(), 0L);

    ServiceImage image;
    EXPECT_EQ(image.getStatus(), -1);
    EXPECT_EQ(image.getIndex(), 0);
    EXPECT_EQ(image.getTexture2D(), nullptr);

    EXPECT_EQ(DownLoadApkData().getStatus(), 0);
    EXPECT_EQ(DownloadStatus().getProgress(), 0);
    EXPECT_FALSE(BlurData().getResult());
    EXPECT_EQ(CustKeyEventData().getKeyCode(), engine::KeyCode::KEY_NONE);

    VersionUpdateInfo info;
    expectDefaultVersionInfo(info);
    AppInfoData app;
    expectDefaultApp(app);
}

// Every field is given a value other than its default, so a field forgotten in the copy shows up
// as the default: an index left out would read 0 instead of 4. A new field needs both a setter
// call and a check here.
TEST_F(RecordsTest, CopiesCarryEveryField) {
    AppInfoData source;
    source.setType(3);
    source.setPackageName("com.tv.live");
    source.setClassName("com.tv.live.Main");
    source.setIconPath("/icons/live.png");
    source.setLabel("直播");
    source.setVerName("2.1");
    source.setVerCode(21);
    source.setDownloadUrl("http://apps.example/live.apk");
    source.setIndex(4);
    source.setAppFlag(3);
    source.setFilePath("/cache/live.apk");
    // Copying goes through a constructor that takes a pointer, which is why null is a possible
    // source and has a test of its own.
    AppInfoData copy(&source);
    EXPECT_EQ(copy.getType(), 3);
    EXPECT_EQ(copy.getPackageName(), "com.tv.live");
    EXPECT_EQ(copy.getClassName(), "com.tv.live.Main");
    EXPECT_EQ(copy.getIconPath(), "/icons/live.png");
    EXPECT_EQ(copy.getLabel(), "直播");
    EXPECT_EQ(copy.getVerName(), "2.1");
    EXPECT_EQ(copy.getVerCode(), 21);
    EXPECT_EQ(copy.getDownloadUrl(), "http://apps.example/live.apk");
    EXPECT_EQ(copy.getIndex(), 4);
    EXPECT_EQ(copy.getAppFlag(), 3);
    EXPECT_EQ(copy.getFilePath(), "/cache/live.apk");

    VersionUpdateInfo offer;
    offer.setTag("update.dialog.tag");
    offer.setStatus(2);
    offer.setFileSize(1234);
    offer.setUpdateTime("2015-05-01");
    offer.setMd5("abc");
    offer.setReportUrl("r");
    offer.setUpdateUrl("u");
    offer.setUpdateInfo("a\r\nb");
    offer.setVersionCode(7);
    offer.setVersionName("1.7");
    // The line break inside the update text must survive the copy unchanged.
    VersionUpdateInfo kept(&offer);
    EXPECT_EQ(kept.getTag(), "update.dialog.tag");
    EXPECT_EQ(kept.getStatus(), 2);
    EXPECT_EQ(kept.getFileSize(), 1234);
    EXPECT_EQ(kept.getUpdateTime(), "2015-05-01");
    EXPECT_EQ(kept.getMd5(), "abc");
    EXPECT_EQ(kept.getReportUrl(), "r");
    EXPECT_EQ(kept.getUpdateUrl(), "u");
    EXPECT_EQ(kept.getUpdateInfo(), "a\r\nb");
    EXPECT_EQ(kept.getVersionCode(), 7);
    EXPECT_EQ(kept.getVersionName(), "1.7");
}

TEST_F(RecordsTest, CopyOfNullIsADefaultRecord) {
    // The cast gives the null the record's pointer type, so the copying constructor is the one
    // chosen. It must fall back to the defaults instead of reading through the pointer.
    AppInfoData app(static_cast<AppInfoData*>(nullptr));
    expectDefaultApp(app);
    VersionUpdateInfo info(static_cast<VersionUpdateInfo*>(nullptr));
    expectDefaultVersionInfo(info);
}

TEST_F(RecordsTest, ReleasingListsDeletesOnlyTheRecordsTheyHold) {
    // Under the sanitizers a missed record leaks and a null slot freed twice
    // aborts; either fails this case.
    auto* apps = new AppInfoDataVec();
    // Nulls at the start, in the middle and at the end are tried across the two lists; the release
    // has to step over them and still reach the records behind them.
    apps->items = {new AppInfoData(), nullptr, new AppInfoData()};
    platform()->deleAppInfoDataVec(apps);

    auto* networks = new WifiInfoVec();
    networks->items = {nullptr, new WifiInfo(), nullptr};
    platform()->deleWifiInfoVec(networks);

    // Releasing a null list does nothing, which lets callers pass on a failed request's result
    // unchecked.
    platform()->deleAppInfoDataVec(nullptr);
    platform()->deleWifiInfoVec(nullptr);

    // A list's own destructor leaves its records alone.
    auto* app = new AppInfoData();
    auto* list = new AppInfoDataVec();
    list->items.push_back(app);
    // Only the container goes. The record is written and read afterwards, which would touch freed
    // memory if the destructor had deleted it, and the test then has to delete it itself.
    delete list;
    app->setLabel("still here");
    EXPECT_EQ(app->getLabel(), "still here");
    delete app;
}

TEST_F(RecordsTest, ServiceImageOwnsItsTexture) {
    auto* texture = new engine::Texture2D();
    texture->retain();  // the test's own reference, to watch the count
    auto* image = new ServiceImage();
    image->setTexture2D(texture);
    // The two references are the image's and the test's. Deleting the image must give back exactly
    // one, leaving 1; without the test's own reference the texture would be destroyed and its
    // count could not be read.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    platform()->deleServiceImage(image);
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
    platform()->deleServiceImage(nullptr);
}

// Service images: a downloaded image is loaded in the background and
// announced under its service; records naming any other event are dropped;
// whatever nobody hears is released, texture and all.

#include <string>
#include <vector>

#include "Classes/Data/ServiceImage.h"
#include "tests/classes_wallpaper/WallpaperFixture.h"
#include "tests/support/EventCapture.h"

namespace {

struct Announced {
    std::string name;
    int index;
    std::string service;
    bool cached;
    int status;
};

class ImageLoadingTest : public WallpaperFixture {
protected:
    void SetUp() override {
        WallpaperFixture::SetUp();
        files_.write("wallpaper/abc.jpg", fixtures::jpeg(384, 216));
    }
    // Keeps what a receiver sees of each image record, and releases it.
    std::function<void(void*)> keep(std::vector<Announced>& into) {
        return [&into](void* data) {
            auto* image = static_cast<ServiceImage*>(data);
            into.push_back({image->getTextureName(), image->getIndex(), image->getService(),
                            cache()->getTextureForKey(image->getTextureName()) != nullptr, image->getStatus()});
            PlatformInterface::getInstance()->deleServiceImage(image);
        };
    }
    static std::string report(int status, const std::string& service, const std::string& file = "abc.jpg") {
        return R"({"module":"download","action":"downloadImageCallback","data":{"status":)" + std::to_string(status) +
               R"(,"fileName":")" + file + R"(","tag":7,"service":")" + service + R"("}})";
    }
};

TEST_F(ImageLoadingTest, ADownloadedImageIsLoadedThenAnnouncedUnderItsService) {
    std::vector<Announced> thumbs, big;
    EventCapture t(ServiceNames::kWallpaperThumb, keep(thumbs));
    EventCapture b(ServiceNames::kWallpaperBigImage, keep(big));
    lumoHostMessage(report(1, ServiceNames::kWallpaperThumb));
    EXPECT_TRUE(thumbs.empty()) << "announced only once loaded, on a later frame";
    settle();
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_EQ(thumbs[0].name, "abc.jpg");
    EXPECT_EQ(thumbs[0].index, 7);
    EXPECT_EQ(thumbs[0].service, ServiceNames::kWallpaperThumb);
    EXPECT_TRUE(thumbs[0].cached) << "the receiver finds the texture in the cache by name";

    lumoHostMessage(report(1, ServiceNames::kWallpaperBigImage));
    settle();
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].status, 1);
    // A failed download is announced at once, as failed, so that a screen
    // waiting for it can give up.
    lumoHostMessage(report(0, ServiceNames::kWallpaperBigImage, "gone.jpg"));
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(big[1].status, 0);
    EXPECT_EQ(big[1].name, "gone.jpg");
    EXPECT_FALSE(big[1].cached);
    EXPECT_EQ(thumbs.size(), 1u);
}

TEST_F(ImageLoadingTest, RecordsNamingAnyOtherEventAreDroppedUnannounced) {
    // A host message may name any event; only the two image services carry
    // an image record. The hot-list event carries a list, the app events an
    // app record: handing them an image would be read as the wrong type.
    const char* others[] = {"android.app.add",
                            "android.app.DELETE",
                            ServiceNames::kWallpaperHotList,
                            "android.wallpaper.change.action",
                            "",
                            "zar.iveruz.lumo.service.wallpaper.hot.type.imag"};
    std::vector<std::unique_ptr<EventCapture>> captures;
    int heard = 0;
    for (const char* name : others) {
        captures.push_back(std::make_unique<EventCapture>(name, [&heard](void*) { ++heard; }));
    }
    for (const char* name : others) lumoHostMessage(report(1, name));
    settle();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(cache()->getTextureForKey("abc.jpg"), nullptr) << "nothing was loaded for them";

    // Handed to the loader directly, the same.
    auto* image = new ServiceImage();
    image->setService("android.app.add");
    image->setTextureName("abc.jpg");
    image->setStatus(1);
    PlatformInterface::getInstance()->addTextureAsyncByFile(image);
    settle();
    EXPECT_EQ(heard, 0);
    PlatformInterface::getInstance()->addTextureAsyncByFile(nullptr);
    PlatformInterface::getInstance()->loadingTextureCallback(nullptr, nullptr);
}

TEST_F(ImageLoadingTest, AnImageNobodyHearsIsReleasedWithTheTextureLoadedForIt) {
    // No listener: the grid closed before the image came.
    lumoHostMessage(report(1, ServiceNames::kWallpaperThumb));
    settle();
    EXPECT_EQ(cache()->getTextureForKey("abc.jpg"), nullptr);

    // A texture that was cached before (someone shows it) stays.
    engine::Texture2D* shown = cache()->addImage("abc.jpg");
    ASSERT_NE(shown, nullptr);
    lumoHostMessage(report(1, ServiceNames::kWallpaperThumb));
    settle();
    EXPECT_EQ(cache()->getTextureForKey("abc.jpg"), shown);
}

TEST_F(ImageLoadingTest, AFileThatIsNoImageIsAnnouncedWithoutATexture) {
    files_.write("wallpaper/page.jpg", "<html>not found</html>");
    std::vector<Announced> thumbs;
    EventCapture t(ServiceNames::kWallpaperThumb, keep(thumbs));
    lumoHostMessage(report(1, ServiceNames::kWallpaperThumb, "page.jpg"));
    lumoHostMessage(report(1, ServiceNames::kWallpaperThumb, "missing.jpg"));
    settle();
    ASSERT_EQ(thumbs.size(), 2u);
    EXPECT_FALSE(thumbs[0].cached);
    EXPECT_FALSE(thumbs[1].cached);
}

TEST_F(ImageLoadingTest, ALoadStillPendingWhenTheEngineStopsLeaksNothing) {
    // The load's completion never runs; the leak checker of the sanitizer
    // build fails this test if the record is not freed with it.
    EventCapture t(ServiceNames::kWallpaperThumb, [](void* data) {
        PlatformInterface::getInstance()->deleServiceImage(static_cast<ServiceImage*>(data));
    });
    for (int i = 0; i < 5; ++i) lumoHostMessage(report(1, ServiceNames::kWallpaperThumb));
    EXPECT_EQ(t.count(), 0);
}

}  // namespace

// The wallpaper preview: its bar, choices and focus, and what applying or
// cancelling does: the exact blur request, the stored settings, the
// announced blur of the built-in wallpaper, and which textures leave the
// cache.

#include <string>

#include "Classes/Data/BlurData.h"
#include "Classes/home/MainLayer.h"
#include "Classes/settings/SettingLayer.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "tests/classes_wallpaper/WallpaperFixture.h"
#include "tests/support/EventCapture.h"

using engine::Vec2;

namespace {

// Adds to the wallpaper fixture two images of known size, helpers that put a preview under the
// scene root and take it away again, and a recorder of blur announcements. The tests drive the
// preview with its arrow methods and setWallpaperPath, which acts as OK, then look at four places
// for the effect: the layer itself, the stored settings, the requests recorded by the fake host
// and the texture cache.
class WallpaperPreviewLayerTest : public WallpaperFixture {
protected:
    void SetUp() override {
        WallpaperFixture::SetUp();
        // The sizes fix the expected scales on a 1920x1080 layer: 1920 / 1280 and 1080 / 720 both
        // give 1.5, while def.jpg fits exactly and gives 1.0.
        writeImage("abc.jpg", 1280, 720);
        writeImage("def.jpg", 1920, 1080);
    }
    WallpaperPreviewLayer* openPreview(const std::string& image = "abc.jpg") {
        preview_ = WallpaperPreviewLayer::create();
        root()->addChild(preview_, 10);
        // An empty name leaves the preview without an image, which is a state of its own that OK
        // must cope with.
        if (!image.empty()) preview_->showPreImage(image);
        return preview_;
    }
    void closePreview() {
        // Back ends here as well: the layer goes without setWallpaperPath having been called. The
        // pointer is cleared because the layer may be destroyed, and the pool is drained so that
        // releases still pending have happened before a test looks at the cache.
        root()->removeChild(preview_, true);
        preview_ = nullptr;
        engine::AutoreleasePool::current().drain();
    }
    // Every "android.wallpaper.change.action" while the test runs, as seen.
    struct Blur {
        bool result;
        std::string path;
    };
    // Declared before blurCapture on purpose: members are destroyed in reverse order, so the
    // capture, whose lambda writes here, goes before the vector does.
    std::vector<Blur> blurs;
    // The event passes its data as an untyped pointer, so the cast must match what the sender
    // passes. Result and path are copied out, and the checks do not depend on the event's object
    // afterwards.
    EventCapture blurCapture{"android.wallpaper.change.action", [this](void* data) {
                                 auto* blur = static_cast<BlurData*>(data);
                                 blurs.push_back({blur->getResult(), blur->getFilePath()});
                             }};

    // Set by openPreview and null again after closePreview, so a test must not use it between
    // closing and the next opening.
    WallpaperPreviewLayer* preview_ = nullptr;
};

TEST_F(WallpaperPreviewLayerTest, BarWithTwoChoicesAHintAndTheFocusOnUse) {
    openPreview();
    EXPECT_EQ(preview_->getContentSize(), engine::Size(1920, 1080));
    engine::LayerColor* bar = preview_->getBar();
    EXPECT_EQ(bar->getPosition(), Vec2(0, 30));
    EXPECT_EQ(bar->getContentSize(), engine::Size(1920, 150));
    EXPECT_EQ(bar->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(bar->getOpacity(), 127);
    EXPECT_EQ(bar->getLocalZOrder(), 1);

    // The positions are in the bar's own space, since the bar is the labels' parent: y 75 is half
    // its height of 150, and 703 and 1217 lie 257 to either side of the middle at 960. The tags
    // equal the focus index of each choice.
    const struct {
        engine::Label* label;
        const char* key;
        Vec2 position;
        int tag;
    } choices[] = {{preview_->getUseLabel(), "use", {703, 75}, 0},
                   {preview_->getCancelLabel(), "cancel", {1217, 75}, 1}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.label->getParent(), bar);
        EXPECT_EQ(c.label->getString(), text(c.key));
        EXPECT_EQ(c.label->getPosition(), c.position);
        EXPECT_EQ(c.label->getTag(), c.tag);
    }
    engine::Label* hint = preview_->getHintLabel();
    EXPECT_EQ(hint->getString(), text("up_down_switch_wallpaper"));
    EXPECT_EQ(hint->getAnchorPoint(), Vec2(1, 0));
    // With the anchor at the bottom right corner, the text ends at x 1895 however long its
    // translation is.
    EXPECT_EQ(hint->getPosition(), Vec2(1920 - 25, 10));

    engine::NineSliceSprite* frame = preview_->getFocusFrame();
    EXPECT_EQ(frame->getParent(), bar);
    EXPECT_EQ(frame->getContentSize(), engine::Size(286, 106));
    // The frame starts on the "use" label's position, which makes applying the default choice.
    EXPECT_EQ(frame->getPosition(), Vec2(703, 75));
    EXPECT_EQ(bar->getChildren().back(), frame) << "drawn over the choices";

    // The wallpaper covers the layer whatever its size.
    engine::Sprite* image = preview_->getImage();
    // Centred on the layer, so scaling by 1.5 makes the 1280x720 image reach all four edges. Its
    // order of 0 keeps it under the bar, which has 1.
    EXPECT_EQ(image->getPosition(), Vec2(960, 540));
    EXPECT_FLOAT_EQ(image->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(image->getScaleY(), 1.5f);
    EXPECT_EQ(image->getLocalZOrder(), 0);
}

TEST_F(WallpaperPreviewLayerTest, LeftAndRightMoveTheFocusBetweenTheTwoChoices) {
    openPreview();
    // The focus starts at 0, so this press has nowhere to go and must not wrap round to "cancel".
    preview_->leftArrowOper();
    EXPECT_EQ(preview_->getCurIndex(), 0);
    preview_->rightArrowOper();
    // The second press comes when the focus is already at 1 and must leave it there.
    preview_->rightArrowOper();
    EXPECT_EQ(preview_->getCurIndex(), 1);
    EXPECT_EQ(preview_->getFocusFrame()->getPosition(), Vec2(1217, 75));
    preview_->leftArrowOper();
    EXPECT_EQ(preview_->getCurIndex(), 0);
    EXPECT_EQ(preview_->getFocusFrame()->getPosition(), Vec2(703, 75));
}

TEST_F(WallpaperPreviewLayerTest, UsingADownloadedWallpaperAsksForItsBlurAndStoresIt) {
    // Scripted before OK is pressed, because the paths in the blur request are built from this
    // directory.
    host_.reply("common", "getFilesDir", "/data/x");
    openPreview("abc.jpg");
    preview_->setWallpaperPath();
    // The whole text is compared, so the order of the JSON members counts too. The "blur_" prefix
    // goes on the file name, not on the path: abc.jpg becomes wallpaper/blur_abc.jpg.
    EXPECT_EQ(host_.requestsFor("common", "blurImageFile"),
              std::vector<std::string>{
                  R"({"module":"common","method":"blurImageFile","data":{)"
                  R"("srcPath":"/data/x/wallpaper/abc.jpg","dstPath":"/data/x/wallpaper/blur_abc.jpg"}})"});
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag", ""), "abc.jpg");
    // The default "unset" tells a key that was not written from one written as empty.
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_tag", "unset"), "unset") << "written when the blur comes";
    EXPECT_TRUE(blurs.empty()) << "the host announces the blur";
    EXPECT_TRUE(preview_->getEnterOrBackOper());
    // Closing is the step that drops an image that was not applied, so the cache is checked after
    // it and not before.
    closePreview();
    EXPECT_NE(cache()->getTextureForKey("abc.jpg"), nullptr) << "the applied image stays for the home screen";
}

TEST_F(WallpaperPreviewLayerTest, UsingTheBuiltInWallpaperAnnouncesThePackagedBlurAtOnce) {
    openPreview("bg.jpg");
    preview_->setWallpaperPath();
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag", ""), "bg.jpg");
    // An assertion that stops the test, since the next lines read the first element.
    ASSERT_EQ(blurs.size(), 1u);
    EXPECT_TRUE(blurs[0].result);
    // A bare resource name and not a path under the files directory: this blurred picture comes
    // with the program, so the host is not asked to make it.
    EXPECT_EQ(blurs[0].path, "blur_bg.jpg");
    EXPECT_TRUE(host_.requestsFor("common", "blurImageFile").empty());
}

TEST_F(WallpaperPreviewLayerTest, CancelDropsTheImageAndChangesNothing) {
    // An earlier choice is stored first, so that an overwrite by cancel would show.
    settings()->setStringForKey("main_bg_image_normal_tag", "old.jpg");
    openPreview("abc.jpg");
    preview_->rightArrowOper();
    // Counted after the preview is open, so requests made while opening do not disturb the
    // comparison.
    const size_t requests = host_.requests.size();
    preview_->setWallpaperPath();
    // The texture is gone right after OK on "cancel", while the layer is still in the scene.
    EXPECT_EQ(cache()->getTextureForKey("abc.jpg"), nullptr);
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag", ""), "old.jpg");
    EXPECT_EQ(host_.requests.size(), requests);
    EXPECT_TRUE(blurs.empty());
}

TEST_F(WallpaperPreviewLayerTest, WithNoImageOkOnlyMarksItDealtWith) {
    openPreview("");
    // The focus is on "use" here, yet with no image there is nothing to store, blur or announce.
    // The flag is still set.
    preview_->setWallpaperPath();
    EXPECT_TRUE(preview_->getEnterOrBackOper());
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag", "unset"), "unset");
    EXPECT_TRUE(host_.requests.empty());
    EXPECT_TRUE(blurs.empty());
}

TEST_F(WallpaperPreviewLayerTest, ReplacedAndUnusedImagesLeaveTheCacheButNotOnesShownElsewhere) {
    openPreview("abc.jpg");
    // Showing another image drops the texture of the one before at once, without waiting for the
    // layer to close.
    preview_->showPreImage("def.jpg");
    EXPECT_EQ(cache()->getTextureForKey("abc.jpg"), nullptr);
    EXPECT_EQ(preview_->getCurPath(), "def.jpg");
    EXPECT_FLOAT_EQ(preview_->getImage()->getScaleX(), 1.0f);
    closePreview();  // Back: not applied
    EXPECT_EQ(cache()->getTextureForKey("def.jpg"), nullptr);

    // The home screen shows the built-in wallpaper: previewing and
    // cancelling it leaves the home screen's texture cached.
    engine::Sprite* home = engine::Sprite::create("bg.jpg");
    root()->addChild(home);
    openPreview("bg.jpg");
    preview_->rightArrowOper();
    preview_->setWallpaperPath();
    closePreview();
    // Compares with the sprite's own texture, so a second copy loaded under the same key would
    // fail.
    EXPECT_EQ(cache()->getTextureForKey("bg.jpg"), home->getTexture());
}

// The whole road: settings, store, preview, OK on "use", the host's blur
// report, and every open screen taking the new wallpaper.
TEST_F(WallpaperPreviewLayerTest, AnAppliedWallpaperReachesTheHomeAndSettingsScreens) {
    openStoreWith(2);  // a store on its own, for the images' names
    // The expected name is worked out from the image's address and kept for the checks on the
    // preview, the settings and the home screen.
    const std::string applied = cacheName(server_.url("/w0_1080.jpg"));
    closeStore();

    MainLayer* home = nullptr;
    openStoreFromSettings(home);
    settleWithDownloads();
    press(engine::KeyCode::KEY_RIGHT_ARROW);
    advance(0.3);
    press(engine::KeyCode::KEY_DPAD_CENTER);
    settleWithDownloads();
    // Stops the test if the preview did not open, because the next line goes through this pointer.
    ASSERT_NE(grid_->getWallpaperPreviewLayer(), nullptr);
    EXPECT_EQ(grid_->getWallpaperPreviewLayer()->getCurPath(), applied);
    // The preview opens with the focus on "use", so one more OK applies the image and closes the
    // preview without an arrow key.
    press(engine::KeyCode::KEY_DPAD_CENTER);
    EXPECT_EQ(grid_->getWallpaperPreviewLayer(), nullptr);
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_normal_tag", ""), applied);

    // The box blurs it and reports.
    const std::string blurred = files_.path() + "/wallpaper/blur_" + applied;
    // The blurred picture is put in place before the report, so that the screens find it when they
    // are told its path.
    writeImage("wallpaper/blur_" + applied, 1920, 1080);
    lumoHostMessage(R"({"module":"common","action":"blurImageFile","data":{"result":true,"path":")" + blurred +
                    R"("}})");
    // This key waits for the report; OK alone stored just the normal image's name.
    EXPECT_EQ(settings()->getStringForKey("main_bg_image_tag", ""), blurred);
    // The two screens take different pictures from one change: home shows the sharp image, the
    // store grid the blurred one.
    EXPECT_EQ(home->getBackground()->getFileName(), applied);
    EXPECT_EQ(grid_->getBackground()->getFileName(), blurred);
    // One announcement for the whole run, made by the report and not a second time by OK.
    ASSERT_EQ(blurs.size(), 1u);
}

}  // namespace

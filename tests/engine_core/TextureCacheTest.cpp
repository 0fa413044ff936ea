/*
 * Checks a cache that turns image files into shared textures: loaded at once, in the background,
 * or on demand with pixels that come and go. Background work takes two steps:
 * waitForPendingLoads() lets the decodes finish, then a tick or drainUiTasks() runs the callbacks
 * on the calling thread. The cache belongs to the Director, so destroying the Director gives the
 * next test an empty one. Search paths and the image decoder are set outside the Director and have
 * to be put back by hand. Counting decoders show how often a file was really decoded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/TextureCache.h"
#include "tests/engine_core/ImageFixtures.h"
#include "tests/engine_core/TempDir.h"

using namespace engine;

namespace {

// A search directory with a PNG, a JPEG and a garbage ".png".
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The FileUtils instance is shared with other tests, so its paths are saved here and
        // restored in TearDown.
        saved_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.write("icon.png", fixtures::png(120, 80));
        dir.write("wallpaper/bg.jpg", fixtures::jpeg(1920, 1080));
        dir.write("broken.png", "\x89PNG but then nothing useful");
    }
    void TearDown() override {
        Director::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(saved_);
    }
    // Fetched anew on each call, because a test may destroy the Director halfway through and a
    // stored pointer would then dangle.
    static TextureCache* cache() { return Director::getInstance()->getTextureCache(); }

    TempDir dir;

private:
    std::vector<std::string> saved_;
};

TEST_F(TextureCacheTest, SynchronousLoadGivesRealSizeOnceAndIsFoundByNameOrPath) {
    Texture2D* texture = cache()->addImage("icon.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 120);
    EXPECT_EQ(texture->getPixelsHigh(), 80);
    // The key is the resolved path, not the name given. That is why a lookup by either form
    // reaches the same entry.
    EXPECT_EQ(texture->getKey(), dir.file("icon.png"));
    EXPECT_EQ(cache()->addImage("icon.png"), texture) << "decoded once, shared";
    EXPECT_EQ(cache()->addImage(dir.file("icon.png")), texture);
    EXPECT_EQ(cache()->getTextureForKey("icon.png"), texture);
    EXPECT_EQ(cache()->getTextureForKey(dir.file("icon.png")), texture);

    Texture2D* jpeg = cache()->addImage("wallpaper/bg.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getContentSize().width, 1920);
    // Three loads of the icon and one of the JPEG leave two entries.
    EXPECT_EQ(cache()->size(), 2u);
}

TEST_F(TextureCacheTest, MissingOrUndecodableFileIsNotCached) {
    EXPECT_EQ(cache()->addImage("nope.png"), nullptr);
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
    EXPECT_EQ(cache()->addImage("../escape.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("broken.png"), nullptr);
    EXPECT_EQ(cache()->size(), 0u);
}

// A decoder that counts its calls and answers the header's size.
class CountingDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override {
        ++calls;
        return ImageHeaderDecoder().decode(path, out);
    }
    // Atomic because background loads call decode() on another thread while the test resets and
    // reads the count.
    std::atomic<int> calls{0};
};

// Outside images (icons, wallpapers, thumbnails) are measured from their
// header first: one whose header claims a huge size never reaches a decoder,
// which would allocate all of it.
TEST_F(TextureCacheTest, ImagesTooLargeAreRefusedBeforeAnyDecoderRuns) {
    // The test keeps its own reference to the decoder, so it can read the count after handing it
    // to the cache.
    auto decoder = std::make_shared<CountingDecoder>();
    TextureCache::setImageDecoder(decoder);
    // The rows lie on both sides of two limits. 8193x16 is only 131088 pixels but is refused for
    // its long side. 4097x4096 has allowed sides but 16781312 pixels, just over the 16777216 that
    // 4096x4096 and 8192x2048 both reach.
    const struct {
        uint32_t width, height;
        bool loads;
    } cases[] = {
        {1920, 1080, true}, {1280, 720, true},   {8192, 2048, true},    {4096, 4096, true},    {8193, 16, false},
        {16, 8193, false},  {4097, 4096, false}, {20000, 20000, false}, {60000, 60000, false}, {0x7fffffff, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string png = "sized-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        const std::string jpg = "sized-" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg";
        dir.write(png, fixtures::png(c.width, c.height));
        // JPEG stores each side in 16 bits, so the 0x7fffffff row exists only as a PNG. The loop
        // below skips the name that was not written.
        if (c.width <= 0xffff && c.height <= 0xffff) dir.write(jpg, fixtures::jpeg(c.width, c.height));
        for (const std::string& name : {png, jpg}) {
            if (!std::filesystem::exists(dir.file(name))) continue;
            // One decoder serves all rows, so the count starts again for each file.
            decoder->calls = 0;
            EXPECT_EQ(cache()->addImage(name) != nullptr, c.loads) << name;
            EXPECT_EQ(decoder->calls.load(), c.loads ? 1 : 0) << name;

            // A marker that is never dereferenced. Starting from non-null, a refused image can
            // show null here only if its callback really ran.
            Texture2D* async = reinterpret_cast<Texture2D*>(1);
            cache()->addImageAsync(name, [&async](Texture2D* t) { async = t; });
            cache()->waitForPendingLoads();
            Director::getInstance()->tick(1.0f / 60);
            EXPECT_EQ(async != nullptr, c.loads) << name << " (in the background)";
        }
    }
    EXPECT_FALSE(TextureCache::checkImageSize(dir.file("broken.png")));
    // The decoder is static and would stay in use for later tests.
    TextureCache::setImageDecoder(nullptr);
}

TEST_F(TextureCacheTest, AsyncCallbackRunsOnTheUiThreadDuringAFrameNeverInsideTheCall) {
    const std::thread::id uiThread = std::this_thread::get_id();
    struct Result {
        bool called = false;
        Texture2D* texture = nullptr;
        std::thread::id thread;
    };
    Result good, missing, broken;
    // Builds a callback that writes into one Result by reference, so the Result has to live until
    // the frame that delivers it.
    auto recorder = [](Result& r) {
        return [&r](Texture2D* texture) {
            r.called = true;
            r.texture = texture;
            r.thread = std::this_thread::get_id();
        };
    };
    cache()->addImageAsync("wallpaper/bg.jpg", recorder(good));
    cache()->addImageAsync("nope.png", recorder(missing));
    cache()->addImageAsync("broken.png", recorder(broken));
    cache()->waitForPendingLoads();
    // The decodes are finished at this point, yet their results wait in a queue. Delivery needs
    // the tick below.
    EXPECT_FALSE(good.called || missing.called || broken.called) << "only a frame delivers results";

    Director::getInstance()->tick(1.0f / 60);
    ASSERT_TRUE(good.called && missing.called && broken.called);
    EXPECT_EQ(good.thread, uiThread);
    EXPECT_EQ(broken.thread, uiThread);
    ASSERT_NE(good.texture, nullptr);
    EXPECT_EQ(good.texture->getPixelsWide(), 1920);
    EXPECT_EQ(cache()->getTextureForKey("wallpaper/bg.jpg"), good.texture);
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(broken.texture, nullptr);

    // A texture already cached still answers on a later frame, not at once.
    Result again;
    // No waitForPendingLoads() follows here: for a cached texture the call itself queues the
    // answer, and the drain alone must deliver it.
    cache()->addImageAsync("wallpaper/bg.jpg", recorder(again));
    EXPECT_FALSE(again.called);
    Director::getInstance()->drainUiTasks();
    EXPECT_EQ(again.texture, good.texture);
}

TEST_F(TextureCacheTest, ConcurrentAsyncLoadsOfOneFileShareOneTexture) {
    // Needs no lock, because the callbacks run inside drainUiTasks() on this thread.
    std::vector<Texture2D*> delivered;
    for (int i = 0; i < 4; ++i) {
        // All four requests are made before a frame can deliver the first result, so none of them
        // can rely on an answer already handed out. Each still gets its own callback.
        cache()->addImageAsync("icon.png", [&](Texture2D* t) { delivered.push_back(t); });
    }
    cache()->waitForPendingLoads();
    Director::getInstance()->drainUiTasks();
    ASSERT_EQ(delivered.size(), 4u);
    for (Texture2D* t : delivered) EXPECT_EQ(t, delivered[0]);
    EXPECT_EQ(cache()->size(), 1u);
}

TEST_F(TextureCacheTest, RemovalByKeyOrByTexture) {
    Texture2D* icon = cache()->addImage("icon.png");
    Texture2D* bg = cache()->addImage("wallpaper/bg.jpg");
    ASSERT_TRUE(icon && bg);
    // Removal gives up the cache's reference only. Without this extra one the size check after the
    // removal would read a freed texture.
    icon->retain();  // a sprite that still shows it keeps it alive

    cache()->removeTextureForKey("icon.png");
    EXPECT_EQ(cache()->getTextureForKey("icon.png"), nullptr);
    EXPECT_EQ(icon->getPixelsWide(), 120) << "still alive for its other holder";
    icon->release();

    cache()->removeTexture(bg);
    EXPECT_EQ(cache()->getTextureForKey(dir.file("wallpaper/bg.jpg")), nullptr);
    EXPECT_EQ(cache()->size(), 0u);

    cache()->removeTextureForKey("never-loaded.png");  // no effect
    cache()->removeTexture(nullptr);
    // The name was removed above, so this is a new load from the file.
    Texture2D* reloaded = cache()->addImage("icon.png");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->getPixelsHigh(), 80);
}

// A decoder that gives solid pixels of the header's size, counts its
// decodes and refuses files named "corrupt*": a header that reads as an
// image over a body that does not decode.
class PixelDecoder : public ImageDecoder {
public:
    bool decode(const std::string& path, Image& out) override {
        // Counted before the refusals below, so a failed decode counts as one too.
        ++decodes;
        if (path.find("corrupt") != std::string::npos) return false;
        if (!readSize(path, out.width, out.height)) return false;
        // Four bytes a pixel: 120x80 gives 38400 bytes. The sides are widened to size_t first, so
        // that the product is not computed in int.
        out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 200);
        return true;
    }
    std::atomic<int> decodes{0};
};

class OnDemandTest : public TextureCacheTest {
protected:
    void SetUp() override {
        // The base class makes the directory and the search path that the file written below
        // relies on.
        TextureCacheTest::SetUp();
        decoder = std::make_shared<PixelDecoder>();
        TextureCache::setImageDecoder(decoder);
        dir.write("corrupt.png", fixtures::png(64, 64));
    }
    void TearDown() override {
        // The Director goes first and takes the cache and its running loads with it; only then is
        // the decoder replaced.
        TextureCacheTest::TearDown();
        TextureCache::setImageDecoder(nullptr);
    }
    // Completes one round of background work. Without the wait the drain could run before the
    // worker has posted anything, and without the drain finished pixels would stay undelivered.
    static void frame() {
        cache()->waitForPendingLoads();
        Director::getInstance()->drainUiTasks();
    }
    std::shared_ptr<PixelDecoder> decoder;
};

TEST_F(OnDemandTest, SizeAtOnceAndPixelsOnlyWhileSomeoneAsksForThem) {
    // Only the header is read for this. The decode count is still 0 after the three further calls
    // below, including the two that fail.
    Texture2D* icon = cache()->addImageOnDemand("icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(120, 80));
    EXPECT_FALSE(icon->hasPixels());
    EXPECT_EQ(cache()->addImageOnDemand("icon.png"), icon) << "one texture a file";
    EXPECT_EQ(cache()->addImageOnDemand("nope.png"), nullptr);
    EXPECT_EQ(cache()->addImageOnDemand("broken.png"), nullptr) << "the header is no image";
    EXPECT_EQ(decoder->decodes, 0);

    cache()->requestPixels(icon);
    // Requests are counted, so it takes two releases to balance these two calls.
    cache()->requestPixels(icon);  // two holders, one decode
    EXPECT_FALSE(icon->hasPixels()) << "decoded on the worker, delivered on a frame";
    frame();
    EXPECT_TRUE(icon->hasPixels());
    EXPECT_EQ(decoder->decodes, 1);

    cache()->releasePixels(icon);
    EXPECT_TRUE(icon->hasPixels()) << "the other holder still wants them";
    cache()->releasePixels(icon);
    // The last release drops the pixels at once, without waiting for a frame.
    EXPECT_FALSE(icon->hasPixels());
    EXPECT_EQ(icon->getContentSize(), Size(120, 80)) << "the size stays";
    // The count must not go below zero, or the request that follows would only bring it back to
    // zero and its pixels would not be kept.
    cache()->releasePixels(icon);  // one release too many: no effect

    cache()->requestPixels(icon);
    frame();
    EXPECT_TRUE(icon->hasPixels());
    EXPECT_EQ(decoder->decodes, 2);
}

TEST_F(OnDemandTest, AnswersComeOnAFrameAndAReleaseBeforeThemKeepsNoPixels) {
    Texture2D* icon = cache()->addImageOnDemand("icon.png");
    Texture2D* corrupt = cache()->addImageOnDemand("corrupt.png");
    ASSERT_TRUE(icon && corrupt);
    std::vector<std::string> answers;
    cache()->requestPixels(icon, [&](bool ok) { answers.push_back(ok ? "icon ok" : "icon failed"); });
    cache()->requestPixels(corrupt, [&](bool ok) { answers.push_back(ok ? "corrupt ok" : "corrupt failed"); });
    // The wish for pixels is withdrawn but the callback is not: it still reports that the decode
    // worked, and the pixels are then not kept.
    cache()->releasePixels(icon);  // given back while the decode runs
    EXPECT_TRUE(answers.empty());
    frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"icon ok", "corrupt failed"}));
    EXPECT_FALSE(icon->hasPixels()) << "nobody wanted them any more";
    EXPECT_FALSE(corrupt->hasPixels());

    // A file known not to decode answers at once on the next frame.
    answers.clear();
    cache()->requestPixels(corrupt, [&](bool ok) { answers.push_back(ok ? "again ok" : "again failed"); });
    frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"again failed"}));
    // One decode for each file. The failure of the corrupt one is remembered, so asking again is
    // answered without a third.
    EXPECT_EQ(decoder->decodes, 2);
}

TEST_F(OnDemandTest, APlainLoadOfTheSameFileKeepsItsPixelsForGood) {
    Texture2D* lazy = cache()->addImageOnDemand("icon.png");
    ASSERT_NE(lazy, nullptr);
    // The plain load finds the on-demand entry and fills it, so holders of the earlier pointer see
    // the pixels as well.
    EXPECT_EQ(cache()->addImage("icon.png"), lazy);
    EXPECT_TRUE(lazy->hasPixels()) << "decoded at once, as a plain load is";
    cache()->requestPixels(lazy);
    // The requests are back to zero, which would empty a texture loaded only on demand. The plain
    // load outweighs that.
    cache()->releasePixels(lazy);
    EXPECT_TRUE(lazy->hasPixels());
}

TEST_F(OnDemandTest, FileTexturesCanGiveUpTheirCopyAndDecodeItAgain) {
    Texture2D* icon = cache()->addImage("icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getSourceFile(), dir.file("icon.png"));
    EXPECT_TRUE(icon->canDropPixels());
    // Frees the pixel copy while the size stays known, so layout does not depend on the pixels
    // being present.
    icon->dropPixels();
    EXPECT_FALSE(icon->hasPixels());
    EXPECT_EQ(icon->getPixelsWide(), 120);
    // Decodes within the call: the pixels are back without a frame() in between.
    EXPECT_TRUE(cache()->reloadPixels(icon));
    EXPECT_TRUE(icon->hasPixels());

    icon->setKeepPixels(true);
    EXPECT_FALSE(icon->canDropPixels()) << "a reader asked to keep them";

    // Filled from a colour, so there is no file behind it, and dropped pixels could not be brought
    // back.
    auto* solid = new Texture2D();
    solid->initWithColor(4, 4, Color4B(1, 2, 3, 4));
    EXPECT_FALSE(solid->canDropPixels()) << "no source to decode again from";
    EXPECT_FALSE(cache()->reloadPixels(solid));
    solid->release();
}

// A decoded image that a node took and let go of before any frame drew it
// (a screen closed while covered) must not keep its pixels in the cache.
TEST_F(OnDemandTest, PixelsTakenAndLetGoBeforeAnyDrawLeaveTheCacheAtTheEndOfATick) {
    struct Case {
        const char* what;
        bool taken, letGo, keep, dropped;
    };
    // Only the first row loses its pixels. Each of the others changes a condition: nobody ever
    // took the texture, somebody still holds it, or it was told to keep its pixels.
    const Case cases[] = {
        {"taken and let go", true, true, false, true},
        {"never taken (a warm-up load)", false, false, false, false},
        {"still taken", true, false, false, false},
        {"taken and let go, asked to keep its pixels", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D* texture = cache()->addImage("wallpaper/bg.jpg");
        ASSERT_NE(texture, nullptr);
        texture->setKeepPixels(c.keep);
        // Stands for the node's reference. Nothing in this test draws the texture.
        if (c.taken) texture->retain();
        // Lets a frame pass while the texture is held, so that the cache can tell "taken and let
        // go" from "never taken".
        Director::getInstance()->tick(0.016f);
        if (c.letGo) texture->release();
        // The drop is expected by the end of this tick, the first one after the release.
        Director::getInstance()->tick(0.016f);
        EXPECT_EQ(texture->hasPixels(), !c.dropped);
        EXPECT_EQ(texture->getContentSize(), Size(1920, 1080)) << "the size stays";
        if (c.dropped) {
            EXPECT_TRUE(cache()->reloadPixels(texture)) << "its file decodes it again";
            EXPECT_TRUE(texture->hasPixels());
        }
        // Gives back the reference of the row that still holds one. Together with the removal
        // below this lets the next row start from a fresh load of the same file.
        if (c.taken && !c.letGo) texture->release();
        cache()->removeTexture(texture);
    }
}

}  // namespace

namespace {

TEST_F(TextureCacheTest, StoppingTheEngineWithDecodesInFlightRunsNoCallback) {
    // The Director's teardown must not race the decoder posting its results
    // (the sanitizer build catches the race); queued loads never call back.
    for (int round = 0; round < 20; ++round) {
        // Captured by value in each callback, so the counter lives for as long as a callback does,
        // whichever thread lets go of it last.
        auto calls = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < 40; ++i) {
            cache()->addImageAsync(i % 2 ? "icon.png" : "wallpaper/bg.jpg", [calls](Texture2D*) { ++*calls; });
        }
        // No wait and no drain before this: up to 40 loads are still queued, decoding or waiting
        // for delivery. Repeating it for 20 rounds varies where the stop catches them.
        Director::destroyInstance();
        EXPECT_EQ(calls->load(), 0);
    }
    // Once stopped, a cache takes no more background loads.
    cache()->stopBackgroundLoads();
    // Stays false because a load asked for after the stop is dropped altogether; its callback is
    // not even run with a null texture.
    bool called = false;
    cache()->addImageAsync("icon.png", [&](Texture2D*) { called = true; });
    cache()->waitForPendingLoads();
    Director::getInstance()->drainUiTasks();
    EXPECT_FALSE(called);
    EXPECT_NE(cache()->addImage("icon.png"), nullptr) << "loading at once still works";
}

}  // namespace

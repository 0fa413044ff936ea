// Images through the portable decoders (libpng, libjpeg) as the engine uses them: PNG
// round trips keep straight alpha and row order; bad files fail cleanly; the worker-thread path gives the same pixels.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/portable/ImageWriter.h"
#include "engine/portable/PortableImageDecoder.h"
#include "tests/engine_portable/ImageFiles.h"
#include "tests/support/RenderFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using ImageDecodeTest = RenderFixture;

fs::path tempFile(const std::string& name) {
    fs::path dir = fs::path(testing::TempDir()) / "lumo_images";
    fs::create_directories(dir);
    return dir / name;
}

// 4 x 2: top row red, translucent green; bottom row blue, clear.
Image smallImage() {
    Image image;
    image.width = 4;
    image.height = 2;
    const uint8_t px[] = {255, 0, 0,   255, 255, 0, 0,   255, 0, 255, 0, 128, 0, 255, 0, 128,
                          0,   0, 255, 255, 0,   0, 255, 255, 0, 0,   0, 0,   0, 0,   0, 0};
    image.rgba.assign(px, px + sizeof(px));
    return image;
}

// A real PNG whose header then claims `width` x `height` (checksum mended);
// its pixel data stays that of a 4 x 2 image.
std::string forgedPng(uint32_t width, uint32_t height) {
    const fs::path small = tempFile("forge-source.png");
    EXPECT_TRUE(ImageWriter::savePng(smallImage(), small.string()));
    return images::withClaimedSize(small.string(), width, height);
}

// Resident memory high-water mark of this process, in megabytes.
long peakResidentMb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

TEST_F(ImageDecodeTest, AForgedHeaderNeverCostsTheMemoryItClaims) {
    const fs::path forged = tempFile("forged-icon.png");
    {
        std::ofstream out(forged, std::ios::binary);
        out << forgedPng(20000, 20000);  // 1.6 GB of pixels, if believed
    }
#if defined(__SANITIZE_ADDRESS__)
    // A forked child of this threaded process can hang in the sanitizer's
    // allocator; here the refusal is checked in-process, the memory it costs
    // in the plain build.
    TextureCache cache;
    EXPECT_EQ(cache.addImage(forged.string()), nullptr) << "the forged image was loaded";
#else
    // In a child, so that its high-water mark is its own. The child makes its
    // own cache: the engine's may have had its lock held by its worker thread
    // at the moment of the fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);  // a hang fails the test instead of the whole run
        const long before = peakResidentMb();
        TextureCache cache;
        Texture2D* texture = cache.addImage(forged.string());
        const long grown = peakResidentMb() - before;
        _exit(texture ? 2 : grown > 64 ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the forged image was loaded";
    EXPECT_NE(WEXITSTATUS(status), 3) << "refusing it cost more than 64 MB";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST_F(ImageDecodeTest, PngRoundTripKeepsStraightAlphaAndRowOrder) {
    const fs::path path = tempFile("small.png");
    std::string error;
    ASSERT_TRUE(ImageWriter::savePng(smallImage(), path.string(), &error)) << error;
    Image decoded;
    ASSERT_TRUE(PortableImageDecoder().decode(path.string(), decoded));
    EXPECT_EQ(decoded.width, 4);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.rgba, smallImage().rgba);
}

TEST_F(ImageDecodeTest, MissingTruncatedAndForeignFilesFailCleanly) {
    const fs::path truncated = tempFile("cut.png");
    ASSERT_TRUE(ImageWriter::savePng(smallImage(), truncated.string()));
    fs::resize_file(truncated, 20);
    const fs::path text = tempFile("notes.jpg");
    std::ofstream(text) << "not an image at all";
    const fs::path empty = tempFile("empty.png");
    std::ofstream{empty};
    PortableImageDecoder decoder;
    for (const fs::path& p : {tempFile("absent.png"), truncated, text, empty}) {
        Image out;
        EXPECT_FALSE(decoder.decode(p.string(), out)) << p;
    }
    Image none;
    EXPECT_FALSE(ImageWriter::savePng(none, tempFile("none.png").string()));
}

TEST_F(ImageDecodeTest, AsyncLoadDecodesOnTheWorkerAndDrawsThePixels) {
    const fs::path path = tempFile("async.png");
    Image solid;
    solid.width = solid.height = 32;
    solid.rgba.assign(32 * 32 * 4, 0);
    for (size_t i = 0; i < solid.rgba.size(); i += 4) {
        solid.rgba[i + 1] = 200;
        solid.rgba[i + 3] = 255;
    }
    ASSERT_TRUE(ImageWriter::savePng(solid, path.string()));

    Director* director = Director::getInstance();
    Texture2D* loaded = nullptr;
    director->getTextureCache()->addImageAsync(path.string(), [&](Texture2D* t) {
        loaded = t;
        Sprite* sprite = Sprite::createWithTexture(t);
        sprite->setPosition(50, 50);
        scene->addChild(sprite);
    });
    director->getTextureCache()->waitForPendingLoads();
    director->drainUiTasks();
    ASSERT_NE(loaded, nullptr);
    draw();
    EXPECT_EQ(at(50, 50), Color4B(0, 200, 0, 255));
}

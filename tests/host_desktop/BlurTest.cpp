// blurImageFile: a real Gaussian blur written to the destination.

#include <sys/resource.h>

#include <csignal>

#include "engine/core/Texture2D.h"
#include "engine/portable/ImageWriter.h"
#include "engine/portable/PortableImageDecoder.h"
#include "host/common/GaussianBlur.h"
#include "tests/host_desktop/BoxFixture.h"

using desktop::GaussianBlur;

namespace {

// Left half black, right half white, opaque.
engine::Image halves(int w, int h) {
    // The split is at w / 2: with a width of 64, columns 0 to 31 are black and 32 to 63 white. The
    // rows are identical, so a blur should change the colours along x alone.
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    }
    return image;
}

// One channel is enough for these pictures, since red, green and blue start out equal.
int red(const engine::Image& image, int x, int y) { return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; }

}  // namespace

using BlurTest = BoxFixture;

TEST_F(BlurTest, WritesABlurredCopyAndReportsIt) {
    openBox("{}");
    const std::string src = dir_ + "/wall.png", dst = dir_ + "/blur_wall.png";
    ASSERT_TRUE(engine::ImageWriter::savePng(halves(64, 16), src));
    request(R"({"module":"common","method":"blurImageFile","data":{"srcPath":")" + src + R"(","dstPath":")" + dst +
            R"("}})");
    // The outcome comes as a message and not as the request's reply, so the box must settle before
    // messages are read or the file is opened.
    settle();
    auto results = messages("common", "blurImageFile");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE((*results[0])["data"]["result"].GetBool());
    EXPECT_EQ(std::string((*results[0])["data"]["path"].GetString()), dst);

    engine::Image out;
    ASSERT_TRUE(engine::PortableImageDecoder().decode(dst, out));
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 16);
    // The hard edge between x = 31 and 32 becomes a ramp, symmetric about it;
    // far from it the halves keep their colour.
    EXPECT_EQ(red(out, 0, 8), 0);
    // Column 63 is the picture's border. It stays at 255 only if pixels beyond the border do not
    // count as black, which would darken it.
    EXPECT_EQ(red(out, 63, 8), 255);
    EXPECT_GT(red(out, 31, 8), 60);
    EXPECT_LT(red(out, 32, 8), 195);
    // Columns 31 and 32 mirror each other about the edge, so with weights that sum to one their
    // values add up to 255, for example 110 and 145. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(red(out, 31, 8) + red(out, 32, 8), 255, 2);
    // The ramp may never fall from left to right; the loop starts at 1 because each column is
    // compared with the one before.
    for (int x = 1; x < 64; ++x) EXPECT_GE(red(out, x, 8), red(out, x - 1, 8)) << "x = " << x;
}

TEST_F(BlurTest, JpegDestinationsAreWrittenAsJpeg) {
    openBox("{}");
    const std::string src = dir_ + "/wall.png", dst = dir_ + "/blur_wall.jpg";
    ASSERT_TRUE(engine::ImageWriter::savePng(halves(32, 32), src));
    request(R"({"module":"common","method":"blurImageFile","data":{"srcPath":")" + src + R"(","dstPath":")" + dst +
            R"("}})");
    settle();
    std::string bytes = readFile(dst);
    ASSERT_GE(bytes.size(), 3u);
    // FF D8 is the start of a JPEG. The source is a PNG, so the format written follows the
    // destination's name and not the source's.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
}

TEST_F(BlurTest, ADestinationBehindALinkIsWrittenWhereTheLinkPoints) {
    openBox("{}");
    const std::string src = dir_ + "/wall.png", real = dir_ + "/real/blur.png", link = dir_ + "/blur.png";
    ASSERT_TRUE(engine::ImageWriter::savePng(halves(32, 8), src));
    // Just the folder is made, so the link points to a file that does not exist yet; the blur has
    // to create it there.
    std::filesystem::create_directories(dir_ + "/real");
    std::filesystem::create_symlink(real, link);
    request(R"({"module":"common","method":"blurImageFile","data":{"srcPath":")" + src + R"(","dstPath":")" + link +
            R"("}})");
    settle();
    auto results = messages("common", "blurImageFile");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE((*results[0])["data"]["result"].GetBool());
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link itself was replaced";
    engine::Image out;
    EXPECT_TRUE(engine::PortableImageDecoder().decode(real, out));
}

TEST_F(BlurTest, AnUnreadableSourceReportsFailureAndWritesNothing) {
    openBox("{}");
    writeFile(dir_ + "/broken.png", "not an image");
    const std::string dst = dir_ + "/blur.png";
    // One source does not exist and the other exists but holds no picture. Each request must give
    // its own failure message, and neither may create the shared destination.
    for (const std::string& src : {dir_ + "/missing.png", dir_ + "/broken.png"}) {
        request(R"({"module":"common","method":"blurImageFile","data":{"srcPath":")" + src + R"(","dstPath":")" + dst +
                R"("}})");
    }
    settle();
    auto results = messages("common", "blurImageFile");
    ASSERT_EQ(results.size(), 2u);
    for (auto& r : results) EXPECT_FALSE((*r)["data"]["result"].GetBool());
    EXPECT_FALSE(std::filesystem::exists(dst));
}

TEST_F(BlurTest, ALinkPlacedAtTheOldTemporaryNameIsNotWrittenThrough) {
    openBox("{}");
    const std::string src = dir_ + "/wall.png", dst = dir_ + "/blur.png", victim = dir_ + "/victim.txt";
    ASSERT_TRUE(engine::ImageWriter::savePng(halves(32, 8), src));
    writeFile(victim, "keep me");
    // The link sits at the destination's name plus .part. Opening that name for writing would
    // overwrite the victim's text, and renaming it into place would turn the destination into a
    // link; the checks below cover both.
    std::filesystem::create_symlink(victim, dst + ".part");
    request(R"({"module":"common","method":"blurImageFile","data":{"srcPath":")" + src + R"(","dstPath":")" + dst +
            R"("}})");
    settle();
    auto results = messages("common", "blurImageFile");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE((*results[0])["data"]["result"].GetBool());
    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dst)) << "the blur's name became the planted link";
    engine::Image out;
    EXPECT_TRUE(engine::PortableImageDecoder().decode(dst, out));
}

TEST_F(BlurTest, AWriteThatCannotBeCompletedIsReportedAndLeavesNothing) {
    openBox("{}");
    const std::string src = dir_ + "/wall.png", dst = dir_ + "/blur.jpg";
    // Noise, so the JPEG is far larger than the limit below.
    engine::Image noise = halves(256, 256);
    for (size_t i = 0; i < noise.rgba.size(); ++i) {
        // Each fourth byte is alpha and is left at 255. The others take eight bits from a
        // multiplied index, which looks random and compresses badly but is the same on each run.
        if (i % 4 != 3) noise.rgba[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
    // The source is saved before the limit is set, or it would be cut short itself.
    ASSERT_TRUE(engine::ImageWriter::savePng(noise, src));
    // A file may grow to 2 KB only, as on a full disk: writes beyond fail.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit returns
    // an error instead, which the box can then report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be put back without
    // special rights.
    small.rlim_cur = 2048;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    request(R"({"module":"common","method":"blurImageFile","data":{"srcPath":")" + src + R"(","dstPath":")" + dst +
            R"(","radius":4}})");
    // The limit must hold until the blur has been written, so it is lifted after settle. It is
    // lifted before the checks, because a failed assertion leaves the test at once and later tests
    // would inherit the limit.
    settle();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    auto results = messages("common", "blurImageFile");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE((*results[0])["data"]["result"].GetBool()) << "a cut-short blur was reported done";
    EXPECT_FALSE(std::filesystem::exists(dst));
    // Searches for the destination's name inside each file name, so a leftover temporary file with
    // something added before or after that name is found too.
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        EXPECT_EQ(e.path().filename().string().find("blur.jpg"), std::string::npos) << e.path();
    }
}

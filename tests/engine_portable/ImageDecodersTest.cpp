// The portable decoders: every PNG form and JPEG colour space decodes to
// straight RGBA8, top row first; broken, truncated and foreign files fail;
// a header that claims a huge image is refused before memory is taken for it;
// the texture cache reaches them once they are installed.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/TextureCache.h"
#include "engine/portable/JpegImageDecoder.h"
#include "engine/portable/PngImageDecoder.h"
#include "engine/portable/PortableImageDecoder.h"
#include "engine/portable/PortableServices.h"
#include "tests/engine_core/ImageFixtures.h"
#include "tests/engine_core/TempDir.h"
#include "tests/engine_portable/ImageFiles.h"
#include "tests/support/JpegBomb.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// With this size pixelAt gives red in steps of x * 255 / 8 (0, 31, 63 ... 255), green in steps of
// y * 255 / 6, and alpha 255 for x below 4 and 96 from there on. Rows of 1, 2 and 4 bit samples
// also end partway through a byte: nine 1-bit pixels take 9 bits, so two bytes.
constexpr int kW = 9, kH = 7;  // odd sizes, so interlacing's passes are uneven

// Channels are ints so that expectations can be computed and subtracted without wrapping at 256.
struct Rgba {
    int r, g, b, a;
};

using Expect = std::function<Rgba(int x, int y)>;

// Calls the same pattern function the writers use, so the expectation cannot drift from the file.
// It holds for kW x kH pictures only, because the ramps and the alpha split depend on the
// picture's size.
Rgba reference(int x, int y) {
    uint8_t p[4];
    images::pixelAt(x, y, kW, kH, p);
    return {p[0], p[1], p[2], p[3]};
}

// The bytes this process has mapped (its VmSize).
rlim_t mappedBytes() {
    // The kernel writes the line as a label, padding, a number and "kB". Cutting the 7 characters
    // of the label leaves text that stoull reads past the padding and up to the unit, and 1024
    // turns it into bytes.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    }
    // Without a VmSize line the result is 0, and a limit built on it would be the added allowance
    // alone.
    return 0;
}

// Must hold the same colours in the same order as the palette in images::writePng, which gives
// pixel (x, y) the entry (x + y) % 4.
const Rgba kPalette[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

// Every pixel within `tolerance` (per channel) of what the file holds.
struct Tolerance {
    // `rgb` covers red and green only; blue has its own bound because its checkerboard does not
    // survive JPEG compression. A bound of 255 accepts any value, and 0 demands an exact match.
    int rgb, blue, alpha;
};
// The three size checks come first because the loop indexes the buffer as kH rows of kW pixels; a
// wrong size ends the comparison there.
void expectPixels(const Image& image, const Expect& expect, Tolerance tolerance, const std::string& what) {
    ASSERT_EQ(image.width, kW) << what;
    ASSERT_EQ(image.height, kH) << what;
    ASSERT_EQ(image.rgba.size(), static_cast<size_t>(kW) * kH * 4) << what;
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Rows are packed with no padding, top row first: pixel (2, 1) starts at byte (1 * 9 +
            // 2) * 4 = 44.
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kW + x) * 4];
            const Rgba e = expect(x, y);
            const int got[4] = {p[0], p[1], p[2], p[3]};
            const int want[4] = {e.r, e.g, e.b, e.a};
            const int allowed[4] = {tolerance.rgb, tolerance.rgb, tolerance.blue, tolerance.alpha};
            for (int c = 0; c < 4; ++c) {
                // The count goes up only for a channel outside its bound, since && skips the
                // increment otherwise. Every bad channel is counted, but just the first three are
                // printed, so a wholly wrong picture does not flood the log.
                if (std::abs(got[c] - want[c]) > allowed[c] && wrong++ < 3) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << got[c]
                                  << ", expected " << want[c];
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

}  // namespace

// Each form is written, decoded and compared in turn. A form that cannot be written or decoded
// ends the test, while wrong pixels are reported and the next form still runs.
TEST(PortableImageDecoderTest, EveryPngFormDecodesToStraightRgba) {
    struct Case {
        const char* name;
        images::PngSpec spec;
        Expect expect;
    };
    // Builds the expectation for a grey depth: keep the top `bits` of red, as the writer does,
    // then stretch them to the full range. At 4 bits a red of 95 becomes 95 >> 4 = 5, then 5 * 255
    // / 15 = 85. At 8 bits the value is unchanged.
    auto grey = [](int bits) {
        return [bits](int x, int y) {
            const int v = (reference(x, y).r >> (8 - bits)) * 255 / ((1 << bits) - 1);
            return Rgba{v, v, v, 255};
        };
    };
    // The 16-bit forms expect their 8-bit values because the writer stores each sample as the high
    // byte with 0x80 below it. A level v is then v * 256 + 128, which comes back as v when scaled,
    // or at most one off. Interlaced forms share the expectations of plain ones, as interlacing
    // changes the order of storage and not the picture.
    const Case cases[] = {
        {"rgba", {PNG_COLOR_TYPE_RGBA, 8}, reference},
        {"rgba 16-bit", {PNG_COLOR_TYPE_RGBA, 16}, reference},
        {"rgba interlaced", {PNG_COLOR_TYPE_RGBA, 8, true}, reference},
        {"rgb",
         {PNG_COLOR_TYPE_RGB, 8},
         [](int x, int y) {
             // The file has no alpha channel, so the decoder has to supply 255 even where the
             // reference picture has 96.
             Rgba e = reference(x, y);
             e.a = 255;
             return e;
         }},
        {"rgb 16-bit interlaced",
         {PNG_COLOR_TYPE_RGB, 16, true},
         [](int x, int y) {
             Rgba e = reference(x, y);
             e.a = 255;
             return e;
         }},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, grey(8)},
        {"grey 1-bit", {PNG_COLOR_TYPE_GRAY, 1}, grey(1)},
        {"grey 4-bit", {PNG_COLOR_TYPE_GRAY, 4}, grey(4)},
        {"grey 16-bit", {PNG_COLOR_TYPE_GRAY, 16}, grey(8)},
        {"grey + alpha",
         {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
         [](int x, int y) {
             // The writer stores red as the grey level and the picture's alpha as the second
             // sample, so grey is spread over three channels and alpha comes through unchanged.
             Rgba e = reference(x, y);
             return Rgba{e.r, e.r, e.r, e.a};
         }},
        {"palette", {PNG_COLOR_TYPE_PALETTE, 8}, [](int x, int y) { return kPalette[(x + y) % 4]; }},
        {"palette 2-bit interlaced",
         {PNG_COLOR_TYPE_PALETTE, 2, true},
         [](int x, int y) { return kPalette[(x + y) % 4]; }},
        {"palette with transparency",
         {PNG_COLOR_TYPE_PALETTE, 8, false, true},
         [](int x, int y) {
             // The same values as the writer's tRNS chunk. Entry 2 is fully transparent blue and
             // must still decode as 0, 0, 255, 0: colour that was premultiplied or cleared would
             // fail here.
             const int alpha[4] = {255, 128, 0, 255};
             Rgba e = kPalette[(x + y) % 4];
             e.a = alpha[(x + y) % 4];
             return e;
         }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".png");
        ASSERT_TRUE(images::writePng(path, kW, kH, c.spec)) << c.name;
        Image image;
        ASSERT_TRUE(PortableImageDecoder().decode(path, image)) << c.name;
        // 16 bits scale to 8 with rounding.
        expectPixels(image, c.expect, {1, 1, 1}, c.name);
    }
}

TEST(PortableImageDecoderTest, JpegInEveryColourSpaceDecodesToOpaqueRgba) {
    struct Case {
        const char* name;
        images::JpegKind kind;
        bool progressive;
        Expect expect;
    };
    // JPEG carries no alpha, so the result has to be opaque, and the zero alpha tolerance below
    // makes that exact.
    auto colour = [](int x, int y) {
        Rgba e = reference(x, y);
        e.a = 255;
        return e;
    };
    auto grey = [](int x, int y) {
        const int v = reference(x, y).r;
        return Rgba{v, v, v, 255};
    };
    // CMYK shares the RGB expectation because the writer stores the inverted inks as C = R, M = G,
    // Y = B with K = 255, meaning no black. A decoder that missed the inversion would read that K
    // as full black.
    const Case cases[] = {
        {"rgb", images::JpegKind::Rgb, false, colour},
        {"rgb progressive", images::JpegKind::Rgb, true, colour},
        {"grey", images::JpegKind::Grey, false, grey},
        {"cmyk", images::JpegKind::Cmyk, false, colour},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".jpg");
        ASSERT_TRUE(images::writeJpeg(path, kW, kH, c.kind, c.progressive)) << c.name;
        Image image;
        ASSERT_TRUE(PortableImageDecoder().decode(path, image)) << c.name;
        // Lossy, and the checkerboard in blue blurs away; red and green
        // ramps are near enough to tell channels, rows and inversion apart.
        expectPixels(image, c.expect, {c.kind == images::JpegKind::Grey ? 12 : 40, 255, 0}, c.name);
        // Red runs left to right and green top to bottom, within a little.
        const uint8_t* topLeft = &image.rgba[0];
        // The last pixel of the buffer: (6 * 9 + 8) * 4 = 248 of 252 bytes.
        const uint8_t* bottomRight = &image.rgba[(static_cast<size_t>(kH - 1) * kW + kW - 1) * 4];
        EXPECT_LT(topLeft[0], 30) << c.name;
        EXPECT_GT(bottomRight[0], 225) << c.name;
        // A grey file holds only the red ramp, so it has no separate green ramp to check.
        if (c.kind != images::JpegKind::Grey) {
            EXPECT_LT(topLeft[1], 30) << c.name;
            EXPECT_GT(bottomRight[1], 225) << c.name;
        }
    }
}

TEST(PortableImageDecoderTest, BrokenTruncatedAndForeignFilesFail) {
    TempDir dir;
    const std::string png = dir.file("good.png"), jpg = dir.file("good.jpg");
    ASSERT_TRUE(images::writePng(png, 64, 64, {}));
    ASSERT_TRUE(images::writeJpeg(jpg, 64, 64, images::JpegKind::Rgb));
    const std::string pngBytes = readWholeFile(png), jpgBytes = readWholeFile(jpg);
    std::string corruptPng = pngBytes;
    corruptPng[corruptPng.size() / 2] ^= 0x5a;  // inside the image data: its checksum fails
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cuts fall at chosen places: 8 bytes is the PNG signature alone, and 20 ends after the
    // IHDR width, before the height. The JPEG with FF D9 appended has a proper end marker but
    // lacks a third of its bytes, so finding that marker is not enough to accept a file.
    const Case cases[] = {
        {"empty", ""},
        {"text", "not an image at all"},
        {"png signature only", pngBytes.substr(0, 8)},
        {"png cut in its header", pngBytes.substr(0, 20)},
        {"png cut in its pixels", pngBytes.substr(0, pngBytes.size() / 2)},
        {"png with a corrupt chunk", corruptPng},
        {"jpeg cut in its header", jpgBytes.substr(0, 40)},
        {"jpeg cut in its pixels", jpgBytes.substr(0, jpgBytes.size() * 2 / 3)},
        {"jpeg cut, then its end marker", jpgBytes.substr(0, jpgBytes.size() * 2 / 3) + "\xFF\xD9"},
        {"jpeg header with no scan", fixtures::jpeg(16, 16).substr(0, fixtures::jpegSizeEnd() + 12)},
        {"png header without pixels", fixtures::png(16, 16)},
        {"zero-sized png", fixtures::png(0, 16)},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(std::string(c.name) + ".img", c.bytes);
        Image image;
        // A stale width, so that the check for 0 below proves a failed decode resets its output
        // and does not just leave it untouched.
        image.width = 5;
        EXPECT_FALSE(PortableImageDecoder().decode(path, image)) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
    }
    Image image;
    EXPECT_FALSE(PortableImageDecoder().decode(dir.file("missing.png"), image));
    // The signature decides, not the name.
    EXPECT_TRUE(PortableImageDecoder().decode(dir.write("photo.png", jpgBytes), image));
    // 64 is the JPEG's width, so the bytes were read as JPEG in spite of the .png name.
    EXPECT_EQ(image.width, 64);
}

// Both decoders a launcher may run with refuse the same files: a JPEG of
// more scans than the structure check allows (each scan another pass over
// the whole picture: minutes for thousands), and a JPEG cut short (SDL_image
// would show its missing rows grey).
TEST(PortableImageDecoderTest, EveryDecoderRefusesScanBombsAndCutJpegs) {
    TempDir dir;
    // Taken from the structure check itself, so the cases on either side of the limit move with
    // it.
    const int limit = ImageHeaderDecoder::kMaxJpegScans;
    const std::string baseline = dir.file("baseline.jpg");
    ASSERT_TRUE(images::writeJpeg(baseline, 64, 64, images::JpegKind::Rgb));
    const std::string baselineBytes = readWholeFile(baseline);
    // Checks the generator first: if it made fewer scans than asked, the "one scan more" case
    // would prove nothing.
    ASSERT_EQ(jpegbomb::scanStarts(jpegbomb::progressive(64, 64, limit + 1)).size(), static_cast<size_t>(limit + 1));
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
    } files[] = {
        {"a progressive JPEG", jpegbomb::progressive(64, 64), true},
        {"one of the most scans allowed", jpegbomb::progressive(64, 64, limit), true},
        {"one scan more", jpegbomb::progressive(64, 64, limit + 1), false},
        {"a bomb of 3000 scans", jpegbomb::progressive(256, 256, 3000), false},
        {"a JPEG cut in its pixels", baselineBytes.substr(0, baselineBytes.size() * 2 / 3), false},
        {"a JPEG cut just before its end marker", baselineBytes.substr(0, baselineBytes.size() - 2), false},
    };
    // Each row is run against every file above, and all rows must give the same verdicts.
    const struct {
        const char* name;
        std::function<bool(const std::string&, Image&)> decode;
    } decoders[] = {
        {"portable", [](const std::string& path, Image& out) { return PortableImageDecoder().decode(path, out); }},
    };
    for (const auto& decoder : decoders) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(decoder.name) + ": " + f.name);
            Image image;
            EXPECT_EQ(decoder.decode(dir.write("picture.jpg", f.bytes), image), f.ok);
            if (f.ok) EXPECT_EQ(image.width, 64);
        }
    }
    // The libjpeg decoder counts scans itself, for a caller that hands it an
    // open file without the structure check.
    std::FILE* bomb = std::fopen(dir.write("bomb.jpg", jpegbomb::progressive(64, 64, limit + 5)).c_str(), "rb");
    ASSERT_NE(bomb, nullptr);
    Image image;
    // The file stays the caller's: it is opened and closed here, around the call.
    EXPECT_FALSE(JpegImageDecoder::decodeFile(bomb, "bomb.jpg", image));
    std::fclose(bomb);
}

TEST(PortableImageDecoderTest, HugeHeadersAreRefusedBeforeTheirPixelsAreAllocated) {
    // Valid files whose headers claim tens of gigabytes of pixels, the
    // largest side plus one, or more pixels in all than the cache takes
    // (which would be small enough to allocate).
    TempDir dir;
    const std::string png = dir.file("small.png"), jpg = dir.file("small.jpg"), progressive = dir.file("p.jpg");
    ASSERT_TRUE(images::writePng(png, 16, 16, {}));
    ASSERT_TRUE(images::writeJpeg(jpg, 16, 16, images::JpegKind::Rgb));
    ASSERT_TRUE(images::writeJpeg(progressive, 16, 16, images::JpegKind::Rgb, true));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cases reach different limits. 5000 x 5000 has allowed sides but needs 100 MB, while 8193
    // x 16 needs only about half a megabyte, so the memory cap below cannot catch it and only the
    // refusal itself counts. The JPEG sizes stay below 65536 because its frame header has two
    // bytes for each side.
    const Case cases[] = {
        {"png 100000 x 100000", images::withClaimedSize(png, 100000, 100000)},
        {"png 2^31-1 x 2^31-1", images::withClaimedSize(png, 0x7fffffff, 0x7fffffff)},
        {"png 8193 x 16", images::withClaimedSize(png, 8193, 16)},
        {"png 5000 x 5000", images::withClaimedSize(png, 5000, 5000)},
        {"jpeg 65000 x 65000", images::withClaimedSize(jpg, 65000, 65000)},
        {"jpeg 16 x 8193", images::withClaimedSize(jpg, 16, 8193)},
        {"jpeg 8000 x 3000", images::withClaimedSize(jpg, 8000, 3000)},
        {"progressive jpeg 8000 x 8000", images::withClaimedSize(progressive, 8000, 8000)},
    };
    // The files are whole otherwise: claiming their own size, they decode.
    for (const std::string& file : {png, jpg, progressive}) {
        Image image;
        EXPECT_TRUE(PortableImageDecoder().decode(dir.write("same.img", images::withClaimedSize(file, 16, 16)), image))
            << file;
    }
    for (const Case& c : cases) {
        const std::string path = dir.write(std::string(c.name) + ".img", c.bytes);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reserves a vast address range of its own, which rules out a cap on
        // mapped memory, so this build checks only that the file is refused.
        Image image;
        EXPECT_FALSE(PortableImageDecoder().decode(path, image)) << c.name;
#else
        // In a child that may map only 48 MB more than it has: allocating
        // for the claimed size (64 MB or more) would fail there and be
        // reported, so exiting 0 shows the header was refused without it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // RLIMIT_AS counts everything already mapped, so the allowance is added to the present
            // size, measured in the child just before the limit is set.
            const rlim_t limit = mappedBytes() + (48u << 20);
            rlimit rl{limit, limit};
            setrlimit(RLIMIT_AS, &rl);
            try {
                Image image;
                const bool ok = PortableImageDecoder().decode(path, image);
                // _exit leaves at once, without the exit handlers or the flushing of output
                // buffers copied from the parent. The status carries the verdict: 0 refused, 2
                // decoded, 3 an exception.
                _exit(ok ? 2 : 0);
            } catch (...) {
                // An exception, such as a failed allocation, must end the child here; if it got
                // out, the child would carry on as a second copy of the test run.
                _exit(3);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit, so death by a signal is ruled
        // out first.
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the decoder crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name << (WEXITSTATUS(status) == 2 ? ": decoded" : ": ran out of memory");
#endif
    }
}

TEST(PortableImageDecoderTest, TheTextureCacheDecodesThroughThemOnceInstalled) {
    TempDir dir;
    ASSERT_TRUE(images::writePng(dir.file("icon.png"), kW, kH, {}));
    dir.write("huge.png", fixtures::png(100000, 100000));
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    // Installed before the cache is used and removed only after the cache's block has ended, so
    // the cache never outlives the decoders it relies on.
    PortableServices::install();
    EXPECT_TRUE(PortableServices::isInstalled());
    {
        TextureCache cache;
        Texture2D* icon = cache.addImage("icon.png");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getPixelsWide(), kW);
        ASSERT_EQ(icon->getPixels().size(), static_cast<size_t>(kW) * kH * 4);
        // The first pixel's alpha, 255 in the left part of the pattern.
        EXPECT_EQ(icon->getPixels()[3], 255);
        EXPECT_EQ(cache.addImage("huge.png"), nullptr);

        // The worker thread's path too.
        Texture2D* loaded = nullptr;
        // Kept apart from `loaded`, which is null both before the callback and after a refusal;
        // without it a callback that never ran would pass.
        bool called = false;
        cache.addImageAsync(dir.file("huge.png"), [&](Texture2D* t) {
            called = true;
            loaded = t;
        });
        // The wait comes first, then one tick, and only then are the results read. The callback
        // writes to locals by reference, so it has to run before this block ends.
        cache.waitForPendingLoads();
        Director::getInstance()->tick(1 / 60.f);
        EXPECT_TRUE(called);
        EXPECT_EQ(loaded, nullptr);
    }
    PortableServices::uninstall();
    EXPECT_FALSE(PortableServices::isInstalled());
    // The search paths and the director are shared by the whole process, so they are put back for
    // the tests that follow.
    FileUtils::getInstance()->setSearchPaths({});
    Director::destroyInstance();
}

TEST(PortableImageDecoderTest, EveryPackageImageDecodesAtItsHeadersSize) {
    // Every PNG and JPEG the launcher and the demo box ship decodes whole.
    std::vector<fs::path> files;
    for (const char* folder : {"Resources", "host/desktop/demo"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(LUMO_SOURCE_DIR) / folder)) {
            // The match is exact and case-sensitive: other spellings of an extension are not
            // picked up.
            const std::string ext = entry.path().extension().string();
            if (ext == ".png" || ext == ".jpg") files.push_back(entry.path());
        }
    }
    // A floor on the count, so that a moved or emptied folder cannot let the test pass with
    // nothing decoded.
    ASSERT_GT(files.size(), 40u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // `header` gets its size from the separate header decoder, which gives the full decode
        // something independent to be compared with.
        Image ours, header;
        ASSERT_TRUE(ImageHeaderDecoder().decode(file.string(), header));
        ASSERT_TRUE(PortableImageDecoder().decode(file.string(), ours));
        EXPECT_EQ(ours.width, header.width);
        EXPECT_EQ(ours.height, header.height);
        // The sides are widened before multiplying, so the product is not computed in int.
        EXPECT_EQ(ours.rgba.size(), static_cast<size_t>(header.width) * static_cast<size_t>(header.height) * 4);
    }
}

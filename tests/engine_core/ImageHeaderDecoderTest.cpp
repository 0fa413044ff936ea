/*
 * Checks that ImageHeaderDecoder takes the size of a PNG or JPEG from its headers without
 * producing pixels, and that it refuses files that are cut, malformed or made of too many scans.
 * Fixture functions build the bytes, some tests then damage them at known offsets, and
 * decodeBytes() writes them to a temporary directory and decodes from that path. The scan limit is
 * also checked through readHeader() and TextureCache::checkImageSize(), which give a reason as
 * well.
 */
#include <gtest/gtest.h>

#include "engine/core/ImageHeaderDecoder.h"
#include "tests/engine_core/ImageFixtures.h"
#include "tests/engine_core/TempDir.h"

using engine::Image;
using engine::ImageHeaderDecoder;

namespace {

class ImageHeaderDecoderTest : public ::testing::Test {
protected:
    // Decodes the bytes from a file; the image keeps a marker size on failure.
    bool decodeBytes(const std::string& bytes, Image& image) {
        // Starts from a fresh image so that an earlier result cannot pass for this one; -7 is a
        // width no decode would give, so a write on failure shows.
        image = Image{};
        image.width = -7;
        return ImageHeaderDecoder().decode(dir.write("image", bytes), image);
    }
    TempDir dir;
};

TEST_F(ImageHeaderDecoderTest, ReadsSizeFromPngAndJpegHeaders) {
    // The 40000-byte metadata segment has a length field of 40002, above 32767, so it would turn
    // negative if read as a signed 16-bit number.
    const struct {
        const char* what;
        std::string bytes;
        int width, height;
    } cases[] = {
        {"png", fixtures::png(300, 200), 300, 200},
        {"png, one pixel", fixtures::png(1, 1), 1, 1},
        {"jpeg", fixtures::jpeg(1920, 1080), 1920, 1080},
        {"jpeg, largest size", fixtures::jpeg(65535, 65535), 65535, 65535},
        {"jpeg after a large metadata segment and fill bytes", fixtures::jpeg(640, 360, 40000, 3), 640, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        ASSERT_TRUE(decodeBytes(c.bytes, image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_TRUE(image.rgba.empty()) << "size only";
    }
}

TEST_F(ImageHeaderDecoderTest, EveryTruncationFails) {
    const std::string png = fixtures::png(64, 32);
    // The width and height are complete after 24 of the file's 77 bytes, yet cuts from 24 to 76
    // must fail too: the chunks have to be there up to the end of IEND.
    for (size_t n = 0; n < png.size(); ++n) {
        Image image;
        EXPECT_FALSE(decodeBytes(png.substr(0, n), image)) << "png cut at " << n;
        EXPECT_EQ(image.width, -7) << "a failed decode leaves the output alone";
    }
    // A JPEG cut anywhere before its end marker: after the size, too (a
    // decoder would show its missing rows grey).
    const std::string jpeg = fixtures::jpeg(64, 32, 300, 2);
    for (size_t n = 0; n < jpeg.size(); ++n) {
        Image image;
        EXPECT_FALSE(decodeBytes(jpeg.substr(0, n), image)) << "jpeg cut at " << n;
    }
}

// The fixture's JPEG with `scans` scans, their data holding stuffed bytes
// (FF 00), restart markers and fill bytes, as real scan data does.
std::string jpegWithScans(int scans) {
    std::string s = fixtures::jpeg(64, 32);
    // Drops the fixture's own scan and end marker, leaving the headers to which the new scans are
    // added.
    s.resize(s.find("\xFF\xDA"));
    for (int i = 0; i < scans; ++i) {
        s += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x10", 10);
        // The explicit length keeps the zero byte inside the string. None of these FF sequences
        // starts a new scan, so each round must count as exactly one.
        s += std::string("\x12\xFF\x00\x34\xFF\xD0\x56\xFF\xFF\xD7\x78", 11);
    }
    return s + "\xFF\xD9";
}

TEST_F(ImageHeaderDecoderTest, AJpegOfMoreScansThanTheLimitIsRefused) {
    // Every scan of a progressive file is another pass over the whole
    // picture: thousands of them take minutes to decode.
    const int limit = ImageHeaderDecoder::kMaxJpegScans;
    EXPECT_GE(limit, 20) << "room for a finely tuned progressive file";
    EXPECT_LE(limit, 64);
    const struct {
        int scans;
        // limit and limit + 1 pin the boundary. 20000 scans make a file of only some 420 KB, so
        // file size alone would not give it away.
        bool ok;
    } cases[] = {{1, true}, {10, true}, {limit, true}, {limit + 1, false}, {20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scans) + " scans");
        Image image;
        EXPECT_EQ(decodeBytes(jpegWithScans(c.scans), image), c.ok);
        std::string reason;
        EXPECT_EQ(ImageHeaderDecoder::readHeader(dir.write("image", jpegWithScans(c.scans)), image, &reason), c.ok);
        if (!c.ok) EXPECT_EQ(reason, "has more than " + std::to_string(limit) + " scans");
    }
    // The texture cache's check, which every decoder and the box ask first.
    std::string reason;
    EXPECT_FALSE(engine::TextureCache::checkImageSize(dir.write("bomb.jpg", jpegWithScans(limit + 1)), &reason));
    EXPECT_NE(reason.find("scans"), std::string::npos) << reason;
    // The headers take 39 bytes and a scan 21, so 60 bytes end exactly after the first scan: the
    // size is readable and only the end marker is lacking.
    EXPECT_FALSE(engine::TextureCache::checkImageSize(dir.write("cut.jpg", jpegWithScans(3).substr(0, 60)), &reason));
    EXPECT_EQ(reason, "it ends before its end marker");
}

TEST_F(ImageHeaderDecoderTest, GarbageAndMalformedHeadersFail) {
    std::string pngBadFirstChunk = fixtures::png(10, 10);
    // Offset 12 is the first chunk's type: 8 signature bytes, then 4 of length.
    pngBadFirstChunk.replace(12, 4, "IDAT");
    std::string pngZeroWidth = fixtures::png(0, 10);
    std::string pngHugeChunk = fixtures::png(10, 10);
    // Offset 33 follows the signature (8) and the whole IHDR chunk (25). The length is 16 short of
    // 2^31, so adding a file position to it in signed 32-bit arithmetic would overflow.
    pngHugeChunk.replace(33, 4, std::string("\x7f\xff\xff\xf0", 4));  // IDAT length past the end
    // substr(2) drops the fixture's own SOI, so a valid frame follows the bad bytes here and in
    // the cases below; the decoder must fail and not skip ahead to it.
    std::string jpegScanFirst = std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + fixtures::jpeg(8, 8).substr(2);
    // A segment's length counts its own two bytes, so 1 is impossible, and subtracting 2 from it
    // would go below zero.
    std::string jpegShortLength = std::string("\xFF\xD8\xFF\xE0\x00\x01", 6) + fixtures::jpeg(8, 8).substr(2);
    std::string jpegZeroHeight = fixtures::jpeg(8, 0);
    std::string jpegNoMarker = std::string("\xFF\xD8\x12\x34", 4) + fixtures::jpeg(8, 8).substr(2);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"text", "hello, this is not an image at all"},
        {"random bytes", std::string("\x13\x37\xde\xad\xbe\xef\x00\x01\x02\x03\x04\x05\x06\x07", 14)},
        {"png whose first chunk is not IHDR", pngBadFirstChunk},
        {"png of zero width", pngZeroWidth},
        {"png chunk longer than the file", pngHugeChunk},
        {"jpeg with scan data before a frame", jpegScanFirst},
        {"jpeg segment length below two", jpegShortLength},
        {"jpeg frame of zero height", jpegZeroHeight},
        {"jpeg with bytes where a marker belongs", jpegNoMarker},
        {"jpeg that ends right after SOI", std::string("\xFF\xD8\xFF\xD9", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        EXPECT_FALSE(decodeBytes(c.bytes, image));
    }
    Image image;
    EXPECT_FALSE(ImageHeaderDecoder().decode(dir.file("missing.png"), image));
    EXPECT_FALSE(ImageHeaderDecoder().decode(dir.path(), image)) << "a directory";
}

}  // namespace

#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "TempDir.h"
#include "engine/core/ImageHeaderDecoder.h"

using engine::Image;
using engine::ImageHeaderDecoder;

namespace {

class ImageHeaderDecoderTest : public ::testing::Test {
protected:
    // Decodes the bytes from a file; the image keeps a marker size on failure.
    bool decodeBytes(const std::string& bytes, Image& image) {
        image = Image{};
        image.width = -7;
        return ImageHeaderDecoder().decode(dir.write("image", bytes), image);
    }
    TempDir dir;
};

TEST_F(ImageHeaderDecoderTest, ReadsSizeFromPngAndJpegHeaders) {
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
    for (size_t n = 0; n < png.size(); ++n) {
        Image image;
        EXPECT_FALSE(decodeBytes(png.substr(0, n), image)) << "png cut at " << n;
        EXPECT_EQ(image.width, -7) << "a failed decode leaves the output alone";
    }
    const std::string jpeg = fixtures::jpeg(64, 32, 300, 2);
    for (size_t n = 0; n < fixtures::jpegSizeEnd(300, 2); ++n) {
        Image image;
        EXPECT_FALSE(decodeBytes(jpeg.substr(0, n), image)) << "jpeg cut at " << n;
    }
}

TEST_F(ImageHeaderDecoderTest, GarbageAndMalformedHeadersFail) {
    std::string pngBadFirstChunk = fixtures::png(10, 10);
    pngBadFirstChunk.replace(12, 4, "IDAT");
    std::string pngZeroWidth = fixtures::png(0, 10);
    std::string pngHugeChunk = fixtures::png(10, 10);
    pngHugeChunk.replace(33, 4, std::string("\x7f\xff\xff\xf0", 4));   // IDAT length past the end
    std::string jpegScanFirst = std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + fixtures::jpeg(8, 8).substr(2);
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

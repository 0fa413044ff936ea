// Reading pictures: the header's size and Exif orientation, and camera
// pictures turned upright.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/ImageHeaderDecoder.h"
#include "host/common/PictureFile.h"
#include "tests/support/JpegBomb.h"

using desktop::PictureFile;

namespace {

// `w` x `h` pixels whose red channel is their index, row by row.
engine::Image numbered(int w, int h) {
    // All bytes start at 255, which leaves the picture opaque, and then red is overwritten. The
    // index is cut to 8 bits, so pixels are distinct up to 256 of them; the tests use 3 x 2, with
    // values 0 to 5.
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * h * 4, 255);
    for (int i = 0; i < w * h; ++i) image.rgba[size_t(i) * 4] = uint8_t(i);
    return image;
}

// Reads the red channel back into rows, the inverse of numbered. It goes by the image's own width
// and height, so a comparison also catches sides that were not swapped.
std::vector<std::vector<int>> rows(const engine::Image& image) {
    std::vector<std::vector<int>> out(image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) out[y].push_back(image.rgba[(size_t(y) * image.width + x) * 4]);
    }
    return out;
}

// An Exif block with one Orientation entry, as a JPEG APP1 segment.
std::string exifSegment(int orientation, bool littleEndian) {
    // The TIFF header is a byte order mark, the number 42 and the offset 8 of the first directory.
    // The lengths are given explicitly because a zero byte would otherwise end the string early.
    std::string tiff = littleEndian ? std::string("II\x2a\0\x08\0\0\0", 8) : std::string("MM\0\x2a\0\0\0\x08", 8);
    const char o = char(orientation);
    // One directory entry: count 1, tag 0x0112, type 3 (a 16-bit number), one value, then a
    // four-byte value field. A short sits at the start of that field, so orientation 6 is 06 00 00
    // 00 in little-endian order and 00 06 00 00 in big-endian order.
    tiff += littleEndian ? std::string(
                               "\x01\0"
                               "\x12\x01"
                               "\x03\0"
                               "\x01\0\0\0",
                               10) +
                               std::string(1, o) + std::string("\0\0\0", 3)
                         : std::string(
                               "\0\x01"
                               "\x01\x12"
                               "\0\x03"
                               "\0\0\0\x01"
                               "\0",
                               11) +
                               std::string(1, o) + std::string("\0\0", 2);
    tiff += std::string(4, '\0');  // no next directory
    const std::string block = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here the TIFF part is 8
    // + 2 + 12 + 4 = 26 bytes and the block 32, so the length is 34. It is written high byte first
    // whatever order the TIFF part uses.
    const size_t length = block.size() + 2;
    return std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + block;
}

}  // namespace

TEST(PictureFileTest, OrientTurnsAndMirrorsAsEachExifValueAsks) {
    // 0 1 2
    // 3 4 5
    const std::vector<std::vector<std::vector<int>>> expected = {
        {{0, 1, 2}, {3, 4, 5}},    // 1 upright
        {{2, 1, 0}, {5, 4, 3}},    // 2 mirrored
        {{5, 4, 3}, {2, 1, 0}},    // 3 upside down
        {{3, 4, 5}, {0, 1, 2}},    // 4 mirrored upside down
        {{0, 3}, {1, 4}, {2, 5}},  // 5 mirrored and turned
        {{3, 0}, {4, 1}, {5, 2}},  // 6 a quarter clockwise
        {{5, 2}, {4, 1}, {3, 0}},  // 7
        {{2, 5}, {1, 4}, {0, 3}},  // 8 a quarter anticlockwise
    };
    // The picture is built anew each round because orient changes it in place. For value 6 the
    // left column read upwards, 3 then 0, becomes the top row, and 3 x 2 turns into 2 x 3.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        engine::Image image = numbered(3, 2);
        PictureFile::orient(image, orientation);
        EXPECT_EQ(rows(image), expected[orientation - 1]) << "orientation " << orientation;
    }
    engine::Image image = numbered(3, 2);
    PictureFile::orient(image, 9);
    EXPECT_EQ(rows(image), expected[0]) << "an unknown value leaves the pixels as they are";
}

TEST(PictureFileTest, ACameraJpegIsDecodedUpright) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/lumo-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // A wide picture, red on its left, stored as a camera held upright
    // stores it: sideways, with orientation 6 (turn a quarter clockwise).
    engine::Image wide;
    wide.width = 60;
    wide.height = 20;
    wide.rgba.resize(size_t(60) * 20 * 4);
    for (int i = 0; i < 60 * 20; ++i) {
        // i % 60 is the column, so columns 0 to 19 are red and the rest blue. After the quarter
        // turn these become rows 0 to 19.
        const bool left = i % 60 < 20;
        uint8_t* p = &wide.rgba[size_t(i) * 4];
        p[0] = left ? 230 : 20, p[1] = 20, p[2] = left ? 20 : 230, p[3] = 255;
    }
    std::string error;
    ASSERT_TRUE(PictureFile::saveJpeg(wide, dir + "/plain.jpg", 95, error)) << error;
    std::ifstream in(dir + "/plain.jpg", std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(in)), {});
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "Intel byte order" : "Motorola byte order");
        const std::string path = dir + "/camera.jpg";
        // The Exif segment goes directly after the two-byte start marker and the rest of the JPEG
        // follows unchanged. The temporary stream closes at the end of the statement, so the file
        // is complete before it is read.
        std::ofstream(path, std::ios::binary) << jpeg.substr(0, 2) + exifSegment(6, little) + jpeg.substr(2);

        std::ifstream header(path, std::ios::binary);
        PictureFile::Header h;
        ASSERT_TRUE(PictureFile::readHeader(header, h));
        EXPECT_EQ(h.orientation, 6);
        // The header reports the stored width, before any turning; decode below gives 20 x 60.
        EXPECT_EQ(h.width, 60);

        engine::Image image;
        ASSERT_TRUE(PictureFile::decode(path, image, error)) << error;
        ASSERT_EQ(image.width, 20);
        ASSERT_EQ(image.height, 60);
        // Samples column 10 of rows 0 and 55. The limits leave room for JPEG loss around the
        // stored reds of 230 and 20.
        EXPECT_GT(image.rgba[size_t(10) * 4], 180) << "the left side is now the top";
        EXPECT_LT(image.rgba[(size_t(55) * 20 + 10) * 4], 80);
    }
    std::filesystem::remove_all(dir);
}

TEST(PictureFileTest, HeadersOfOtherFilesAreRefused) {
    // In turn: nothing, another format's signature, a JPEG that ends right after its start, a bare
    // PNG signature, and an Exif segment that declares 16 bytes but stops after four of its
    // content. The last literal is split because the E of Exif would be read as one more hex
    // digit.
    const std::string cases[] = {"", "GIF89a", std::string("\xFF\xD8\xFF\xD9", 4), std::string("\x89PNG\r\n\x1a\n", 8),
                                 std::string("\xFF\xD8\xFF\xE1\x00\x10"
                                             "Exif",
                                             10)};
    for (const std::string& bytes : cases) {
        std::istringstream in(bytes);
        PictureFile::Header h;
        EXPECT_FALSE(PictureFile::readHeader(in, h)) << bytes.size() << " bytes";
    }
}

// The box decodes what it downloads and serves by the engine's rules: a JPEG
// of more scans than ImageHeaderDecoder allows (minutes of decoding for
// thousands) and one cut short (shown with grey rows) are refused.
TEST(PictureFileTest, ScanBombsAndCutJpegsAreRefused) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lumo-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Taken from the decoder, so the accepted case stays exactly at the limit if the constant
    // changes.
    const int limit = engine::ImageHeaderDecoder::kMaxJpegScans;
    const std::string plain = jpegbomb::progressive(64, 48);
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"a progressive JPEG", plain, true},
        {"one of the most scans allowed", jpegbomb::progressive(64, 48, limit), true},
        {"a bomb of 3000 scans", jpegbomb::progressive(256, 256, 3000), false},
        {"a JPEG cut short", plain.substr(0, plain.size() * 2 / 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one file name; opening the stream for writing empties what the round
        // before left.
        const std::string path = (dir / "picture.jpg").string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        engine::Image image;
        std::string error;
        EXPECT_EQ(PictureFile::decode(path, image, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(image.width, 64);
        } else {
            // A refusal must name the file in its error text.
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
    }
    std::filesystem::remove_all(dir);
}

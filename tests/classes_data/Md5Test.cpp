/*
 * Checks MyMd5 against known digests and against itself. The one-call GetMD5OfString is first held
 * to the vector table and then serves as the reference for piecewise hashing and for GetMD5 on
 * files. The piecewise path is a run of Update calls closed by Final, after which the object
 * accepts no more input.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Data/MyMd5/MyMd5.h"
#include "tests/classes_data/BridgeTest.h"

namespace {

using Md5Test = BridgeTest;

// The test suite of RFC 1321, appendix A.5.
const struct {
    const char* message;
    const char* digest;
} kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

TEST_F(Md5Test, Rfc1321Vectors) {
    for (const auto& v : kRfc1321) {
        SCOPED_TRACE(v.message);
        EXPECT_EQ(MyMd5::GetMD5OfString(v.message), v.digest);
    }
}

TEST_F(Md5Test, PiecewiseUpdatesGiveTheSameDigest) {
    // Every split of the 80-byte vector, across the 64-byte block boundary.
    const std::string message = kRfc1321[6].message;
    for (size_t split = 0; split <= message.size(); ++split) {
        SCOPED_TRACE(split);
        // The bytes go in through a non-const pointer, hence a writable copy per round. Splits 0
        // and 80 make one of the two calls empty, and split 64 ends the first call exactly on a
        // full block.
        std::string copy = message;
        auto* bytes = reinterpret_cast<unsigned char*>(copy.data());
        MyMd5 md5;
        md5.Update(bytes, split);
        md5.Update(bytes + split, copy.size() - split);
        EXPECT_EQ(md5.Final(), kRfc1321[6].digest);
    }
    // Lengths around the padding boundary (55, 56, 63, 64, 65 bytes).
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        MyMd5 oneByOne;
        for (char& c : text) {
            oneByOne.Update(reinterpret_cast<unsigned char*>(&c), 1);
        }
        // Padding needs one marker byte and an 8-byte length: 55 + 9 = 64 still fits one block, 56
        // spills into a second, and 119 and 120 repeat this one block later.
        EXPECT_EQ(oneByOne.Final(), MyMd5::GetMD5OfString(text));
    }
}

TEST_F(Md5Test, TextIsLowerCaseHexWithLeadingZeros) {
    // The digest of "a" starts with byte 0x0c; other known bytes 0x00 and 0x0a
    // are rendered "00" and "0a" by the same two-digit rule.
    std::string digest = MyMd5::GetMD5OfString("a");
    EXPECT_EQ(digest.substr(0, 2), "0c");
    EXPECT_EQ(MyMd5::GetMD5OfString("").substr(8, 4), "8f00");  // ...8f 00...
    for (const auto& v : kRfc1321) {
        std::string d = MyMd5::GetMD5OfString(v.message);
        EXPECT_EQ(d.size(), 32u);
        EXPECT_EQ(d.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    MyMd5 md5;
    unsigned char out[8];
    // Each element yields four bytes, lowest first, so 0x0a0b0c00 becomes 00 0c 0b 0a. The 8
    // counts output bytes, which makes two elements even where unsigned long is 64 bits wide.
    unsigned long words[2] = {0x0a0b0c00ul, 0x00000010ul};
    md5.DWordToByte(out, words, 8);
    const unsigned char expected[8] = {0x00, 0x0c, 0x0b, 0x0a, 0x10, 0x00, 0x00, 0x00};
    EXPECT_EQ(0, memcmp(out, expected, 8));
}

TEST_F(Md5Test, StringsWithNulBytesAreDigestedWhole) {
    // The explicit length 3 keeps the NUL and the "b"; built from the literal alone, the string
    // would end after "a".
    EXPECT_EQ(MyMd5::GetMD5OfString(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST_F(Md5Test, FilesAreDigestedInChunks) {
    std::string contents;
    // The values wrap modulo 256, so the file holds every byte value, NUL and line ends included.
    // 3000 = 46 * 64 + 56 also leaves a tail that needs an extra padding block.
    for (int i = 0; i < 3000; ++i) {
        contents += static_cast<char>(i * 7);
    }
    writeScratch("blob.bin", contents);
    EXPECT_EQ(MyMd5::GetMD5(scratch("blob.bin")), MyMd5::GetMD5OfString(contents));
    // A file that can't be read gives an empty string, which differs from the digest of an empty
    // message.
    EXPECT_EQ(MyMd5::GetMD5(scratch("missing.bin")), "");
    EXPECT_EQ(MyMd5::GetMD5(scratch("")), "");  // a directory cannot be read as a file
}

TEST_F(Md5Test, FinalAnswersTheSameDigestAgain) {
    MyMd5 md5;
    std::string abc = "abc";
    md5.Update(reinterpret_cast<unsigned char*>(abc.data()), abc.size());
    EXPECT_EQ(md5.Final(), "900150983cd24fb0d6963f7d28e17f72");
    // Bytes added after Final are ignored; were they taken, the second answer would be the digest
    // of "abcabc".
    md5.Update(reinterpret_cast<unsigned char*>(abc.data()), abc.size());
    EXPECT_EQ(md5.Final(), "900150983cd24fb0d6963f7d28e17f72");
}

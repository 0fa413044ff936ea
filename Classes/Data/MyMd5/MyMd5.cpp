/*
 * Computes MD5 digests of byte sequences, files and strings and renders them as hexadecimal text.
 * Update counts the message bits, completes a partly filled block in buffer_ and runs the
 * remaining whole blocks straight from the caller's memory; transformBlocks folds each block into
 * state_. Final feeds the padding and the length through Update as ordinary input, then turns
 * state_ into text. The static helpers run that sequence on a local object, so one object serves
 * one message.
 */
#include "Classes/Data/MyMd5/MyMd5.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace {

constexpr const char* kSourceName = "Classes/Data/MyMd5/MyMd5";

// `n` must lie between 1 and 31, since 0 would shift right by the full 32 bits, which is
// undefined. 0x80000001 rotated by 4 gives 0x00000018.
inline uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Built byte by byte, so neither the machine's byte order nor the alignment of `p` matters: 01 02
// 03 04 gives 0x04030201. The casts precede the shifts because a byte promotes to signed int, too
// small for 0x80 or more shifted by 24.
inline uint32_t loadLittleEndian(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One step of each round of RFC 1321. The constant and the message word are
// added to `a` first, since neither depends on the step before; only the
// round function waits for the newest word `b`, so the chain from one step
// to the next is as short as the function allows. F and I keep the forms
// with fewest operations; G is written (b & d) + (c & ~d) (the two terms
// never share a bit, so + is |), whose second term needs only the older
// words; H is a plain xor.
#define MD5_STEP_F(a, b, c, d, x, s, ac)    \
    (a) += (x) + static_cast<uint32_t>(ac); \
    (a) += (d) ^ ((b) & ((c) ^ (d)));       \
    (a) = rotateLeft((a), (s)) + (b)

// Like the other step macros this expands to several statements, so under an `if` without braces
// only the first would be conditional.
#define MD5_STEP_G(a, b, c, d, x, s, ac)    \
    (a) += (x) + static_cast<uint32_t>(ac); \
    (a) += (c) & ~(d);                      \
    (a) += (b) & (d);                       \
    (a) = rotateLeft((a), (s)) + (b)

#define MD5_STEP_H(a, b, c, d, x, s, ac)    \
    (a) += (x) + static_cast<uint32_t>(ac); \
    (a) += (b) ^ (c) ^ (d);                 \
    (a) = rotateLeft((a), (s)) + (b)

#define MD5_STEP_I(a, b, c, d, x, s, ac)    \
    (a) += (x) + static_cast<uint32_t>(ac); \
    (a) += (c) ^ ((b) | ~(d));              \
    (a) = rotateLeft((a), (s)) + (b)

void logCheckFailed(const char* function, int line) { LUMO_LOGE("%s %s line = %d", kSourceName, function, line); }

}  // namespace

// The zero count and empty buffer come from the initialisers in the class. Nothing resets them
// later, so a second message needs a new object.
MyMd5::MyMd5() : state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u} {}

MyMd5::~MyMd5() = default;

void MyMd5::Update(unsigned char* input, unsigned long length) {
    if (finished_ || length == 0) {
        return;
    }
    // The number of bytes waiting in buffer_ is the message length modulo 64, so it must be read
    // before count_ takes in the new length.
    size_t used = (count_[0] >> 3) & 0x3f;
    // Added in 64 bits so that a carry reaches the high word: a low word of 0xfffffff8 plus one
    // byte gives low 0, high 1.
    uint64_t bits = (static_cast<uint64_t>(count_[1]) << 32 | count_[0]) + (static_cast<uint64_t>(length) << 3);
    count_[0] = static_cast<uint32_t>(bits);
    count_[1] = static_cast<uint32_t>(bits >> 32);

    size_t offset = 0;
    // With 60 bytes waiting and 100 arriving, 4 complete the buffered block, the next 64 are
    // hashed in place and the last 32 are copied to buffer_.
    if (used > 0) {
        size_t take = 64 - used;
        if (length < take) {
            std::memcpy(buffer_ + used, input, length);
            return;
        }
        std::memcpy(buffer_ + used, input, take);
        transformBlocks(buffer_, 1);
        offset = take;
    }
    size_t whole = (length - offset) / 64;
    transformBlocks(input + offset, whole);
    offset += whole * 64;
    std::memcpy(buffer_, input + offset, length - offset);
}

std::string MyMd5::Final() {
    if (finished_) {
        return digest_;
    }
    unsigned char bits[8];
    // Taken before the padding goes in, because the Update calls below advance count_ and the
    // digest must cover the length of the message alone.
    unsigned long countWords[2] = {count_[0], count_[1]};
    DWordToByte(bits, countWords, 8);

    static unsigned char padding[64] = {0x80};
    size_t used = (count_[0] >> 3) & 0x3f;
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes waiting it
    // adds 53; with 60 it adds 60 and spills into another block. The largest case, 56 waiting,
    // needs all 64 bytes of `padding`.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    Update(padding, padLength);
    Update(bits, 8);

    unsigned char digest[16];
    // The padded message ends on a block boundary, so its last block is already folded into
    // state_.
    unsigned long words[4] = {state_[0], state_[1], state_[2], state_[3]};
    DWordToByte(digest, words, 16);

    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (unsigned char byte : digest) {
        text.push_back(hex[byte >> 4]);
        text.push_back(hex[byte & 0x0f]);
    }
    if (text.size() != 32) {
        logCheckFailed(__func__, __LINE__);
    }
    // Set only after the padding has passed through Update, which ignores input once this is true.
    finished_ = true;
    digest_ = text;
    return text;
}

// Advances state_ but not count_ or buffer_, so a block given here is missing from the length
// Final appends.
void MyMd5::Transform(unsigned char* block) { transformBlocks(block, 1); }

void MyMd5::transformBlocks(const unsigned char* blocks, size_t count) {
    // Works on local copies across all blocks and stores them once at the end; a count of 0 leaves
    // state_ as it was.
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (; count > 0; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i) {
            x[i] = loadLittleEndian(blocks + 4 * i);
        }
        const uint32_t aa = a, bb = b, cc = c, dd = d;

        // The first argument is the word being replaced, so the names rotate from step to step
        // instead of the values being moved.
        MD5_STEP_F(a, b, c, d, x[0], 7, 0xd76aa478);
        MD5_STEP_F(d, a, b, c, x[1], 12, 0xe8c7b756);
        MD5_STEP_F(c, d, a, b, x[2], 17, 0x242070db);
        MD5_STEP_F(b, c, d, a, x[3], 22, 0xc1bdceee);
        MD5_STEP_F(a, b, c, d, x[4], 7, 0xf57c0faf);
        MD5_STEP_F(d, a, b, c, x[5], 12, 0x4787c62a);
        MD5_STEP_F(c, d, a, b, x[6], 17, 0xa8304613);
        MD5_STEP_F(b, c, d, a, x[7], 22, 0xfd469501);
        MD5_STEP_F(a, b, c, d, x[8], 7, 0x698098d8);
        MD5_STEP_F(d, a, b, c, x[9], 12, 0x8b44f7af);
        MD5_STEP_F(c, d, a, b, x[10], 17, 0xffff5bb1);
        MD5_STEP_F(b, c, d, a, x[11], 22, 0x895cd7be);
        MD5_STEP_F(a, b, c, d, x[12], 7, 0x6b901122);
        MD5_STEP_F(d, a, b, c, x[13], 12, 0xfd987193);
        MD5_STEP_F(c, d, a, b, x[14], 17, 0xa679438e);
        MD5_STEP_F(b, c, d, a, x[15], 22, 0x49b40821);

        // Each later round reads the same 16 words in another order: here the index grows by 5
        // modulo 16, then by 3, then by 7.
        MD5_STEP_G(a, b, c, d, x[1], 5, 0xf61e2562);
        MD5_STEP_G(d, a, b, c, x[6], 9, 0xc040b340);
        MD5_STEP_G(c, d, a, b, x[11], 14, 0x265e5a51);
        MD5_STEP_G(b, c, d, a, x[0], 20, 0xe9b6c7aa);
        MD5_STEP_G(a, b, c, d, x[5], 5, 0xd62f105d);
        MD5_STEP_G(d, a, b, c, x[10], 9, 0x02441453);
        MD5_STEP_G(c, d, a, b, x[15], 14, 0xd8a1e681);
        MD5_STEP_G(b, c, d, a, x[4], 20, 0xe7d3fbc8);
        MD5_STEP_G(a, b, c, d, x[9], 5, 0x21e1cde6);
        MD5_STEP_G(d, a, b, c, x[14], 9, 0xc33707d6);
        MD5_STEP_G(c, d, a, b, x[3], 14, 0xf4d50d87);
        MD5_STEP_G(b, c, d, a, x[8], 20, 0x455a14ed);
        MD5_STEP_G(a, b, c, d, x[13], 5, 0xa9e3e905);
        MD5_STEP_G(d, a, b, c, x[2], 9, 0xfcefa3f8);
        MD5_STEP_G(c, d, a, b, x[7], 14, 0x676f02d9);
        MD5_STEP_G(b, c, d, a, x[12], 20, 0x8d2a4c8a);

        MD5_STEP_H(a, b, c, d, x[5], 4, 0xfffa3942);
        MD5_STEP_H(d, a, b, c, x[8], 11, 0x8771f681);
        MD5_STEP_H(c, d, a, b, x[11], 16, 0x6d9d6122);
        MD5_STEP_H(b, c, d, a, x[14], 23, 0xfde5380c);
        MD5_STEP_H(a, b, c, d, x[1], 4, 0xa4beea44);
        MD5_STEP_H(d, a, b, c, x[4], 11, 0x4bdecfa9);
        MD5_STEP_H(c, d, a, b, x[7], 16, 0xf6bb4b60);
        MD5_STEP_H(b, c, d, a, x[10], 23, 0xbebfbc70);
        MD5_STEP_H(a, b, c, d, x[13], 4, 0x289b7ec6);
        MD5_STEP_H(d, a, b, c, x[0], 11, 0xeaa127fa);
        MD5_STEP_H(c, d, a, b, x[3], 16, 0xd4ef3085);
        MD5_STEP_H(b, c, d, a, x[6], 23, 0x04881d05);
        MD5_STEP_H(a, b, c, d, x[9], 4, 0xd9d4d039);
        MD5_STEP_H(d, a, b, c, x[12], 11, 0xe6db99e5);
        MD5_STEP_H(c, d, a, b, x[15], 16, 0x1fa27cf8);
        MD5_STEP_H(b, c, d, a, x[2], 23, 0xc4ac5665);

        MD5_STEP_I(a, b, c, d, x[0], 6, 0xf4292244);
        MD5_STEP_I(d, a, b, c, x[7], 10, 0x432aff97);
        MD5_STEP_I(c, d, a, b, x[14], 15, 0xab9423a7);
        MD5_STEP_I(b, c, d, a, x[5], 21, 0xfc93a039);
        MD5_STEP_I(a, b, c, d, x[12], 6, 0x655b59c3);
        MD5_STEP_I(d, a, b, c, x[3], 10, 0x8f0ccc92);
        MD5_STEP_I(c, d, a, b, x[10], 15, 0xffeff47d);
        MD5_STEP_I(b, c, d, a, x[1], 21, 0x85845dd1);
        MD5_STEP_I(a, b, c, d, x[8], 6, 0x6fa87e4f);
        MD5_STEP_I(d, a, b, c, x[15], 10, 0xfe2ce6e0);
        MD5_STEP_I(c, d, a, b, x[6], 15, 0xa3014314);
        MD5_STEP_I(b, c, d, a, x[13], 21, 0x4e0811a1);
        MD5_STEP_I(a, b, c, d, x[4], 6, 0xf7537e82);
        MD5_STEP_I(d, a, b, c, x[11], 10, 0xbd3af235);
        MD5_STEP_I(c, d, a, b, x[2], 15, 0x2ad7d2bb);
        MD5_STEP_I(b, c, d, a, x[9], 21, 0xeb86d391);

        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state_[0] = a;
    state_[1] = b;
    state_[2] = c;
    state_[3] = d;
}

#undef MD5_STEP_F
#undef MD5_STEP_G
#undef MD5_STEP_H
#undef MD5_STEP_I

// Uses the low 32 bits of each element, whatever the width of unsigned long: 0x67452301 becomes 01
// 23 45 67. A length of 6 is logged, then only one whole word is written.
void MyMd5::DWordToByte(unsigned char* output, unsigned long* input, unsigned int length) {
    if (length % 4 != 0) {
        logCheckFailed(__func__, __LINE__);
    }
    for (unsigned int i = 0, j = 0; j + 4 <= length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

std::string MyMd5::GetMD5(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return "";
    }
    MyMd5 md5;
    unsigned char chunk[1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        md5.Update(chunk, n);
    }
    // fread answers 0 both at the end and on an error, so the stream is asked which it was, before
    // fclose ends its use. An empty file is no failure and gets the digest of an empty message.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? "" : md5.Final();
}

// Taking the text by value provides the writable buffer that Update's parameter type asks for.
std::string MyMd5::GetMD5OfString(std::string text) {
    MyMd5 md5;
    md5.Update(reinterpret_cast<unsigned char*>(text.data()), text.size());
    return md5.Final();
}

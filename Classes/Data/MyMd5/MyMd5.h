#pragma once
// MyMd5: the MD5 message digest exactly as RFC 1321 defines it, rendered as
// 32 lower-case hexadecimal characters. The launcher names cached service
// images by the digest of their address.
//
//   std::string name = MyMd5::GetMD5OfString(url) + ".jpg";
//
// Or incrementally: MyMd5 md5; md5.Update(p, n); ...; md5.Final().

#include <cstdint>
#include <string>

class MyMd5 {
public:
    MyMd5();
    virtual ~MyMd5();

    // Adds `length` bytes to the message.
    void Update(unsigned char* input, unsigned long length);
    // Completes the message (padding and length) and answers the digest
    // text. Further Update calls are ignored; Final answers the same text again.
    std::string Final();

    // The block transform of RFC 1321 on one 64-byte block.
    void Transform(unsigned char* block);
    // 32-bit words to bytes, least significant byte first; `length` counts
    // output bytes and must be a multiple of 4.
    void DWordToByte(unsigned char* output, unsigned long* input, unsigned int length);

    // The digest text of a file's contents; "" when it cannot be read.
    static std::string GetMD5(const std::string& path);
    // The digest text of every byte of `text`, NUL bytes included.
    static std::string GetMD5OfString(std::string text);

private:
    void transformBlocks(const unsigned char* blocks, size_t count);

    unsigned char buffer_[64] = {};
    uint32_t count_[2] = {0, 0};  // message length in bits, low word first
    uint32_t state_[4];
    bool finished_ = false;
    std::string digest_;
};

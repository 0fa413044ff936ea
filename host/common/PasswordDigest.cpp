/*
 * Makes and checks salted SHA-256 digests of passwords, and digests whole files with MD5. make()
 * and matches() have to hash the same bytes, the salt's hex text followed by the password, so a
 * change to that order or to the output of hex() would leave stored digests unmatched.
 */
#include "host/common/PasswordDigest.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <memory>
#include <random>

namespace desktop {
namespace {

std::string hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

std::string PasswordDigest::sha256Hex(const std::string& bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_sha256(), nullptr);
    return hex(out, n);
}

std::string PasswordDigest::md5HexOfFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr);
    unsigned char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) EVP_DigestUpdate(ctx.get(), buf, n);
    // fread returns 0 both at the end of the file and on a read error, so the stream is asked
    // which it was, before fclose ends its use.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return "";
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), out, &len);
    return hex(out, len);
}

PasswordDigest PasswordDigest::make(const std::string& password) {
    unsigned char salt[16];
    if (RAND_bytes(salt, sizeof salt) != 1) {
        std::random_device random;
        for (unsigned char& b : salt) b = static_cast<unsigned char>(random());
    }
    PasswordDigest d;
    d.salt = hex(salt, sizeof salt);
    d.digest = sha256Hex(d.salt + password);
    return d;
}

bool PasswordDigest::matches(const std::string& password) const {
    // An unset digest matches no password, not even an empty one.
    if (digest.empty()) return false;
    std::string candidate = sha256Hex(salt + password);
    // CRYPTO_memcmp reads digest.size() bytes from both buffers, so the sizes have to agree first.
    // Its time does not depend on where the bytes differ.
    return candidate.size() == digest.size() && CRYPTO_memcmp(candidate.data(), digest.data(), digest.size()) == 0;
}

}  // namespace desktop

#pragma once
// PasswordDigest: how the box remembers the passphrase of a saved network
// without keeping its text: a random salt and the SHA-256 of salt and
// passphrase, both as lower-case hex. Only matches() ever sees a passphrase
// again.

#include <string>

namespace desktop {

struct PasswordDigest {
    std::string salt;
    std::string digest;

    static PasswordDigest make(const std::string& password);
    bool matches(const std::string& password) const;
    bool empty() const { return digest.empty(); }

    static std::string sha256Hex(const std::string& bytes);
    static std::string md5HexOfFile(const std::string& path);  // "" when unreadable
};

}  // namespace desktop

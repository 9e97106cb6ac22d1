#pragma once
// The stand-in's accounts keep no password: each is a salted PBKDF2-HMAC-SHA256 hash, and a
// login is checked against it in constant time. libcrypto does the work (loaded on first use).
#include <cstddef>
#include <string>

namespace standin {

struct PasswordHash {
    // Each hash keeps its own count, so this can rise without touching kept files. A login
    // costs a few hundredths of a second here, far inside the client's login wait even when a
    // scripted run's frames race ahead of the clock.
    static constexpr int kRounds = 100000;
    // What a kept hash may say: no more than this stand-in makes, so that no file can make one
    // login cost seconds. Anything else is no hash this stand-in made.
    static constexpr int kMaxRounds = kRounds;
    static constexpr size_t kSaltBytes = 16;
    static constexpr size_t kMinSaltBytes = 8;
    static constexpr size_t kMaxSaltBytes = 64;
    static constexpr size_t kDigestBytes = 32;

    std::string salt;
    int rounds = 0;
    std::string digest;

    bool operator==(const PasswordHash& o) const { return salt == o.salt && rounds == o.rounds && digest == o.digest; }

    // A new random salt and the digest of `password` under it; false with the reason when
    // libcrypto or its random bytes cannot be had.
    static bool make(const std::string& password, PasswordHash& out, std::string& error, int rounds = kRounds);
    // Whether `password` is the one hashed; false also when the hash cannot be computed.
    bool matches(const std::string& password) const;
    // Whether two passwords are the same, in time that does not depend on where they differ
    // (for an older file's passwords, kept until they are hashed).
    static bool samePassword(const std::string& a, const std::string& b);
};

} // namespace standin

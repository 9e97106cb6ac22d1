/*
 * Builds and checks salted PBKDF2-HMAC-SHA256 password hashes through the platform's loaded
 * libcrypto functions. make draws a random salt and runs derive. matches first has usable check
 * the kept hash's bounds, then derives again with the kept salt and rounds and compares the
 * digests in constant time. samePassword compares plain strings without stopping at the first
 * difference.
 */
#include "tools/standin/PasswordHash.h"

#include "platform/crypto/CryptoApi.h"

namespace standin {

namespace {
bool derive(const ve::platform::CryptoApi& lib, const std::string& password, const std::string& salt, int rounds,
            std::string& digest)
{
    // PBKDF2 writes straight into the string's buffer, so it is sized to the digest length first;
    // only a return of 1 counts as success.
    digest.assign(PasswordHash::kDigestBytes, '\0');
    return lib.PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                 reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                 rounds, lib.EVP_sha256(), static_cast<int>(digest.size()),
                                 reinterpret_cast<unsigned char*>(digest.data())) == 1;
}

bool usable(const PasswordHash& hash)
{
    // Capping rounds bounds the cost of one check against a kept file, and the exact digest length
    // lets matches compare kDigestBytes without reading past the string.
    return hash.rounds >= 1 && hash.rounds <= PasswordHash::kMaxRounds &&
           hash.salt.size() >= PasswordHash::kMinSaltBytes && hash.salt.size() <= PasswordHash::kMaxSaltBytes &&
           hash.digest.size() == PasswordHash::kDigestBytes;
}
} // namespace

bool PasswordHash::make(const std::string& password, PasswordHash& out, std::string& error, int rounds)
{
    std::string why;
    const ve::platform::CryptoApi* lib = ve::platform::cryptoApi(&why);
    if (!lib) {
        error = "cannot hash a password: " + why;
        return false;
    }
    if (rounds < 1 || rounds > kMaxRounds) {
        error = "cannot hash a password with " + std::to_string(rounds) + " rounds";
        return false;
    }
    // Built in a local so that out is left as it was on every failure path.
    PasswordHash hash;
    hash.rounds = rounds;
    hash.salt.assign(kSaltBytes, '\0');
    if (lib->RAND_bytes(reinterpret_cast<unsigned char*>(hash.salt.data()), static_cast<int>(kSaltBytes)) != 1) {
        error = "cannot hash a password: no random bytes for its salt";
        return false;
    }
    if (!derive(*lib, password, hash.salt, rounds, hash.digest)) {
        error = "cannot hash a password: PBKDF2 failed";
        return false;
    }
    out = std::move(hash);
    return true;
}

bool PasswordHash::matches(const std::string& password) const
{
    const ve::platform::CryptoApi* lib = ve::platform::cryptoApi();
    std::string computed;
    if (!lib || !usable(*this) || !derive(*lib, password, salt, rounds, computed))
        return false;
    return lib->CRYPTO_memcmp(computed.data(), digest.data(), kDigestBytes) == 0;
}

bool PasswordHash::samePassword(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are ORed together rather than returned at the first one: for "ab" against "ac",
    // diff ends at 1 and the result is false. Only a length mismatch ends early.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff = static_cast<unsigned char>(diff | (a[i] ^ b[i]));
    return diff == 0;
}

} // namespace standin

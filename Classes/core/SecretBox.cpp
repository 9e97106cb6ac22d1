/*
 * Seals and opens short strings with AES-256-GCM through a libcrypto loaded at run time, under a
 * 32-byte key kept in a file of its own. seal reads the key or writes a new one, draws a fresh
 * 12-byte nonce, encrypts with a fixed associated-data label and returns Base64 of nonce, cipher
 * text and 16-byte tag. open reverses these steps and fails unless the tag checks out under the
 * current key. Any failure gives an empty string or false, never partial output.
 */
#include "Classes/core/SecretBox.h"

#include "Classes/core/GameLogLayer.h"
#include "platform/crypto/CryptoApi.h"
#include "platform/files/FileSystem.h"

#include <memory>
#include <vector>

namespace {
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr const char* kAad = "velm-secret-v1";

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// libcrypto is loaded when a secret is first sealed or opened; null (logged once) without it.
const ve::platform::CryptoApi* crypto()
{
    // Resolved once per process: a failed load is logged a single time, and every later call gets
    // the same null.
    static const ve::platform::CryptoApi* s_api = [] {
        std::string why;
        const ve::platform::CryptoApi* api = ve::platform::cryptoApi(&why);
        if (!api)
            GAME_LOG("no sealed secrets: cannot load libcrypto: %s", why.c_str());
        return api;
    }();
    return s_api;
}

std::string toBase64(const ve::platform::CryptoApi& lib, const std::string& bytes)
{
    // Four characters for each started group of three bytes, plus room for the NUL the encoder
    // writes. 5 bytes give a 9-character buffer, which the returned 8 trims.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = lib.EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

bool fromBase64(const ve::platform::CryptoApi& lib, const std::string& text, std::string& bytes)
{
    // Unpadded or truncated text is refused. This also guarantees at least four characters, so
    // both last-character checks below stay in range.
    if (text.empty() || text.size() % 4 != 0)
        return false;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = lib.EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return false;
    // The decoder counts '=' padding as zero bytes: 8 characters ending in one '=' decode to 6,
    // and dropping one pad leaves the 5 real bytes.
    size_t pad = 0;
    if (text[text.size() - 1] == '=') ++pad;
    if (text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    bytes = std::move(out);
    return true;
}
} // namespace

bool SecretBox::readKey(std::string& key) const
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Reads at most one byte beyond KEY_SIZE, so a longer file shows up as the wrong size and is
    // refused.
    if (!ve::platform::readFile(m_keyPath, bytes, error, KEY_SIZE + 1) || bytes.size() != KEY_SIZE)
        return false;
    key.assign(bytes.begin(), bytes.end());
    return true;
}

bool SecretBox::createKey(std::string& key) const
{
    const ve::platform::CryptoApi* lib = crypto();
    if (!lib)
        return false;
    key.assign(KEY_SIZE, '\0');
    if (lib->RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KEY_SIZE) != 1) {
        GAME_LOG("no random bytes for the install key");
        return false;
    }
    std::string error;
    if (!ve::platform::writeFileAtomically(m_keyPath, key, error, 0600)) {
        GAME_LOG("cannot write the install key: %s", error.c_str());
        return false;
    }
    return true;
}

std::string SecretBox::seal(const std::string& plain) const
{
    const ve::platform::CryptoApi* lib = crypto();
    if (!lib)
        return {};
    std::string key;
    // A missing key file, or one of the wrong size, is replaced by a new random key; text sealed
    // under the old key then no longer opens.
    if (!readKey(key) && !createKey(key))
        return {};
    unsigned char nonce[kNonceSize];
    if (lib->RAND_bytes(nonce, kNonceSize) != 1)
        return {};
    CipherCtx ctx(lib->EVP_CIPHER_CTX_new(), lib->EVP_CIPHER_CTX_free);
    // GCM adds no padding, so the cipher text is as long as the plain text, and the tag is stored
    // right after it.
    std::string cipher(plain.size() + kTagSize, '\0');
    int len = 0, total = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    // The update with a null output feeds the associated data, which binds the result to that
    // label without storing it.
    if (!ctx || lib->EVP_EncryptInit_ex(ctx.get(), lib->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        lib->EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) != 1 ||
        lib->EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                               static_cast<int>(std::char_traits<char>::length(kAad))) != 1 ||
        lib->EVP_EncryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                               static_cast<int>(plain.size())) != 1)
        return {};
    total = len;
    if (lib->EVP_EncryptFinal_ex(ctx.get(), out + total, &len) != 1)
        return {};
    total += len;
    if (lib->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out + total) != 1)
        return {};
    cipher.resize(static_cast<size_t>(total + kTagSize));
    return toBase64(*lib, std::string(reinterpret_cast<char*>(nonce), kNonceSize) + cipher);
}

bool SecretBox::open(const std::string& sealed, std::string& plain) const
{
    const ve::platform::CryptoApi* lib = crypto();
    if (!lib)
        return false;
    std::string key, bytes;
    // The smallest valid form is a nonce and a tag around empty cipher text, 28 bytes; anything
    // shorter cannot be a sealed text.
    if (!readKey(key) || !fromBase64(*lib, sealed, bytes) || bytes.size() < kNonceSize + kTagSize)
        return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* cipher = nonce + kNonceSize;
    const int cipherLen = static_cast<int>(bytes.size()) - kNonceSize - kTagSize;
    std::string out(static_cast<size_t>(cipherLen), '\0');
    CipherCtx ctx(lib->EVP_CIPHER_CTX_new(), lib->EVP_CIPHER_CTX_free);
    int len = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx || lib->EVP_DecryptInit_ex(ctx.get(), lib->EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        lib->EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) != 1 ||
        lib->EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad),
                               static_cast<int>(std::char_traits<char>::length(kAad))) != 1 ||
        lib->EVP_DecryptUpdate(ctx.get(), dst, &len, cipher, cipherLen) != 1)
        return false;
    std::string tag(reinterpret_cast<const char*>(cipher + cipherLen), kTagSize);
    // The expected tag must be set before the final call, because that call is where GCM verifies
    // it. A changed byte or another key makes it fail, and nothing is returned.
    if (lib->EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1)
        return false;
    int finalLen = 0;
    if (lib->EVP_DecryptFinal_ex(ctx.get(), dst + len, &finalLen) != 1)
        return false;
    out.resize(static_cast<size_t>(len + finalLen));
    plain = std::move(out);
    return true;
}

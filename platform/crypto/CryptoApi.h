#pragma once
// OpenSSL's libcrypto, loaded on first use (see SharedLibrary): only sealing a remembered
// password (and the stand-in's password hashes) needs it, so the program's start does not pay
// for mapping and relocating it.
// Callers reach each function through the table under its own name: `crypto->RAND_bytes(...)`.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <string>

#define VE_CRYPTO_FUNCTIONS(X)                                                                        \
    X(RAND_bytes) X(EVP_EncodeBlock) X(EVP_DecodeBlock) X(EVP_aes_256_gcm) X(EVP_CIPHER_CTX_new)     \
    X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_ctrl) X(EVP_EncryptInit_ex) X(EVP_EncryptUpdate)         \
    X(EVP_EncryptFinal_ex) X(EVP_DecryptInit_ex) X(EVP_DecryptUpdate) X(EVP_DecryptFinal_ex)         \
    X(EVP_sha256) X(PKCS5_PBKDF2_HMAC) X(CRYPTO_memcmp)

namespace ve::platform {

#define VE_API_MEMBER(name) decltype(&::name) name = nullptr;
struct CryptoApi {
    VE_CRYPTO_FUNCTIONS(VE_API_MEMBER)
};
#undef VE_API_MEMBER

// The table, or null when libcrypto cannot be loaded; `error` (when given) then says why.
const CryptoApi* cryptoApi(std::string* error = nullptr);

}  // namespace ve::platform

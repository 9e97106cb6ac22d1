#include "tools/standin/ReceiptDigest.h"

#include "platform/crypto/CryptoApi.h"

namespace standin {

bool receiptDigest(const std::string& receipt, std::string& digest, std::string& error)
{
    std::string why;
    const ve::platform::CryptoApi* lib = ve::platform::cryptoApi(&why);
    if (!lib) {
        error = "cannot digest a receipt: " + why;
        return false;
    }
    // One PBKDF2 round is HMAC-SHA256 keyed by the receipt over a fixed label: one-way and
    // fixed-size, from the functions the program already loads.
    static const std::string kLabel = "velm_standin credited receipt";
    std::string out(kReceiptDigestBytes, '\0');
    if (lib->PKCS5_PBKDF2_HMAC(receipt.data(), static_cast<int>(receipt.size()),
                               reinterpret_cast<const unsigned char*>(kLabel.data()), static_cast<int>(kLabel.size()),
                               1, lib->EVP_sha256(), static_cast<int>(out.size()),
                               reinterpret_cast<unsigned char*>(out.data())) != 1) {
        error = "cannot digest a receipt: HMAC-SHA256 failed";
        return false;
    }
    digest = std::move(out);
    return true;
}

} // namespace standin

/*
 * Returns the libcrypto table, binding every function listed in VE_CRYPTO_FUNCTIONS on first call
 * through one function-local static.
 */
#include "platform/crypto/CryptoApi.h"

#include "platform/base/SharedLibrary.h"

namespace ve::platform {

const CryptoApi* cryptoApi(std::string* error)
{
    static const BoundLibrary<CryptoApi> s_crypto({"libcrypto.so.3"}, [](SharedLibrary& library, CryptoApi& api) {
        bool ok = true;
        VE_CRYPTO_FUNCTIONS(VE_BIND_FUNCTION)
        return ok;
    });
    return s_crypto.api(error);
}

}  // namespace ve::platform

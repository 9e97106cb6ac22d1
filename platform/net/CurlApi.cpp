/*
 * Binds the functions named in VE_CURL_FUNCTIONS from libcurl.so.4 into one static table on the
 * first call; later calls reuse that same loading.
 */
#include "platform/net/CurlApi.h"

#include "platform/base/SharedLibrary.h"

namespace ve::platform {

const CurlApi* curlApi(std::string* error)
{
    static const BoundLibrary<CurlApi> s_curl({"libcurl.so.4"}, [](SharedLibrary& library, CurlApi& api) {
        bool ok = true;
        VE_CURL_FUNCTIONS(VE_BIND_FUNCTION)
        return ok;
    });
    return s_curl.api(error);
}

}  // namespace ve::platform

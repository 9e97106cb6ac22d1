#include "platform/net/CurlApi.h"

#include "platform/base/SharedLibrary.h"

namespace ve::platform {

namespace {

struct LoadedCurl {
    SharedLibrary library{"libcurl.so.4"};
    CurlApi api;
    bool ok = bindAll();

    bool bindAll()
    {
        bool ok = library.isOpen();
#define VE_BIND(name) ok = ok && library.bind(api.name, #name);
        VE_CURL_FUNCTIONS(VE_BIND)
#undef VE_BIND
        return ok;
    }
};

}  // namespace

const CurlApi* curlApi(std::string* error)
{
    static const LoadedCurl s_curl;
    if (!s_curl.ok && error) *error = s_curl.library.error();
    return s_curl.ok ? &s_curl.api : nullptr;
}

}  // namespace ve::platform

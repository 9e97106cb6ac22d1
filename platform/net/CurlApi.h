#pragma once
// libcurl, loaded on first use (see SharedLibrary). Callers reach each function through the
// table under its own name: `curl->curl_easy_perform(handle)`.
#include <curl/curl.h>

#include <string>

#define VE_CURL_FUNCTIONS(X)                                                                         \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_reset) X(curl_easy_setopt) \
    X(curl_easy_getinfo) X(curl_easy_perform) X(curl_easy_strerror)

namespace ve::platform {

#define VE_API_MEMBER(name) decltype(&::name) name = nullptr;
struct CurlApi {
    VE_CURL_FUNCTIONS(VE_API_MEMBER)
};
#undef VE_API_MEMBER

// The table, or null when libcurl cannot be loaded; `error` (when given) then says why.
const CurlApi* curlApi(std::string* error = nullptr);

}  // namespace ve::platform

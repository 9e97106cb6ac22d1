#include "Classes/core/CurlDownload.h"

#include "Classes/core/GameLogLayer.h"

#include <curl/curl.h>

namespace {
struct Sink {
    std::string body;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body.size() + n > CurlDownload::MAX_FETCH_BYTES) {
        sink->tooLarge = true;
        return 0;   // aborts the transfer
    }
    sink->body.append(data, n);
    return n;
}

bool globalInit()
{
    static const bool s_ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return s_ok;
}
} // namespace

CurlDownload::~CurlDownload() { cleanup(); }

bool CurlDownload::init()
{
    if (m_pCurl)
        return true;
    if (!globalInit())
        return false;
    m_pCurl = curl_easy_init();
    return m_pCurl != nullptr;
}

void CurlDownload::cleanup()
{
    if (m_pCurl)
        curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    m_pCurl = nullptr;
}

std::string CurlDownload::fetch(const std::string& url)
{
    auto* curl = static_cast<CURL*>(m_pCurl);
    if (!curl)
        return {};
    Sink sink;
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_fetchTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK) {
        GAME_LOG("fetching %s failed: %s", url.c_str(),
                 sink.tooLarge ? "answer too large" : curl_easy_strerror(result));
        return {};
    }
    if (status < 200 || status > 299) {
        GAME_LOG("fetching %s failed: HTTP status %ld", url.c_str(), status);
        return {};
    }
    return std::move(sink.body);
}

#pragma once
// The HTTP client of the resource update: fetches small documents into memory. Only a 2xx
// answer counts; transfers have a connect time-out, an overall time-out and a size cap, so a
// stalled or hostile server can neither hang start-up nor fill memory.
#include <string>

class CurlDownload {
public:
    static constexpr long CONNECT_TIMEOUT_MS = 5000;
    static constexpr long FETCH_TIMEOUT_MS = 15000;
    static constexpr size_t MAX_FETCH_BYTES = 16u << 20;

    CurlDownload() = default;
    ~CurlDownload();
    CurlDownload(const CurlDownload&) = delete;
    CurlDownload& operator=(const CurlDownload&) = delete;

    bool init();
    void cleanup();

    // The body of a 2xx answer; empty on any failure (the reason goes to the game log).
    std::string fetch(const std::string& url);

    void setFetchTimeoutMs(long ms) { m_fetchTimeoutMs = ms; }

private:
    void* m_pCurl = nullptr;
    long m_fetchTimeoutMs = FETCH_TIMEOUT_MS;
};

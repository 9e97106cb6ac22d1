#include "Classes/core/CurlDownload.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/ValueOpt.h"
#include "platform/files/FileSystem.h"
#include "platform/net/CurlApi.h"
#include "platform/net/ServerProbe.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {
struct TextSink {
    std::string body;
    bool tooLarge = false;
};

size_t appendToText(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TextSink*>(user);
    const size_t n = size * count;
    if (sink->body.size() + n > CurlDownload::MAX_FETCH_BYTES) {
        sink->tooLarge = true;
        return 0;   // aborts the transfer
    }
    sink->body.append(data, n);
    return n;
}

struct FileSink {
    std::string bytes;
    std::int64_t limit = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool tooLarge = false;
};

size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    const size_t n = size * count;
    if (static_cast<std::int64_t>(sink->bytes.size() + n) > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    sink->bytes.append(data, n);
    sink->crc = crc32(sink->crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
    return n;
}

// Reports progress and ends a transfer on which no byte has arrived for the stall time.
struct Watch {
    const CurlDownload::Progress* progress = nullptr;
    long stallMs = 0;
    const std::atomic<bool>* cancel = nullptr;
    curl_off_t received = -1;
    std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
    const char* aborted = nullptr;   // why the transfer was ended from here
};

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* watch = static_cast<Watch*>(user);
    if (watch->cancel && *watch->cancel) {
        watch->aborted = "cancelled";
        return 1;
    }
    const auto now = std::chrono::steady_clock::now();
    if (received != watch->received) {
        watch->received = received;
        watch->lastChange = now;
    } else if (now - watch->lastChange > std::chrono::milliseconds(watch->stallMs)) {
        watch->aborted = "the server stopped sending";
        return 1;
    }
    if (watch->progress && *watch->progress)
        (*watch->progress)(static_cast<double>(total), static_cast<double>(received));
    return 0;
}

// libcurl is loaded when the first transfer reaches its server: a run that downloads nothing,
// or cannot reach the server, never loads it. Past begin() it is there.
const ve::platform::CurlApi& lib() { return *ve::platform::curlApi(); }

struct CurlStart {
    const ve::platform::CurlApi* api = nullptr;
    std::string why;
    bool ok = false;
};

// Loading libcurl (and the TLS library it starts) once, from whichever thread comes first.
const CurlStart& curlStart()
{
    static const CurlStart s_start = [] {
        CurlStart start;
        start.api = ve::platform::curlApi(&start.why);
        start.ok = start.api && start.api->curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return start;
    }();
    return s_start;
}

bool globalInit()
{
    static const bool s_ok = [] {
        const CurlStart& start = curlStart();
        if (!start.api)
            GAME_LOG("no downloads: cannot load libcurl: %s", start.why.c_str());
        return start.ok;
    }();
    return s_ok;
}

// Options every transfer shares: http(s) only, bounded waits, TLS peers checked (the default).
void commonOptions(CURL* curl, const std::string& url, long stallMs, Watch& watch)
{
    lib().curl_easy_reset(curl);
    watch.stallMs = stallMs;
    lib().curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    lib().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
    lib().curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CurlDownload::CONNECT_TIMEOUT_MS);
    lib().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs / 1000));
}

// Empty when the transfer ended with a 2xx answer, else why not (also logged).
std::string failureOf(CURL* curl, CURLcode result, const std::string& url, bool tooLarge, const Watch& watch)
{
    long status = 0;
    lib().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    std::string why;
    if (result != CURLE_OK)
        why = tooLarge ? "answer too large" : watch.aborted ? watch.aborted : lib().curl_easy_strerror(result);
    else if (status < 200 || status > 299)
        why = "HTTP status " + std::to_string(status);
    if (!why.empty())
        GAME_LOG("fetching %s failed: %s", url.c_str(), why.c_str());
    return why;
}
} // namespace

CurlDownload::~CurlDownload() { cleanup(); }

bool CurlDownload::init()
{
    m_bStarted = true;
    return true;
}

void CurlDownload::cleanup()
{
    if (m_pCurl)
        lib().curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    m_pCurl = nullptr;
}

// libcurl with its TLS, Kerberos, LDAP and SSH libraries takes megabytes: until this client
// has a handle, a bare connect asks first whether the server takes connections at all. A
// server that does not fails the transfer as libcurl would name it. Through a proxy the server
// is not asked: libcurl reaches it by the proxy.
void* CurlDownload::begin(const std::string& url, long timeoutMs)
{
    if (!m_bStarted) {
        m_lastError = "the download client did not start";
        return nullptr;
    }
    if (m_pCurl)
        return m_pCurl;
    std::string host;
    unsigned short port = 0;
    if (!ve::platform::proxyConfigured() && ve::platform::ipv4UrlServer(url, host, port)) {
        using ve::platform::ProbeResult;
        // As for libcurl, an overall time-out of 0 means none: the connect time-out still holds.
        const long waitMs = timeoutMs > 0 ? std::min(timeoutMs, CONNECT_TIMEOUT_MS) : CONNECT_TIMEOUT_MS;
        const ProbeResult probe = ve::platform::probeServer(host, port, waitMs, m_pCancel);
        if (probe != ProbeResult::Reached) {
            m_lastError = probe == ProbeResult::Cancelled  ? "cancelled"
                          : probe == ProbeResult::TimedOut ? "Timeout was reached"
                                                           : "Couldn't connect to server";
            GAME_LOG("fetching %s failed: %s", url.c_str(), m_lastError.c_str());
            return nullptr;
        }
    }
    if (globalInit())
        m_pCurl = lib().curl_easy_init();
    if (!m_pCurl)
        m_lastError = "the download client did not start";
    return m_pCurl;
}

std::string CurlDownload::fetch(const std::string& url)
{
    m_lastError.clear();
    auto* curl = static_cast<CURL*>(begin(url, m_fetchTimeoutMs));
    if (!curl)
        return {};
    TextSink sink;
    Watch watch;
    watch.cancel = m_pCancel;
    commonOptions(curl, url, m_stallTimeoutMs, watch);
    lib().curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_fetchTimeoutMs);
    lib().curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    lib().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendToText);
    lib().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = lib().curl_easy_perform(curl);
    m_lastError = failureOf(curl, result, url, sink.tooLarge, watch);
    if (!m_lastError.empty())
        return {};
    return std::move(sink.body);
}

bool CurlDownload::isSafeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    for (const std::string& segment : ValueOpt::split(path, "/")) {
        if (segment.empty() || segment == "." || segment == "..")
            return false;
    }
    return true;
}

bool CurlDownload::makeDirectory(const std::string& path) { return ve::platform::makeDirectories(path); }

bool CurlDownload::download(const std::string& saveDir, const std::string& urlBase, const std::string& relativePath,
                            std::int64_t size, std::int64_t crc, const Progress& progress)
{
    m_lastError.clear();
    if (!isSafeRelativePath(relativePath)) {
        m_lastError = "unsafe path";
        GAME_LOG("refused the manifest path \"%s\"", relativePath.c_str());
        return false;
    }
    if (size <= 0 || size > MAX_FILE_BYTES) {
        m_lastError = "size out of range";
        GAME_LOG("refused %s: manifest size %lld", relativePath.c_str(), static_cast<long long>(size));
        return false;
    }
    const std::string url = urlBase + relativePath;
    const long timeoutMs = m_downloadTimeoutMs + static_cast<long>(size * 1000 / MIN_DOWNLOAD_RATE);
    auto* curl = static_cast<CURL*>(begin(url, timeoutMs));
    if (!curl)
        return false;
    FileSink sink;
    sink.limit = size;
    Watch watch;
    watch.progress = &progress;
    watch.cancel = m_pCancel;
    commonOptions(curl, url, m_stallTimeoutMs, watch);
    // A server that trickles a byte now and then never stalls; the overall limit still ends it.
    lib().curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeToFile);
    lib().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = lib().curl_easy_perform(curl);
    m_lastError = failureOf(curl, result, url, sink.tooLarge, watch);
    if (!m_lastError.empty())
        return false;
    // Manifest CRCs are decimal; either reading of the 32 bits counts.
    const auto got = static_cast<std::uint32_t>(sink.crc);
    const bool crcMatches = crc == static_cast<std::int64_t>(got) || crc == static_cast<std::int32_t>(got);
    if (static_cast<std::int64_t>(sink.bytes.size()) != size || !crcMatches) {
        m_lastError = "size or CRC differs from the manifest";
        GAME_LOG("%s: got %zu bytes with CRC %u, the manifest says %lld bytes with CRC %lld", url.c_str(),
                 sink.bytes.size(), got, static_cast<long long>(size), static_cast<long long>(crc));
        return false;
    }
    // Its folders are made on the way and no link is followed there: a link planted in the data
    // directory would take the file past the kept names or out of the directory. A file the
    // update replaces keeps the mode it had when that is narrower than a new one's.
    std::string error;
    if (!ve::platform::writeFileBeneath(saveDir, relativePath, sink.bytes, error, FILE_MODE)) {
        m_lastError = error;
        GAME_LOG("installing %s failed: %s", relativePath.c_str(), error.c_str());
        return false;
    }
    return true;
}

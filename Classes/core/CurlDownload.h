#pragma once
// The HTTP client of the resource update: fetches small documents into memory and downloads
// resource files into the writable directory. Only a 2xx answer counts; every transfer has a
// connect time-out, a stall time-out and an overall time-out (for a file it grows with the
// file's size), and fetches a size cap. A file is written under a temporary name, checked
// against the manifest's size and CRC-32 and only then renamed into place, so nothing
// half-written ever shadows a bundled file. Transfers block: the update runs them beside the
// frame loop, never on it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CurlDownload {
public:
    static constexpr long CONNECT_TIMEOUT_MS = 10000;
    static constexpr long FETCH_TIMEOUT_MS = 15000;
    static constexpr long STALL_TIMEOUT_MS = 15000;
    // A file may take DOWNLOAD_TIMEOUT_MS plus one second per MIN_DOWNLOAD_RATE bytes.
    static constexpr long DOWNLOAD_TIMEOUT_MS = 15000;
    static constexpr long MIN_DOWNLOAD_RATE = 16 * 1024;
    static constexpr size_t MAX_FETCH_BYTES = 16u << 20;
    static constexpr std::int64_t MAX_FILE_BYTES = std::int64_t(256) << 20;
    // What a new file gets (directories get 0755); a file written over one keeps any bit of
    // these that the old one lacked cleared.
    static constexpr unsigned FILE_MODE = 0644;

    // Received and expected bytes of the current transfer.
    using Progress = std::function<void(double total, double received)>;

    CurlDownload() = default;
    virtual ~CurlDownload();
    CurlDownload(const CurlDownload&) = delete;
    CurlDownload& operator=(const CurlDownload&) = delete;

    // Readies the client. libcurl itself is loaded by the first transfer whose server takes a
    // connection, so a client that never reaches one never loads it.
    bool init();
    void cleanup();

    // The body of a 2xx answer; empty on any failure (the reason goes to the game log and to
    // lastError()).
    std::string fetch(const std::string& url);
    // Why the last fetch or download failed; empty after one that succeeded.
    const std::string& lastError() const { return m_lastError; }

    // Downloads urlBase + relativePath to saveDir + relativePath (both bases end in '/').
    // Refuses a path that is absolute or holds "..", an empty segment, a backslash or a NUL.
    // True only when a 2xx answer of exactly `size` bytes with CRC-32 `crc` was installed.
    bool download(const std::string& saveDir, const std::string& urlBase, const std::string& relativePath,
                  std::int64_t size, std::int64_t crc, const Progress& progress);

    static bool isSafeRelativePath(const std::string& path);
    static bool makeDirectory(const std::string& path);

    void setFetchTimeoutMs(long ms) { m_fetchTimeoutMs = ms; }
    // The fixed part of a file's overall time-out.
    void setDownloadTimeoutMs(long ms) { m_downloadTimeoutMs = ms; }
    // A flag that, once set, ends the transfer under way (the program is closing).
    void setCancelFlag(const std::atomic<bool>* cancel) { m_pCancel = cancel; }
    void setStallTimeoutMs(long ms) { m_stallTimeoutMs = ms; }

private:
    // The transfer's handle, made (libcurl loaded) once the URL's server is reached; null with
    // m_lastError set when the server cannot be reached or the library cannot start.
    void* begin(const std::string& url, long timeoutMs);

    bool m_bStarted = false;
    void* m_pCurl = nullptr;
    std::string m_lastError;
    long m_fetchTimeoutMs = FETCH_TIMEOUT_MS;
    long m_downloadTimeoutMs = DOWNLOAD_TIMEOUT_MS;
    long m_stallTimeoutMs = STALL_TIMEOUT_MS;
    const std::atomic<bool>* m_pCancel = nullptr;
};

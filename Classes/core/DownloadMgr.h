#pragma once
// The resource-update manager. At start it puts the writable directory in front of the file
// search paths, so files downloaded there are found before the bundled copies, and fetches the
// server list. The update check reads the version note, compares the server's manifest with
// the local one and starts one worker that downloads every changed file into the writable
// directory, recording each installed file in the local manifest. Progress is published under
// a lock for the screen to poll.
#include "Classes/core/CurlDownload.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class DownloadMgr {
public:
    static constexpr const char* DEFAULT_HOST = "127.0.0.1";
    static constexpr unsigned short DEFAULT_PORT = 8080;
    static constexpr const char* ENV_VAR = "VELM_UPDATE_SERVER";
    static constexpr const char* SERVER_LIST_PATH = "/qx/serverlist.xml";
    static constexpr const char* VERSION_NOTE_PATH = "/velm/new_apk.txt";
    static constexpr const char* MANIFEST_PATH = "/velm/assets/res_crc.txt";
    static constexpr const char* FILES_PATH = "/velm/assets/";
    static constexpr const char* MANIFEST_FILE = "res_crc.txt";
    static constexpr int CLIENT_VERSION = 1;

    // One manifest line.
    struct ResT {
        std::string path;
        std::int64_t crc = 0;
        std::int64_t size = 0;
        std::string line;   // as read, followed by CR LF
    };

    // What the login screen shows.
    struct Progress {
        float percent = 0.0f;
        std::string text;
        bool finished = false;
        std::string newVersionNote;   // non-empty: a newer application exists
    };

    static DownloadMgr& instance();
    DownloadMgr() = default;
    virtual ~DownloadMgr();
    DownloadMgr(const DownloadMgr&) = delete;
    DownloadMgr& operator=(const DownloadMgr&) = delete;

    bool initialize();
    // Puts the writable directory first in the file search paths (once is enough; repeating
    // changes nothing). Start-up does this before the tables load, so downloaded tables count.
    void useWritablePathFirst();

    // Main thread. Refused (false) while a worker still runs.
    bool checkUpdate();
    Progress getProgress() const;
    bool isWorking() const { return m_bWorking; }
    // Waits for the worker to end (tests and shutdown).
    void waitForWorker();
    // Ends the transfer under way and lets the worker stop after it (the program is closing).
    void cancel();

    static std::string formatSize(std::int64_t bytes);
    // Manifest text to entries by path (later lines win); lines with fewer than three fields
    // are skipped.
    static std::map<std::string, ResT> parseManifest(const std::string& text);
    // The version note, "version,text": the text when it announces a version newer than this
    // client, else empty.
    static std::string newerVersionNote(const std::string& text);

    // The update server, "a.b.c.d" or "a.b.c.d:port"; false (address kept) for anything else.
    bool setServer(const std::string& address);
    std::string getBaseUrl() const;
    const std::string& getWritablePath() const { return m_strWritablePath; }
    CurlDownload& client() { return m_client; }
    void setStallTimeoutMs(long ms);

private:
    void downloadAll();
    void onProgress(double received);
    void setFinished();
    bool appendManifestLine(const std::string& line);

    CurlDownload m_client;
    CurlDownload m_workerClient;
    std::string m_strWritablePath;
    std::string m_strHost = DEFAULT_HOST;
    unsigned short m_nPort = DEFAULT_PORT;

    std::map<std::string, ResT> m_updateList;
    double m_dTotalBytes = 0;
    double m_dDoneBytes = 0;
    std::thread m_worker;
    std::atomic<bool> m_bWorking{false};
    std::atomic<bool> m_bClosing{false};

    mutable std::mutex m_mutex;
    Progress m_progress;
};

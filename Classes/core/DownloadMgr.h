#pragma once
// The resource-update manager. At start it puts the writable directory in front of the file
// search paths, so files downloaded there are found before the bundled copies, and fetches the
// server list. The update check reads the version note, compares the server's manifest with
// the local one and downloads every changed file into the writable directory, recording each
// installed file in the local manifest. Every network wait runs on one worker thread beside the
// frame loop; progress is published under a lock for the screen to poll.
#include "Classes/core/CurlDownload.h"
#include "Classes/core/KeptFiles.h"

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
    static constexpr const char* MANIFEST_FILE = KeptFiles::MANIFEST;
    static constexpr int CLIENT_VERSION = 1;
    // Refusals of one kind logged one by one; the rest are only counted.
    static constexpr int REFUSALS_SHOWN = 3;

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
        bool checking = false;        // the version note and the manifest are on their way
        bool finished = false;
        std::string newVersionNote;   // non-empty: a newer application exists
        std::string failure;          // non-empty: why the check, or some files, failed
    };

    static DownloadMgr& instance();
    DownloadMgr() = default;
    virtual ~DownloadMgr();
    DownloadMgr(const DownloadMgr&) = delete;
    DownloadMgr& operator=(const DownloadMgr&) = delete;

    // Starts the download client and, beside the frame, the server-list fetch; false (logged)
    // when the client cannot start.
    bool initialize();
    // The program's start: while held, initialize() only notes the start, and releaseStart()
    // (once the first frame is on screen) begins it on the worker, client first, so the first
    // frame waits neither for the HTTP library nor for its TLS stack. A check asked for
    // meanwhile runs after the server list, as it would have. Main thread.
    void holdStart();
    void releaseStart();
    // Puts the writable directory first in the file search paths (once is enough; repeating
    // changes nothing). Start-up does this before the tables load, so downloaded tables count.
    void useWritablePathFirst();

    // Main thread. Starts the check beside the frame, after a server-list fetch still under
    // way; refused (false) while an earlier check or its downloads still run.
    bool checkUpdate();
    // Main thread. Fetches the server list again beside the frame when the one of the start
    // brought no server; refused (false) while a list is at hand, or the start, a fetch, a
    // check or its downloads are still under way.
    bool fetchServerListAgain();
    Progress getProgress() const;
    // A fetch, a check or a download is under way.
    bool isWorking() const { return m_bWorking; }
    // Waits for the worker to end (tests and shutdown).
    void waitForWorker();
    // Ends the transfer under way and lets the worker stop after it (the program is closing).
    void cancel();

    // The line shown for a state of the update: while checking, its progress, its end or why
    // it failed.
    static std::string statusText(const Progress& progress);
    static std::string formatSize(std::int64_t bytes);
    // Manifest text to entries by path (later lines win); lines with fewer than three fields
    // are skipped.
    static std::map<std::string, ResT> parseManifest(const std::string& text);
    // Why a manifest path is never downloaded, or null: a path that is absolute or holds "..",
    // a backslash, a NUL or an empty segment, and any spelling of a file the program or its
    // stand-in keeps in the writable directory (KeptFiles.h), in any case.
    static const char* refusalOf(const std::string& path);
    // The version note, "version,text": the text when it announces a version newer than this
    // client, else empty.
    static std::string newerVersionNote(const std::string& text);

    // The update server, "a.b.c.d" or "a.b.c.d:port"; false (address kept) for anything else.
    bool setServer(const std::string& address);
    std::string getBaseUrl() const;
    const std::string& getWritablePath() const { return m_strWritablePath; }
    CurlDownload& client() { return m_client; }
    // How long a transfer may go without a byte; also the fetches' overall time-out.
    void setStallTimeoutMs(long ms);
    void setDownloadTimeoutMs(long ms) { m_client.setDownloadTimeoutMs(ms); }

private:
    void startWorker(bool withServerList, bool startClient = false);
    void fetchServerList();
    void runCheck();
    void downloadAll();
    void endCheck(const std::string& failure);
    void onProgress(double received);
    bool appendManifestLine(const std::string& line);
    // The local manifest, never readable by more than it was.
    bool writeLocalManifest(const std::string& text, std::string& error);

    // Used by the worker only, once initialize() has started it.
    CurlDownload m_client;
    std::string m_strWritablePath;
    std::string m_strHost = DEFAULT_HOST;
    unsigned short m_nPort = DEFAULT_PORT;

    std::map<std::string, ResT> m_updateList;
    double m_dTotalBytes = 0;
    double m_dDoneBytes = 0;
    std::thread m_worker;
    std::atomic<bool> m_bWorking{false};
    std::atomic<bool> m_bClosing{false};
    bool m_bStartHeld = false;     // main thread: initialize() waits for releaseStart()
    bool m_bStartPending = false;  // main thread: initialize() came while held

    mutable std::mutex m_mutex;
    bool m_bCheckQueued = false;   // a check waits for the worker to take it
    bool m_bCheckBusy = false;     // a check was asked for and has not ended
    std::string m_strBundledManifest;
    Progress m_progress;
};

#pragma once
// The resource-update manager. At start it puts the writable directory in front of the file
// search paths, so files downloaded there are found before the bundled copies, and fetches the
// server list from the update server into the server-list store.
#include "Classes/core/CurlDownload.h"

#include <string>

class DownloadMgr {
public:
    static constexpr const char* DEFAULT_HOST = "127.0.0.1";
    static constexpr unsigned short DEFAULT_PORT = 8080;
    static constexpr const char* ENV_VAR = "VELM_UPDATE_SERVER";
    static constexpr const char* SERVER_LIST_PATH = "/qx/serverlist.xml";

    static DownloadMgr& instance();
    virtual ~DownloadMgr() = default;

    bool initialize();
    // Puts the writable directory first in the file search paths (once is enough; repeating
    // changes nothing). Start-up does this before the tables load, so downloaded tables count.
    void useWritablePathFirst();

    // The update server, "a.b.c.d" or "a.b.c.d:port"; false (address kept) for anything else.
    bool setServer(const std::string& address);
    std::string getBaseUrl() const;
    const std::string& getWritablePath() const { return m_strWritablePath; }
    CurlDownload& client() { return m_client; }

private:
    DownloadMgr() = default;

    CurlDownload m_client;
    std::string m_strWritablePath;
    std::string m_strHost = DEFAULT_HOST;
    unsigned short m_nPort = DEFAULT_PORT;
};

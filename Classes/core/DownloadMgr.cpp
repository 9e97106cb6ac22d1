#include "Classes/core/DownloadMgr.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/XmlServerListMap.h"
#include "engine/core/VeFileUtils.h"

#include <algorithm>

DownloadMgr& DownloadMgr::instance()
{
    static DownloadMgr s_instance;
    return s_instance;
}

bool DownloadMgr::setServer(const std::string& address)
{
    return LoginServerAddress::parse(address, DEFAULT_PORT, m_strHost, m_nPort);
}

std::string DownloadMgr::getBaseUrl() const { return "http://" + m_strHost + ":" + std::to_string(m_nPort); }

void DownloadMgr::useWritablePathFirst()
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    m_strWritablePath = files->getWritablePath();
    // Downloaded files (and tables) shadow the bundled copies of the same relative name.
    std::vector<std::string> paths = files->getSearchPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), m_strWritablePath), paths.end());
    paths.insert(paths.begin(), m_strWritablePath);
    files->setSearchPaths(paths);
}

bool DownloadMgr::initialize()
{
    useWritablePathFirst();

    if (!m_client.init()) {
        GAME_LOG("down load initialize failed.");
        return false;
    }
    const std::string list = m_client.fetch(getBaseUrl() + SERVER_LIST_PATH);
    if (list.empty()) {
        GAME_LOG("get server list failed.");
        return false;
    }
    if (!XmlServerListMap::instance().parse(list)) {
        GAME_LOG("server xml list initialize failed.");
        return false;
    }
    GAME_LOG("server list: %zu game servers", XmlServerListMap::instance().getServerList().size());
    return true;
}

#include "Classes/core/DownloadMgr.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/ValueOpt.h"
#include "Classes/core/XmlServerListMap.h"
#include "engine/core/VeFileUtils.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

DownloadMgr& DownloadMgr::instance()
{
    static DownloadMgr s_instance;
    return s_instance;
}

DownloadMgr::~DownloadMgr()
{
    cancel();
    waitForWorker();
}

void DownloadMgr::cancel() { m_bClosing = true; }

void DownloadMgr::waitForWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

bool DownloadMgr::setServer(const std::string& address)
{
    return LoginServerAddress::parse(address, DEFAULT_PORT, m_strHost, m_nPort);
}

std::string DownloadMgr::getBaseUrl() const { return "http://" + m_strHost + ":" + std::to_string(m_nPort); }

void DownloadMgr::setStallTimeoutMs(long ms)
{
    m_client.setStallTimeoutMs(ms);
    m_client.setFetchTimeoutMs(ms);
    m_workerClient.setStallTimeoutMs(ms);
}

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

std::string DownloadMgr::formatSize(std::int64_t bytes)
{
    const double n = static_cast<double>(bytes);
    char text[30];
    if (bytes >= (std::int64_t(1) << 40))
        std::snprintf(text, sizeof text, "%6.2f%s", n / 1099511627776.0, "T");
    else if (bytes > (std::int64_t(1) << 30))
        std::snprintf(text, sizeof text, "%6.2f%s", n / 1073741824.0, "G");
    else if (bytes > (std::int64_t(1) << 20))
        std::snprintf(text, sizeof text, "%6.2f%s", n / 1048576.0, "M");
    else if (bytes > 1000)
        std::snprintf(text, sizeof text, "%6.2f%s", n / 1000.0, "K");
    else
        std::snprintf(text, sizeof text, " %6.2f", n);
    return text;
}

std::map<std::string, DownloadMgr::ResT> DownloadMgr::parseManifest(const std::string& text)
{
    std::map<std::string, ResT> entries;
    for (const std::string& line : splitByChar(text, '\n')) {
        const std::vector<std::string> fields = splitByChar(line, ',');
        if (fields.size() < 3)
            continue;
        ResT entry;
        entry.path = fields[0];
        entry.crc = ValueOpt::convert<long long>(fields[1]);
        entry.size = ValueOpt::convert<long long>(fields[2]);
        std::string kept = line;
        if (!kept.empty() && kept.back() == '\r')
            kept.pop_back();
        entry.line = kept + "\r\n";
        entries[entry.path] = entry;
    }
    return entries;
}

std::string DownloadMgr::newerVersionNote(const std::string& text)
{
    const std::vector<std::string> note = splitByChar(text, ',');
    if (note.size() >= 2 && ValueOpt::convert<int>(note[0]) > CLIENT_VERSION)
        return note[1];
    return {};
}

DownloadMgr::Progress DownloadMgr::getProgress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress;
}

void DownloadMgr::setFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.finished = true;
}

bool DownloadMgr::checkUpdate()
{
    if (m_bWorking) {
        GAME_LOG("an update is still running; the check waits for it");
        return false;
    }
    waitForWorker();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = Progress();
    }
    if (!m_client.init())
        return false;

    // A newer application stops the check.
    const std::string note = newerVersionNote(m_client.fetch(getBaseUrl() + VERSION_NOTE_PATH));
    if (!note.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.newVersionNote = note;
        return true;
    }

    // The local manifest: the writable copy, else the bundled one.
    std::string localText;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::string localPath = m_strWritablePath + MANIFEST_FILE;
    const std::string bundled = ve::VeFileUtils::sharedFileUtils()->fullPathForFilename(MANIFEST_FILE);
    if (ve::platform::readFile(ve::platform::isRegularFile(localPath) ? localPath : bundled, bytes, error,
                               CurlDownload::MAX_FETCH_BYTES))
        localText.assign(bytes.begin(), bytes.end());
    std::map<std::string, ResT> local = parseManifest(localText);

    m_updateList.clear();
    m_dTotalBytes = 0;
    m_dDoneBytes = 0;
    for (auto& [path, entry] : parseManifest(m_client.fetch(getBaseUrl() + MANIFEST_PATH))) {
        if (entry.crc == 0 || entry.size <= 0)
            continue;
        const auto it = local.find(path);
        if (it != local.end() && it->second.crc == entry.crc)
            continue;
        if (it != local.end())
            local.erase(it);
        m_updateList[path] = entry;
        m_dTotalBytes += static_cast<double>(entry.size);
    }
    if (m_updateList.empty()) {
        setFinished();
        return true;
    }
    // From now on the local manifest lists only files known to be current.
    std::string kept;
    for (const auto& [path, entry] : local) kept += entry.line;
    if (!ve::platform::writeFileAtomically(localPath, kept, error))
        GAME_LOG("rewriting the local manifest failed: %s", error.c_str());

    GAME_LOG("update: %zu files to fetch", m_updateList.size());
    m_bWorking = true;
    m_worker = std::thread([this] {
        downloadAll();
        m_bWorking = false;
    });
    return true;
}

bool DownloadMgr::appendManifestLine(const std::string& line)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::string path = m_strWritablePath + MANIFEST_FILE;
    ve::platform::readFile(path, bytes, error, CurlDownload::MAX_FETCH_BYTES);
    std::string text(bytes.begin(), bytes.end());
    text += line;
    if (!ve::platform::writeFileAtomically(path, text, error)) {
        GAME_LOG("recording %s in the local manifest failed: %s", line.c_str(), error.c_str());
        return false;
    }
    return true;
}

void DownloadMgr::onProgress(double received)
{
    float percent = static_cast<float>((m_dDoneBytes + received) / m_dTotalBytes * 100.0);
    percent = std::min(100.0f, std::max(0.1f, percent));
    char text[60];
    std::snprintf(text, sizeof text, "%s/%s %.1f%%",
                  formatSize(static_cast<std::int64_t>(m_dDoneBytes + received)).c_str(),
                  formatSize(static_cast<std::int64_t>(m_dTotalBytes)).c_str(), percent);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Progress only moves forward, also when a failed file is fetched again.
    if (percent >= m_progress.percent) {
        m_progress.percent = percent;
        m_progress.text = text;
    }
}

void DownloadMgr::downloadAll()
{
    m_workerClient.setCancelFlag(&m_bClosing);
    if (!m_workerClient.init()) {
        setFinished();
        return;
    }
    const std::string base = getBaseUrl() + FILES_PATH;
    const CurlDownload::Progress progress = [this](double, double received) { onProgress(received); };
    for (int pass = 0; pass < 2 && !m_updateList.empty() && !m_bClosing; ++pass) {
        for (auto it = m_updateList.begin(); it != m_updateList.end() && !m_bClosing;) {
            const ResT& entry = it->second;
            if (!m_workerClient.download(m_strWritablePath, base, entry.path, entry.size, entry.crc, progress)) {
                ++it;
                continue;
            }
            m_dDoneBytes += static_cast<double>(entry.size);
            onProgress(0);
            appendManifestLine(entry.line);
            it = m_updateList.erase(it);
        }
    }
    if (!m_updateList.empty() && !m_bClosing)
        GAME_LOG("update: %zu files failed twice and stay unrecorded", m_updateList.size());
    setFinished();
}

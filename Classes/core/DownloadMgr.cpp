/*
 * Runs the server-list fetch and the resource update on one worker thread beside the main thread.
 * initialize() puts the writable directory first among the search paths and starts the worker, or
 * defers that while the start is held. checkUpdate() queues a check that the worker runs after the
 * list. A check reads the version note, compares the server manifest with the local one, rewrites
 * the local manifest to the files still current, then downloads the rest and appends each
 * installed file's line. Progress and the busy, queued and working flags are shared with the main
 * thread under m_mutex; m_bClosing, set by cancel(), ends transfers and the worker's loop.
 */
#include "Classes/core/DownloadMgr.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/ValueOpt.h"
#include "Classes/core/XmlServerListMap.h"
#include "engine/core/VeFileUtils.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

DownloadMgr& DownloadMgr::instance()
{
    // A function-local static is made on the first call and destroyed at exit, where the
    // destructor stops and joins the worker.
    static DownloadMgr s_instance;
    return s_instance;
}

DownloadMgr::~DownloadMgr()
{
    // Cancelling before the join lets the transfer under way and the check loop stop instead of
    // running to their end.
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
    // The parsed host and port feed getBaseUrl(); DEFAULT_PORT is handed to the parser as the
    // default port.
    return LoginServerAddress::parse(address, DEFAULT_PORT, m_strHost, m_nPort);
}

std::string DownloadMgr::getBaseUrl() const { return "http://" + m_strHost + ":" + std::to_string(m_nPort); }

void DownloadMgr::setStallTimeoutMs(long ms)
{
    m_client.setStallTimeoutMs(ms);
    // One value serves both as the stall time-out and as the overall time-out of a fetch.
    m_client.setFetchTimeoutMs(ms);
}

void DownloadMgr::useWritablePathFirst()
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    m_strWritablePath = files->getWritablePath();
    // Downloaded files (and tables) shadow the bundled copies of the same relative name.
    std::vector<std::string> paths = files->getSearchPaths();
    // Removing the path before inserting it keeps it from appearing twice when this runs again.
    paths.erase(std::remove(paths.begin(), paths.end(), m_strWritablePath), paths.end());
    paths.insert(paths.begin(), m_strWritablePath);
    files->setSearchPaths(paths);
}

bool DownloadMgr::initialize()
{
    useWritablePathFirst();
    // A worker still running keeps initialize() from starting a second one.
    if (m_bWorking) {
        GAME_LOG("server list: an earlier fetch is still under way");
        return false;
    }
    // While the start is held, the client's init is left to the worker that releaseStart() starts.
    if (!m_bStartHeld && !m_client.init()) {
        GAME_LOG("down load initialize failed.");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bWorking = true;
    }
    // A held start is only remembered; releaseStart() later starts the worker with the list and
    // the client's init.
    if (m_bStartHeld)
        m_bStartPending = true;
    else
        startWorker(true);
    return true;
}

void DownloadMgr::holdStart() { m_bStartHeld = true; }

void DownloadMgr::releaseStart()
{
    m_bStartHeld = false;
    // Without a pending start there is nothing to release, since initialize() has not asked for
    // one.
    if (!m_bStartPending)
        return;
    m_bStartPending = false;
    startWorker(true, true);
}

// The caller has set m_bWorking under the lock; the worker clears it under the lock when it
// finds no check waiting, so a check asked for meanwhile is never left behind.
void DownloadMgr::startWorker(bool withServerList, bool startClient)
{
    // Reaching here means the previous worker has cleared m_bWorking and is returning, so the join
    // waits at most for its exit.
    if (m_worker.joinable())
        m_worker.join();
    // The client's transfers and the worker's loop watch the same closing flag.
    m_client.setCancelFlag(&m_bClosing);
    m_worker = std::thread([this, withServerList, startClient] {
        // A client that cannot start skips the list; a check waiting after it says why. Closing
        // before the start leaves the library unloaded.
        bool clientReady = true;
        if (startClient) {
            clientReady = !m_bClosing && m_client.init();
            if (!clientReady && !m_bClosing)
                GAME_LOG("down load initialize failed.");
        }
        if (withServerList && clientReady)
            fetchServerList();
        // The list comes first, then every check queued before the worker finds the queue empty.
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_bCheckQueued || m_bClosing) {
                    // A queued check dropped because of closing frees the busy flag, so a later
                    // checkUpdate() is not refused; with no check queued the flag stays as
                    // endCheck left it.
                    m_bCheckBusy = m_bCheckBusy && !m_bCheckQueued;
                    m_bCheckQueued = false;
                    m_bWorking = false;
                    return;
                }
                // Clearing the flag before running lets a checkUpdate() made after this check's
                // endCheck queue one more, which the next turn of the loop finds.
                m_bCheckQueued = false;
            }
            runCheck();
        }
    });
}

bool DownloadMgr::fetchServerListAgain()
{
    // Only a list that came back empty is asked for again, and never while a held or pending start
    // would fetch it anyway.
    if (m_bStartHeld || m_bStartPending || !XmlServerListMap::instance().getServerList().empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bWorking)
            return false;
        m_bWorking = true;
    }
    GAME_LOG("server list: asked for again");
    startWorker(true, true);
    return true;
}

void DownloadMgr::fetchServerList()
{
    // fetch() gives empty text on every failure, and an empty 2xx body counts as a failure here
    // too.
    const std::string list = m_client.fetch(getBaseUrl() + SERVER_LIST_PATH);
    if (list.empty()) {
        GAME_LOG("get server list failed.");
        return;
    }
    if (!XmlServerListMap::instance().parse(list)) {
        GAME_LOG("server xml list initialize failed.");
        return;
    }
    GAME_LOG("server list: %zu game servers", XmlServerListMap::instance().getServerList().size());
}

std::string DownloadMgr::statusText(const Progress& progress)
{
    // The cases are tried in order: a newer version note, checking, downloading (the progress
    // text), failed, and finished.
    if (!progress.newVersionNote.empty())
        return "a new version exists: " + progress.newVersionNote;
    if (progress.checking)
        return "checking for updates...";
    if (!progress.finished)
        return progress.text;
    if (!progress.failure.empty())
        return "update failed (" + progress.failure + "); going on with the resources at hand";
    return progress.text.empty() ? "resources are current" : "update finished: " + progress.text;
}

// T starts at 2^40, G and M at just above 2^30 and 2^20, and K divides by 1000 above 1000 bytes.
// For example, 1500 gives "  1.50K", and exactly 1048576 stays in K as "1048.58K".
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
    // Lines with fewer than three fields are skipped and extra fields are ignored; a later line
    // for the same path replaces the earlier one.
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
        // Every kept line ends in exactly one CR LF, so joining kept lines yields one manifest
        // line each.
        entry.line = kept + "\r\n";
        entries[entry.path] = entry;
    }
    return entries;
}

// Null when the path may be downloaded; otherwise the reason. The kept-file test comes first, so a
// kept name is reported as such even when its spelling is also not a plain path.
const char* DownloadMgr::refusalOf(const std::string& path)
{
    // Resolved the way a file system would and with case folded, so that no spelling
    // ("./save.xml", "a/../SAVE.XML", "//save.xml") slips past the comparison.
    std::vector<std::string> resolved;
    std::string segment;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') {
            segment += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
            continue;
        }
        // A ".." above the top is dropped, as a file system would; the raw path still meets
        // isSafeRelativePath() below.
        if (segment == "..") {
            if (!resolved.empty())
                resolved.pop_back();
        } else if (!segment.empty() && segment != ".") {
            resolved.push_back(segment);
        }
        segment.clear();
    }
    // For example, "a/../SAVE.XML" resolves to "save.xml", and only this first resolved segment is
    // looked up among the kept files.
    if (!resolved.empty() && KeptFiles::isKept(resolved.front()))
        return "one of the client's own files";
    if (!CurlDownload::isSafeRelativePath(path))
        return "not a plain relative path";
    return nullptr;
}

std::string DownloadMgr::newerVersionNote(const std::string& text)
{
    const std::vector<std::string> note = splitByChar(text, ',');
    // For "12,New client" with CLIENT_VERSION 11 the note is "New client"; a text with fewer
    // fields or no newer version gives empty text, which runCheck takes as "go on".
    if (note.size() >= 2 && ValueOpt::convert<int>(note[0]) > CLIENT_VERSION)
        return note[1];
    return {};
}

DownloadMgr::Progress DownloadMgr::getProgress() const
{
    // The copy is made under the lock, so the main thread sees the fields of one moment.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress;
}

bool DownloadMgr::checkUpdate()
{
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A check already busy refuses a second one, which keeps the worker from queuing checks
        // without end.
        if (m_bCheckBusy)
            return false;
        m_bCheckBusy = true;
        m_bCheckQueued = true;
        // The file utilities belong to the main thread: the worker gets the path found here.
        m_strBundledManifest = ve::VeFileUtils::sharedFileUtils()->fullPathForFilename(MANIFEST_FILE);
        m_progress = Progress();
        m_progress.checking = true;
        // With a worker already running, its loop picks up the queued check, so no second thread
        // is made.
        start = !m_bWorking;
        m_bWorking = true;
    }
    if (start)
        startWorker(false);
    return true;
}

void DownloadMgr::endCheck(const std::string& failure)
{
    // Failures while closing come from the cancel itself and are not logged.
    if (!failure.empty() && !m_bClosing)
        GAME_LOG("update: %s", failure.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.checking = false;
    m_progress.finished = true;
    m_progress.failure = failure;
    m_bCheckBusy = false;
}

namespace {
// Text from the server (a manifest path or line) as the log shows it: cut short, control bytes
// (a line's CR LF among them) replaced.
std::string printable(const std::string& text)
{
    std::string shown = text.substr(0, 80);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    // Text longer than 80 bytes is shown as its first 80 bytes followed by "...".
    return text.size() > shown.size() ? shown + "..." : shown;
}

// The first few refusals of each kind are logged one by one, the rest only counted: a manifest
// of a million bad lines must not become a million log lines.
class RefusalLog {
public:
    void add(const char* why, const std::string& path)
    {
        // Counts are kept per reason text, so each kind shows its own first REFUSALS_SHOWN paths.
        if (++m_counts[why] <= DownloadMgr::REFUSALS_SHOWN)
            GAME_LOG("update: refused the manifest path \"%s\": %s", printable(path).c_str(), why);
    }
    ~RefusalLog()
    {
        // The counts are summed up when the log goes out of scope, which in runCheck is right
        // after the comparison loop.
        for (const auto& [why, count] : m_counts) {
            if (count > DownloadMgr::REFUSALS_SHOWN)
                GAME_LOG("update: %d more manifest paths refused: %s", count - DownloadMgr::REFUSALS_SHOWN, why.c_str());
        }
    }

private:
    std::map<std::string, int> m_counts;
};

// Text holding only spaces, tabs and line ends counts as blank, and so does empty text.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }
} // namespace

void DownloadMgr::runCheck()
{
    // The client is readied for each check, so a check that follows a failed start still reaches
    // init().
    if (!m_client.init()) {
        endCheck("the download client did not start");
        return;
    }
    // A newer application stops the check. Without a note the check goes on.
    const std::string note = newerVersionNote(m_client.fetch(getBaseUrl() + VERSION_NOTE_PATH));
    if (!note.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.checking = false;
        m_progress.newVersionNote = note;
        m_bCheckBusy = false;
        return;
    }

    // The local manifest: the writable copy, else the bundled one.
    std::string localText;
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::string localPath = m_strWritablePath + MANIFEST_FILE;
    std::string bundled;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bundled = m_strBundledManifest;
    }
    // When the read fails the local text stays empty, so every valid server entry counts as
    // changed.
    if (ve::platform::readFile(ve::platform::isRegularFile(localPath) ? localPath : bundled, bytes, error,
                               CurlDownload::MAX_FETCH_BYTES))
        localText.assign(bytes.begin(), bytes.end());
    std::map<std::string, ResT> local = parseManifest(localText);

    const std::string serverText = m_client.fetch(getBaseUrl() + MANIFEST_PATH);
    // The error, not empty text, marks a failed fetch: an empty manifest is a valid answer.
    if (!m_client.lastError().empty()) {
        endCheck("cannot fetch the resource manifest: " + m_client.lastError());
        return;
    }
    const std::map<std::string, ResT> server = parseManifest(serverText);
    // A blank manifest means nothing to update; text that is not blank but has no parseable line
    // is refused.
    if (server.empty() && !blank(serverText)) {
        endCheck("the resource manifest is not a list of path,crc,size lines");
        return;
    }

    m_updateList.clear();
    m_dTotalBytes = 0;
    m_dDoneBytes = 0;
    {
        RefusalLog refusals;
        for (const auto& [path, entry] : server) {
            // Entries with a CRC of 0 or a size of 0 or less are passed over without a log line.
            if (entry.crc == 0 || entry.size <= 0)
                continue;
            if (const char* why = refusalOf(path)) {
                refusals.add(why, path);
                continue;
            }
            if (entry.size > CurlDownload::MAX_FILE_BYTES) {
                refusals.add("larger than a resource file may be", path);
                continue;
            }
            const auto it = local.find(path);
            // A matching CRC leaves the entry in the local manifest, where it stays listed as
            // current.
            if (it != local.end() && it->second.crc == entry.crc)
                continue;
            if (it != local.end())
                local.erase(it);
            m_updateList[path] = entry;
            m_dTotalBytes += static_cast<double>(entry.size);
        }
    }
    // With nothing to fetch, the local manifest is left as it is.
    if (m_updateList.empty()) {
        endCheck("");
        return;
    }
    // From now on the local manifest lists only files known to be current.
    std::string kept;
    // Local lines for paths the server no longer lists are kept as well.
    for (const auto& [path, entry] : local) kept += entry.line;
    if (!writeLocalManifest(kept, error))
        GAME_LOG("rewriting the local manifest failed: %s", error.c_str());

    GAME_LOG("update: %zu files to fetch", m_updateList.size());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress.checking = false;
    }
    downloadAll();
}

bool DownloadMgr::writeLocalManifest(const std::string& text, std::string& error)
{
    const std::string path = m_strWritablePath + MANIFEST_FILE;
    // The whole file is replaced at once, and a mode narrower than FILE_MODE on an existing
    // manifest is kept.
    return ve::platform::writeFileAtomically(path, text, error,
                                             ve::platform::narrowedMode(path, CurlDownload::FILE_MODE));
}

bool DownloadMgr::appendManifestLine(const std::string& line)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The manifest is read back and rewritten whole with the new line added, never appended in
    // place.
    ve::platform::readFile(m_strWritablePath + MANIFEST_FILE, bytes, error, CurlDownload::MAX_FETCH_BYTES);
    std::string text(bytes.begin(), bytes.end());
    text += line;
    if (!writeLocalManifest(text, error)) {
        // The logged line is shown without its CR LF.
        const size_t end = line.find_last_not_of("\r\n");
        GAME_LOG("recording %s in the local manifest failed: %s",
                 printable(line.substr(0, end == std::string::npos ? 0 : end + 1)).c_str(), error.c_str());
        return false;
    }
    return true;
}

void DownloadMgr::onProgress(double received)
{
    // Every entry in the list has a size above 0, so the total is never 0 here. For example, 1 MiB
    // done plus 0.5 MiB received of 3 MiB gives 50%.
    float percent = static_cast<float>((m_dDoneBytes + received) / m_dTotalBytes * 100.0);
    // The lower bound of 0.1 shows some progress as soon as a download starts.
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
    const std::string base = getBaseUrl() + FILES_PATH;
    const CurlDownload::Progress progress = [this](double, double received) { onProgress(received); };
    // Two passes: files that fail stay in the list and are tried once more in the second pass;
    // closing stops between files, and the cancel flag stops the transfer under way.
    for (int pass = 0; pass < 2 && !m_updateList.empty() && !m_bClosing; ++pass) {
        for (auto it = m_updateList.begin(); it != m_updateList.end() && !m_bClosing;) {
            const ResT& entry = it->second;
            if (!m_client.download(m_strWritablePath, base, entry.path, entry.size, entry.crc, progress)) {
                ++it;
                continue;
            }
            // The size is added before onProgress(0), so the shown total includes the whole file.
            m_dDoneBytes += static_cast<double>(entry.size);
            onProgress(0);
            // The file's line is appended only after it has been installed, so the local manifest
            // lists it as current only then.
            appendManifestLine(entry.line);
            it = m_updateList.erase(it);
        }
    }
    // The failure names how many files are still in the list after both passes.
    endCheck(m_updateList.empty() ? std::string()
                                  : std::to_string(m_updateList.size()) +
                                        " files could not be fetched; the next start tries them again");
}

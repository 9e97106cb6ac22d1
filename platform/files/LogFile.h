#pragma once
// An append-only log file that stays small and private. It is for its user only: created with
// mode 0600 whatever the umask, and an existing file is narrowed to 0600. It keeps the newest
// lines within a bound: a line that would take the file past its limit first moves the file to
// NAME.1 (replacing the one there) and starts a new one, so at most two limits' worth is kept.
// Lines only ever go into a file of the log's own: never through a link, hard or symbolic.

#include <cstddef>
#include <memory>
#include <string>

namespace ve::platform {

class LogFile {
public:
    // Null, with the reason in `error`, when the file cannot be opened for appending.
    static std::unique_ptr<LogFile> open(const std::string& path, std::size_t maxBytes, std::string& error);
    // Not open yet: open() makes usable ones.
    LogFile(std::string path, std::size_t maxBytes) : m_path(std::move(path)), m_maxBytes(maxBytes > 1 ? maxBytes : 2) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends the line and a line feed; a line longer than the limit is cut to it. False when
    // it could not be written (the file is then tried again at the next line).
    bool writeLine(const std::string& line);

    const std::string& path() const { return m_path; }
    // The file the older lines move to.
    std::string previousPath() const { return m_path + ".1"; }

private:
    bool reopen(bool fresh, std::string& error);
    void rotate();

    std::string m_path;
    std::size_t m_maxBytes;
    int m_fd = -1;
    std::size_t m_size = 0;
};

}  // namespace ve::platform

#include "platform/files/LogFile.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ve::platform {

namespace {
constexpr mode_t kLogMode = 0600;
}  // namespace

std::unique_ptr<LogFile> LogFile::open(const std::string& path, std::size_t maxBytes, std::string& error)
{
    auto file = std::make_unique<LogFile>(path, maxBytes);
    if (!file->reopen(false, error)) return nullptr;
    return file;
}

LogFile::~LogFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool LogFile::reopen(bool fresh, std::string& error)
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    // A new file is made afresh: the name is cleared first, so that nothing that took it since
    // the old file moved away (a link, a FIFO) is opened and written into.
    if (fresh && ::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
        error = m_path + ": " + std::strerror(errno);
        return false;
    }
    // Only a regular file at the very name: a link there is not followed (an outside file would
    // take the lines and the mode), and a FIFO is never waited on.
    struct stat st {};
    m_fd = openRegularFile(m_path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | (fresh ? O_EXCL : 0), kLogMode,
                           error, &st);
    if (m_fd < 0) return false;
    // A file that another name shares (a hard link) belongs to that name too: its bytes and mode
    // are left alone, and the log starts a file of its own.
    if (!fresh && st.st_nlink > 1) return reopen(true, error);
    // A file an older version left readable by others is narrowed as well.
    if (::fchmod(m_fd, kLogMode) != 0 || ::fstat(m_fd, &st) != 0) {
        error = m_path + ": " + std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_size = static_cast<std::size_t>(st.st_size);
    return true;
}

// The current file becomes the previous one; a new, empty file takes its place.
void LogFile::rotate()
{
    std::rename(m_path.c_str(), previousPath().c_str());
    std::string error;
    reopen(true, error);
}

bool LogFile::writeLine(const std::string& line)
{
    const std::size_t length = line.size() < m_maxBytes ? line.size() : m_maxBytes - 1;
    std::string text = line.substr(0, length);
    text.push_back('\n');
    std::string error;
    if (m_fd < 0 && !reopen(false, error)) return false;
    if (m_size + text.size() > m_maxBytes) rotate();
    if (m_fd < 0) return false;
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
        m_size += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace ve::platform

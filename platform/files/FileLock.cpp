#include "platform/files/FileLock.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ve::platform {

namespace {
// The process id the holder wrote, or 0.
long holderOf(int fd)
{
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}
}  // namespace

std::unique_ptr<FileLock> FileLock::acquire(const std::string& path, std::string& error, long* heldBy)
{
    if (heldBy) *heldBy = 0;
    // Neither a link nor a FIFO at the name is followed or waited on.
    struct stat st {};
    const int fd = openRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600, error, &st);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        const long holder = why == EWOULDBLOCK && st.st_nlink == 1 ? holderOf(fd) : 0;
        ::close(fd);
        if (heldBy) *heldBy = holder;
        error = why != EWOULDBLOCK ? path + ": " + std::strerror(why)
                : holder        ? path + ": locked by process " + std::to_string(holder)
                                : path + ": locked by another process";
        return nullptr;
    }
    // The holder's name goes only into a file of the lock's own: one that another name shares (a
    // hard link) is left as it is. Without the name the lock holds all the same.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    const bool named = st.st_nlink == 1 && ::ftruncate(fd, 0) == 0 &&
                       ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)named;
    return std::make_unique<FileLock>(Held(fd));
}

FileLock::~FileLock() { ::close(m_fd); }

}  // namespace ve::platform

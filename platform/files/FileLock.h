#pragma once
// An advisory lock on a lock file (flock), held while the object lives and released when the
// process ends however it ends. The file is created when missing (mode 0600) and names the
// holder's process id, unless another name shares the file (a hard link), which is then left
// as it is; it is never removed, since removing it could let two holders in.

#include <memory>
#include <string>

namespace ve::platform {

class FileLock {
public:
    // Null when the lock cannot be had: `error` says why, and `*heldBy` (when given) is the
    // holder's process id when another holder has it (0 when that is unknown or not the case).
    static std::unique_ptr<FileLock> acquire(const std::string& path, std::string& error, long* heldBy = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Only acquire() makes one: it holds the locked descriptor.
    class Held {
        friend class FileLock;
        explicit Held(int fd) : fd(fd) {}
        int fd;
    };
    explicit FileLock(Held held) : m_fd(held.fd) {}

private:
    int m_fd;
};

}  // namespace ve::platform

/*
 * Wraps POSIX calls to query, read and write files. Every read goes through readWhole, which opens
 * with openRegularFile and checks the size limit before reading; the caller supplies the
 * destination block, so the three read functions differ only in that block and their open flags.
 * Writes go through createFresh, which clears NAME.tmp and creates it exclusively, and
 * fillAndClose, which sets the mode, writes and optionally syncs. A rename then puts the file in
 * place. writeFileBeneath does the same through directory descriptors, opened one segment at a
 * time without following links.
 */
#include "platform/files/FileSystem.h"

#include "platform/base/Steps.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ve::platform {

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts as one.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool fileStamp(const std::string& path, FileStamp& out)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.device = static_cast<std::uint64_t>(st.st_dev);
    out.inode = static_cast<std::uint64_t>(st.st_ino);
    out.size = static_cast<std::uint64_t>(st.st_size);
    // Folds each time into nanoseconds, e.g. 2 s plus 5 ns gives 2000000005.
    out.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string canonicalPath(const std::string& path)
{
    if (path.empty()) return {};
    // With a null buffer, realpath allocates the result, which is copied and freed. It fails on a
    // path that does not exist.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool makeDirectories(const std::string& path)
{
    if (path.empty()) return false;
    std::string partial;
    partial.reserve(path.size());
    // Creates each prefix ending at a '/' or at the end in turn: "a/b/c" makes "a/", "a/b/" and
    // "a/b/c". A lone leading "/" is skipped.
    for (std::size_t i = 0; i < path.size(); ++i) {
        partial.push_back(path[i]);
        const bool atSeparator = path[i] == '/' || i + 1 == path.size();
        if (!atSeparator || partial == "/") continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // An EEXIST above may have been a file, so the result rests on this final check.
    return isDirectory(path);
}

std::string userDataDirectory(const std::string& app)
{
    std::string base;
    // Only absolute values are used; a relative XDG_DATA_HOME falls back to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    if (base.back() != '/') base.push_back('/');
    return base + app + "/";
}

int openRegularFile(const std::string& path, int flags, unsigned mode, std::string& error, struct stat* st)
{
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer, which the fstat check below
    // then rejects. O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat own {};
    // The caller's buffer, when given, gets the status of the very descriptor opened.
    struct stat* status = st ? st : &own;
    if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
        ::close(fd);
        error = path + ": not a regular file";
        return -1;
    }
    return fd;
}

namespace {

// Opens a regular file of at most maxBytes, has `room` give the block for its size, and reads
// it there in one pass: the block the caller keeps is the only one the bytes ever touch. The
// file's stamp, when asked for, is taken from the same descriptor that was read. Returns the
// count read (the file may shrink meanwhile), or -1 with `error` set.
template <typename Room>
long long readWhole(const std::string& path, std::string& error, std::size_t maxBytes, bool* tooLarge,
                    FileStamp* stamp, Room&& room, int flags = 0)
{
    if (tooLarge) *tooLarge = false;
    struct stat st {};
    const int fd = openRegularFile(path, O_RDONLY | flags, 0, error, &st);
    if (fd < 0) return -1;
    // The size comes from fstat, and the limit is checked before any memory is requested. Bytes
    // added to the file later are not read.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        if (tooLarge) *tooLarge = true;
        error = path + ": file too large";
        return -1;
    }
    if (stamp) {
        stamp->device = static_cast<std::uint64_t>(st.st_dev);
        stamp->inode = static_cast<std::uint64_t>(st.st_ino);
        stamp->size = static_cast<std::uint64_t>(st.st_size);
        stamp->modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp->changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    // room gets the exact size, possibly 0, and must return non-null even then, since null is
    // taken as out of memory.
    std::uint8_t* block = room(size);
    if (!block) {
        ::close(fd);
        error = path + ": out of memory";
        return -1;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, block + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            return -1;
        }
        // Stops at end of file, so the count returned can be below size; each caller trims its
        // block to it.
        if (n == 0) break;  // the file shrank while being read
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return static_cast<long long>(done);
}

}  // namespace

namespace {
bool readIntoVector(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                    std::size_t maxBytes, bool* tooLarge, int flags)
{
    out.clear();
    const long long got = readWhole(
        path, error, maxBytes, tooLarge, nullptr,
        [&out](std::size_t size) {
            // The vector's data() may be null when it is empty, so this byte gives an empty file a
            // non-null block.
            static std::uint8_t s_noBytes = 0;  // an empty file reads nothing, but is no failure
            out.resize(size);
            return size > 0 ? out.data() : &s_noBytes;
        },
        flags);
    if (got < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}
}  // namespace

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
              std::size_t maxBytes, bool* tooLarge)
{
    return readIntoVector(path, out, error, maxBytes, tooLarge, 0);
}

bool readFileNotLinked(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                       std::size_t maxBytes, bool* tooLarge)
{
    return readIntoVector(path, out, error, maxBytes, tooLarge, O_NOFOLLOW);
}

NameKind nameKind(const std::string& path)
{
    struct stat st {};
    // lstat does not follow a final link, so a link is Other, as is any lstat failure except
    // ENOENT.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? NameKind::Missing : NameKind::Other;
    return S_ISREG(st.st_mode) ? NameKind::RegularFile : NameKind::Other;
}

bool readFile(const std::string& path, FileBytes& out, std::string& error, std::size_t maxBytes, bool* tooLarge,
              FileStamp* stamp)
{
    out = FileBytes();
    const long long got = readWhole(path, error, maxBytes, tooLarge, stamp,
                                    [&out](std::size_t size) { return out.allocate(size) ? out.data() : nullptr; });
    if (got < 0) {
        out = FileBytes();
        return false;
    }
    // Also moves the trailing zero to just past the bytes read.
    out.shrinkTo(static_cast<std::size_t>(got));
    return true;
}

bool fileHoldsBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::string error;
    struct stat st {};
    const int fd = openRegularFile(path, O_RDONLY, 0, error, &st);
    if (fd < 0) return false;
    bool same = static_cast<std::size_t>(st.st_size) == size;
    // A small block compared piece by piece: no buffer the size of the file is faulted in.
    std::uint8_t chunk[64 * 1024];
    std::size_t done = 0;
    while (same && done < size) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, size - done));
        if (n < 0 && errno == EINTR) continue;
        // An end of file or an error before size bytes counts as a difference.
        if (n <= 0 || std::memcmp(chunk, data + done, static_cast<std::size_t>(n)) != 0) same = false;
        else done += static_cast<std::size_t>(n);
    }
    if (same) {
        // Nothing may follow: a file that grew since the size was read is another file.
        std::uint8_t extra = 0;
        ssize_t n;
        do n = ::read(fd, &extra, 1);
        while (n < 0 && errno == EINTR);
        // The files match only if the next read reports end of file at once.
        same = n == 0;
    }
    ::close(fd);
    return same;
}

namespace {
// A temporary file made afresh at `name` in dirFd for writing: whatever stands at the name (a
// leftover, a FIFO, a link, hard or symbolic) is removed first and never opened, so no byte,
// truncation or mode goes into another file. -1 with `error` ("shown: reason") when the name
// cannot be cleared (a directory there) or another name took it meanwhile.
int createFresh(int dirFd, const std::string& name, unsigned mode, const std::string& shown, std::string& error)
{
    // unlinkat with flag 0 removes a file, a link or a FIFO but fails on a directory, and that
    // failure is returned.
    if (::unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) {
        error = shown + ": " + std::strerror(errno);
        return -1;
    }
    // O_EXCL fails if anything, even a dangling link, took the name after the unlink, so only a
    // file created here gets written.
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            static_cast<mode_t>(mode));
    if (fd < 0) error = shown + ": " + std::strerror(errno);
    return fd;
}

// Gives an open temporary file its mode and its bytes, flushed to disk when durable, and closes
// it; false with the failing call's errno in `failedErrno`.
bool fillAndClose(int fd, const std::string& bytes, unsigned mode, bool durable, int& failedErrno)
{
    // The mode asked for holds whatever the umask said.
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    // Loops over partial writes, retrying on EINTR; a write that returns 0 ends it as a failure.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (ok && durable && ::fsync(fd) != 0) ok = false;
    // Captures errno from the failing step before close can overwrite it.
    failedErrno = errno;
    // A failing close fails the write too, but the earlier errno is kept if a step had already
    // failed.
    if (::close(fd) != 0) {
        if (ok) failedErrno = errno;
        ok = false;
    }
    return ok;
}
}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         unsigned mode, bool durable)
{
    // The temporary sits in the target's directory, so rename replaces the target in one step.
    const std::string temp = path + ".tmp";
    const int fd = createFresh(AT_FDCWD, temp, mode, temp, error);
    if (fd < 0) return false;
    int savedErrno = 0;
    const bool ok = fillAndClose(fd, bytes, mode, durable, savedErrno);
    if (ok)
        passStep("file: temporary written", path);
    // On either failure the temporary is removed. errno gives the rename's reason and savedErrno
    // the fill's.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": write failed: " + std::strerror(ok ? errno : savedErrno);
        std::remove(temp.c_str());
        return false;
    }
    if (!durable) return true;
    // Make the rename itself durable.
    const size_t slash = path.rfind('/');
    // The parent directory: "." for a bare name, "/" for "/x", otherwise everything before the
    // last slash, so "a/b/c" gives "a/b".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // The directory sync is best effort; failing to open it does not fail the write.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

unsigned narrowedMode(const std::string& path, unsigned usual)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return usual;
    // Keeps only bits present on the existing file, e.g. usual 0644 over a 0600 file gives 0600. A
    // link or a missing name leaves usual as it is.
    return usual & static_cast<unsigned>(st.st_mode);
}

bool setFileMode(const std::string& path, unsigned mode, std::string& error)
{
    std::string why;
    // O_NOFOLLOW refuses a link, and openRegularFile refuses anything else that is not a regular
    // file.
    const int fd = openRegularFile(path, O_RDONLY | O_NOFOLLOW, 0, why);
    if (fd < 0) {
        // The message reads "path: reason", so dropping path.size()+2 characters leaves the
        // reason; std::min keeps substr from throwing.
        error = why.substr(std::min(why.size(), path.size() + 2));   // the reason, without the name
        return false;
    }
    const bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    return ok;
}

namespace {
// A descriptor that closes itself.
struct Fd {
    // -1 means nothing to close. Setting it to -1 takes the duty away from the destructor.
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};
}  // namespace

bool writeFileBeneath(const std::string& base, const std::string& relative, const std::string& bytes,
                      std::string& error, unsigned mode)
{
    std::vector<std::string> names;
    // Splits at every '/' and keeps empty pieces, so "x/y" gives x and y, while "a//b", "/a" or
    // "a/" yield an empty name that is rejected below.
    for (std::size_t start = 0;;) {
        const std::size_t slash = relative.find('/', start);
        names.push_back(relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (const std::string& name : names) {
        // Rejecting "." and ".." keeps every step inside base, and a NUL would cut a name short in
        // the C calls.
        if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) {
            error = relative + ": not a plain relative path";
            return false;
        }
    }
    // dir always holds the innermost directory reached; replacing it closes the one before.
    auto dir = std::make_unique<Fd>(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir->fd < 0) {
        error = base + ": " + std::strerror(errno);
        return false;
    }
    std::string walked = base;
    // Every name but the last is a directory, opened relative to its parent's descriptor with
    // O_NOFOLLOW, so a link at any step is refused.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        walked += names[i] + "/";
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(dir->fd, names[i].c_str(), flags);
        // A missing directory is created and then opened. EEXIST covers one made in between, and
        // the reopen still refuses a link or a file.
        if (next < 0 && errno == ENOENT) {
            if (::mkdirat(dir->fd, names[i].c_str(), 0755) != 0 && errno != EEXIST) {
                error = walked + ": " + std::strerror(errno);
                return false;
            }
            next = ::openat(dir->fd, names[i].c_str(), flags);
        }
        if (next < 0) {
            // O_NOFOLLOW on a link gives ELOOP; O_DIRECTORY on anything else ENOTDIR.
            error = walked + (errno == ELOOP || errno == ENOTDIR ? ": not a directory of its own (a link or a file)"
                                                                 : std::string(": ") + std::strerror(errno));
            return false;
        }
        dir = std::make_unique<Fd>(next);
    }
    const std::string& name = names.back();
    const std::string target = base + relative;
    struct stat old {};
    // AT_SYMLINK_NOFOLLOW checks the name itself, so a link there counts as not a regular file.
    if (::fstatat(dir->fd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(old.st_mode)) {
            error = target + ": not a regular file";
            return false;
        }
        // Narrows mode to the existing file's bits; 07777 keeps the permission and special bits
        // only.
        mode &= static_cast<unsigned>(old.st_mode) & 07777u;
    } else if (errno != ENOENT) {
        error = target + ": " + std::strerror(errno);
        return false;
    }
    const std::string temp = name + ".tmp";
    // The temporary is cleared and created through dir's descriptor, never through a path, so it
    // cannot land elsewhere.
    Fd file(createFresh(dir->fd, temp, mode, target + ".tmp", error));
    if (file.fd < 0) return false;
    int savedErrno = 0;
    const bool ok = fillAndClose(file.fd, bytes, mode, true, savedErrno);
    // fillAndClose has already closed the descriptor, so Fd must not close it again.
    file.fd = -1;
    if (!ok || ::renameat(dir->fd, temp.c_str(), dir->fd, name.c_str()) != 0) {
        error = target + ": write failed: " + std::strerror(ok ? errno : savedErrno);
        ::unlinkat(dir->fd, temp.c_str(), 0);
        return false;
    }
    ::fsync(dir->fd);
    return true;
}

bool isWritableDirectory(const std::string& path)
{
    // A directory needs search (X_OK) as well as write permission for files to be created or
    // renamed in it.
    return isDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool canReadFile(const std::string& path, std::string& error)
{
    // A plain open with no type check, so any name that can be opened counts. error gets only the
    // reason, without the path.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

std::string lastCreateError(const std::string& path)
{
    if (makeDirectories(path)) return {};
    // errno as left by makeDirectories' failing mkdir or its final stat.
    return std::strerror(errno);
}

bool canWriteFile(const std::string& path)
{
    // A file cannot be written over a directory.
    if (path.empty() || isDirectory(path)) return false;
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!isWritableDirectory(dir)) return false;
    // If F_OK fails, nothing is there, and the directory's rights alone decide.
    return ::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), W_OK) == 0;
}

}  // namespace ve::platform

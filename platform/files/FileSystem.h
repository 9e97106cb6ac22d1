#pragma once
// The few file-system calls the engine needs, so that only this layer includes OS headers.

#include "platform/files/FileBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ve::platform {

// True when path names an existing regular file.
bool isRegularFile(const std::string& path);
// What tells one version of a regular file from another without reading it: its device,
// inode, size and change and modification times.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
};
// False when path names no regular file.
bool fileStamp(const std::string& path, FileStamp& out);
// True when path names an existing directory.
bool isDirectory(const std::string& path);
// The canonical absolute form of an existing path; empty when it cannot be resolved.
std::string canonicalPath(const std::string& path);
// Creates the directory and any missing parents with mode 0755; true when it exists afterwards.
bool makeDirectories(const std::string& path);
// $XDG_DATA_HOME/<app>/, else $HOME/.local/share/<app>/; always ends in '/'. Empty when
// neither variable is usable.
std::string userDataDirectory(const std::string& app);

// Reads a whole regular file, refusing files larger than maxBytes before reading any of it
// (then *tooLarge, when given, is set); a FIFO or device is refused without waiting on it.
// False (out empty) on any error.
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
              std::size_t maxBytes, bool* tooLarge = nullptr);
// The same, read straight into the block that keeps the bytes; *stamp (when given) describes
// the very file that was read.
bool readFile(const std::string& path, FileBytes& out, std::string& error, std::size_t maxBytes,
              bool* tooLarge = nullptr, FileStamp* stamp = nullptr);
// As readFile, but the name itself must be the regular file: a symbolic link there is refused,
// not followed. For the program's own files in its writable directory.
bool readFileNotLinked(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                       std::size_t maxBytes, bool* tooLarge = nullptr);
// What the name itself is, a symbolic link there not followed.
enum class NameKind { Missing, RegularFile, Other };
NameKind nameKind(const std::string& path);
// True when the file holds exactly these bytes, compared a piece at a time.
bool fileHoldsBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
// Writes through a temporary file in the same directory (flushed to disk) and renames it into
// place, so a crash never leaves a truncated file. The temporary file (NAME.tmp) is always made
// afresh: whatever stood at that name is removed, never written through. The file gets exactly
// `mode`. Without
// `durable` nothing waits for the disk: for contents that may be lost and made again, where a
// crash can at worst leave the file empty. Passes the step "file: temporary written" (Steps.h,
// with the path) between the temporary's write and its rename.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         unsigned mode = 0644, bool durable = true);
// The mode for a file written over `path`: `usual`, less any bit the regular file there now
// lacks, so that rewriting a file never widens who may read or run it.
unsigned narrowedMode(const std::string& path, unsigned usual);
// Writes `bytes` to base + relative as writeFileAtomically does (`relative` is plain segments
// joined by '/'), making the missing directories on the way with mode 0755. Every name below
// `base` is taken as it is, never through a symbolic link: a link (or anything but a directory)
// where a directory belongs, or anything but a regular file at the file's own name, refuses the
// write, so nothing lands outside `base` or under another name. A file written over an older one
// keeps any bit of `mode` that one lacked cleared.
bool writeFileBeneath(const std::string& base, const std::string& relative, const std::string& bytes,
                      std::string& error, unsigned mode = 0644);
// Sets the permission bits of an existing regular file, the name itself and not what a link
// there points at (a link or anything else is refused); false (error says why) when it cannot.
bool setFileMode(const std::string& path, unsigned mode, std::string& error);
// True when the file can be opened for reading; otherwise error says why.
bool canReadFile(const std::string& path, std::string& error);
// Creates the directory and its parents; empty on success, else the system's reason.
std::string lastCreateError(const std::string& path);
// True when files can be created in (and renamed into) the directory.
bool isWritableDirectory(const std::string& path);
// True when path can be written and replaced: its directory is writable and the file, when
// it exists, is writable too.
bool canWriteFile(const std::string& path);

}  // namespace ve::platform

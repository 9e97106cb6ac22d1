/*
 * Reads one named entry of a zip archive with minizip, from a file path or from bytes in memory.
 * Both entry points open the archive and pass the handle to readEntry, which owns it through
 * Archive and closes it on every path. For memory, a set of file callbacks works on a
 * MemoryArchive cursor, which memOpen hands back as the stream every other callback receives.
 */
#include "platform/files/ZipEntry.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>

namespace ve::platform {

namespace {
struct Archive {
    unzFile file;
    // Takes a possibly null handle, so a failed open still reaches readEntry and is reported
    // there.
    explicit Archive(unzFile opened) : file(opened) {}
    ~Archive()
    {
        if (file) unzClose(file);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
};

// An archive in memory, read through minizip's file callbacks.
struct MemoryArchive {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

// The opaque pointer is the MemoryArchive itself; the file name and mode are ignored.
voidpf memOpen(voidpf opaque, const char*, int) { return opaque; }

uLong memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* m = static_cast<MemoryArchive*>(stream);
    // Clamped to what remains, so reading at the end returns 0 bytes.
    const std::size_t n = std::min<std::size_t>(size, m->size - m->pos);
    if (n > 0) std::memcpy(buf, m->data + m->pos, n);
    m->pos += n;
    return static_cast<uLong>(n);
}

// Writes always fail: the memory archive is read-only.
uLong memWrite(voidpf, voidpf, const void*, uLong) { return 0; }

long memTell(voidpf, voidpf stream) { return static_cast<long>(static_cast<MemoryArchive*>(stream)->pos); }

long memSeek(voidpf, voidpf stream, uLong offset, int origin)
{
    auto* m = static_cast<MemoryArchive*>(stream);
    std::size_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: base = m->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = m->size; break;
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    default: return -1;
    }
    // base never exceeds size, so the subtraction cannot wrap; with size 100, pos 40, SEEK_CUR by
    // 70 is refused because 70 > 60, while seeking to exactly the end is allowed.
    if (offset > m->size - base) return -1;
    m->pos = base + offset;
    return 0;
}

int memClose(voidpf, voidpf) { return 0; }
int memError(voidpf, voidpf) { return 0; }

bool readEntry(unzFile opened, const std::string& archive, const std::string& entry,
               std::vector<std::uint8_t>& out, std::string& error, std::size_t maxBytes)
{
    out.clear();
    Archive zip(opened);
    if (!zip.file) {
        error = archive + ": not a readable zip archive";
        return false;
    }
    // The 1 asks minizip for a case-sensitive name match.
    if (unzLocateFile(zip.file, entry.c_str(), 1) != UNZ_OK) {
        error = archive + ": no entry " + entry;
        return false;
    }
    unz_file_info info{};
    char name[260];
    if (unzGetCurrentFileInfo(zip.file, &info, name, sizeof(name), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        error = archive + ": unreadable entry header";
        return false;
    }
    if (info.uncompressed_size > maxBytes) {
        error = archive + ": entry " + entry + " too large";
        return false;
    }
    if (unzOpenCurrentFile(zip.file) != UNZ_OK) {
        error = archive + ": cannot open entry " + entry;
        return false;
    }
    // One byte more than announced, so that an entry yielding extra data is noticed.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.uncompressed_size) + 1);
    std::size_t total = 0;
    int n = 0;
    while (total < bytes.size() &&
           (n = unzReadCurrentFile(zip.file, bytes.data() + total,
                                   static_cast<unsigned>(bytes.size() - total))) > 0) {
        total += static_cast<std::size_t>(n);
    }
    // Closed before the checks so a size mismatch is reported ahead of a CRC failure.
    const int closeResult = unzCloseCurrentFile(zip.file);
    // With 10 bytes announced the buffer holds 11: a stream giving 11 fails here just as one
    // giving 9 does.
    if (n < 0 || total != info.uncompressed_size) {
        error = archive + ": entry " + entry + " is damaged or truncated";
        return false;
    }
    if (closeResult != UNZ_OK) {
        error = archive + ": entry " + entry + " fails its CRC check";
        return false;
    }
    bytes.resize(total);
    out = std::move(bytes);
    return true;
}
}  // namespace

bool readZipEntry(const std::string& archive, const std::string& entry,
                  std::vector<std::uint8_t>& out, std::string& error, std::size_t maxBytes)
{
    return readEntry(unzOpen(archive.c_str()), archive, entry, out, error, maxBytes);
}

bool readZipEntryFromMemory(const std::uint8_t* data, std::size_t size, const std::string& entry,
                            std::vector<std::uint8_t>& out, std::string& error, std::size_t maxBytes)
{
    // A null pointer counts as an empty archive, which unzOpen2 cannot open, so readEntry reports
    // it as unreadable.
    MemoryArchive memory{data, data ? size : 0};
    zlib_filefunc_def functions{memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &memory};
    // `memory` lives on this stack frame; readEntry closes the archive before returning, so no
    // callback sees it afterwards.
    return readEntry(unzOpen2("memory", &functions), "archive in memory", entry, out, error, maxBytes);
}

}  // namespace ve::platform

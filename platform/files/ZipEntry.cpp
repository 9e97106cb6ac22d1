#include "platform/files/ZipEntry.h"

#include <minizip/unzip.h>

namespace ve::platform {

namespace {
struct Archive {
    unzFile file;
    explicit Archive(const std::string& path) : file(unzOpen(path.c_str())) {}
    ~Archive()
    {
        if (file) unzClose(file);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
};
}  // namespace

bool readZipEntry(const std::string& archive, const std::string& entry,
                  std::vector<std::uint8_t>& out, std::string& error, std::size_t maxBytes)
{
    out.clear();
    Archive zip(archive);
    if (!zip.file) {
        error = archive + ": not a readable zip archive";
        return false;
    }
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
    const int closeResult = unzCloseCurrentFile(zip.file);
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

}  // namespace ve::platform

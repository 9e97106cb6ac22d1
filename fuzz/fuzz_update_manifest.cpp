// Arbitrary bytes as the update server's replies: the resource manifest and the version note.
// Every manifest entry is keyed by its path and keeps its line, ended by CR LF; the local
// manifest is written from those lines and read back later, so reading them again must give
// the same entries. A version note is either nothing or the second piece of its text.
#include "Classes/core/DownloadMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto entries = DownloadMgr::parseManifest(text);
    std::string kept;
    for (const auto& [path, entry] : entries) {
        if (entry.path != path || entry.line.size() < 2 || entry.line.compare(entry.line.size() - 2, 2, "\r\n") != 0 ||
            entry.line.find('\n') != entry.line.size() - 1)
            std::abort();
        kept += entry.line;
    }
    const auto again = DownloadMgr::parseManifest(kept);
    if (again.size() != entries.size()) std::abort();
    for (const auto& [path, entry] : entries) {
        const auto it = again.find(path);
        if (it == again.end() || it->second.crc != entry.crc || it->second.size != entry.size ||
            it->second.line != entry.line)
            std::abort();
    }

    const std::string note = DownloadMgr::newerVersionNote(text);
    if (!note.empty() && text.find(',' + note) == std::string::npos) std::abort();
    return 0;
}

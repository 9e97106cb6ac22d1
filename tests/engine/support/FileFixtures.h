/*
 * Provides throwaway directory trees and hand-assembled one-entry zip archives for the file tests.
 * TempTree creates a unique directory under the system temp directory, writes files beneath it and
 * deletes the whole tree when it goes out of scope. buildZip lays out a local header followed by
 * the data, then a central directory record pointing back at offset 0, then the end record.
 * ZipSpec can falsify the checksum or the announced size so that damaged archives can be built the
 * same way.
 */
#pragma once
// Temporary trees and hand-built zip archives for the file-utility tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

namespace ve::test::files {

class TempTree {
public:
    TempTree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velm-files-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if it fails the root stays empty, which the file
        // tests' SetUp asserts against. On success the root ends in "/" so relative names can be
        // appended directly.
        root_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TempTree()
    {
        std::error_code ec;
        // Deletes only a tree this object created; the error_code overload keeps the destructor
        // from throwing.
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    // Copies are refused so that two objects never both delete the same tree.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    // The relative name is appended to the root with no separator added, so it must not start with
    // "/". Parent directories are created first, the bytes are written in binary so NUL bytes
    // survive, and the full path is returned; write errors are not reported.
    std::string write(const std::string& relative, const std::string& bytes) const
    {
        const std::string path = root_ + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::string root_;
};

// A one-entry zip with the entry stored uncompressed. The header fields can be falsified to
// build damaged archives.
struct ZipSpec {
    std::string name;
    std::string data;
    bool badCrc = false;
    // 0xFFFFFFFF is a sentinel meaning "use the real size", so this exact value cannot be
    // announced.
    std::uint32_t announcedSize = 0xFFFFFFFFu;  // default: the real size
};

// Zip fields are little-endian: the low byte is written first.
inline void put16(std::string& s, std::uint32_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

inline std::string buildZip(const ZipSpec& spec)
{
    std::uint32_t crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(spec.data.data()), static_cast<uInt>(spec.data.size())));
    // Flipping the lowest bit makes the stored CRC disagree with the data.
    if (spec.badCrc) crc ^= 0x1u;
    const auto size = static_cast<std::uint32_t>(spec.data.size());
    // The announced size goes into both size fields, while exactly data.size() bytes follow.
    // Announcing 400 for 9 bytes makes the entry claim to run past the archive.
    const std::uint32_t announced = spec.announcedSize == 0xFFFFFFFFu ? size : spec.announcedSize;
    std::string local;
    put32(local, 0x04034b50);
    put16(local, 10);
    put16(local, 0);
    put16(local, 0);  // stored
    put16(local, 0);
    put16(local, 0);
    put32(local, crc);
    put32(local, announced);
    put32(local, announced);
    put16(local, static_cast<std::uint32_t>(spec.name.size()));
    put16(local, 0);
    local += spec.name;
    local += spec.data;

    std::string central;
    put32(central, 0x02014b50);
    // Version made by 20, version needed 10, then flags, method 0 (stored), time and date.
    put16(central, 20);
    put16(central, 10);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, crc);
    put32(central, announced);
    put32(central, announced);
    put16(central, static_cast<std::uint32_t>(spec.name.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    // The local header is the first thing in the archive, so its offset is 0.
    put32(central, 0);  // local header offset
    central += spec.name;

    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    // One entry on this disk and one entry in total.
    put16(end, 1);
    put16(end, 1);
    put32(end, static_cast<std::uint32_t>(central.size()));
    // The central directory starts right after the local header and data, so its offset is
    // local.size().
    put32(end, static_cast<std::uint32_t>(local.size()));
    put16(end, 0);
    return local + central + end;
}

}  // namespace ve::test::files

#pragma once
// Reading one entry of a zip archive into memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ve::platform {

constexpr std::size_t kZipEntryMaxBytes = 16u * 1024u * 1024u;

// The entry's bytes, found by case-sensitive name. Refused: a missing archive or entry, an entry
// announcing more than maxBytes, one that yields a different number of bytes than announced,
// and one whose CRC does not match. False (out empty) with a reason on any of these.
bool readZipEntry(const std::string& archive, const std::string& entry,
                  std::vector<std::uint8_t>& out, std::string& error,
                  std::size_t maxBytes = kZipEntryMaxBytes);
// The same for an archive's bytes already in memory.
bool readZipEntryFromMemory(const std::uint8_t* data, std::size_t size, const std::string& entry,
                            std::vector<std::uint8_t>& out, std::string& error,
                            std::size_t maxBytes = kZipEntryMaxBytes);

}  // namespace ve::platform

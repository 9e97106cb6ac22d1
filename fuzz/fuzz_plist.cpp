// Arbitrary text as an XML property list: parsing fails cleanly or gives a tree that formats
// and parses again to the same shape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/Plist.h"

namespace {
std::size_t countNodes(const ve::platform::PlistValue& value)
{
    std::size_t n = 1;
    for (const auto& entry : value.dict) n += countNodes(entry.second);
    for (const auto& child : value.array) n += countNodes(child);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ve::platform::PlistValue value;
    std::string error;
    if (!ve::platform::parsePlist(reinterpret_cast<const char*>(data), size, value, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string text = ve::platform::formatPlist(value);
    ve::platform::PlistValue again;
    if (!ve::platform::parsePlist(text.data(), text.size(), again, error)) std::abort();
    if (countNodes(again) != countNodes(value)) std::abort();
    return 0;
}

#pragma once
// XML property lists as a neutral tree. The engine turns the tree into its own containers;
// this layer knows nothing of them. Scalars keep the text they had in the file.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ve::platform {

struct PlistValue {
    enum class Type { Dict, Array, String, Integer, Real, True, False, Date, Data };

    Type type = Type::String;
    std::string text;                                       // scalars
    std::vector<std::pair<std::string, PlistValue>> dict;   // Dict, in file order
    std::vector<PlistValue> array;                          // Array
};

// Nesting deeper than this is refused (the XML parser itself stops a little earlier).
constexpr int kPlistMaxDepth = 256;
// Largest plist file read.
constexpr std::size_t kPlistMaxBytes = 16u * 1024u * 1024u;

// Parses the text of an XML plist whose root holds one value. False with a reason on any
// malformed input.
bool parsePlist(const char* data, std::size_t size, PlistValue& out, std::string& error);
bool readPlistFile(const std::string& path, PlistValue& out, std::string& error);

// The XML text of a plist holding the value.
std::string formatPlist(const PlistValue& value);
// Writes it atomically.
bool writePlistFile(const std::string& path, const PlistValue& value, std::string& error);

}  // namespace ve::platform

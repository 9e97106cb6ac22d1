#pragma once
// Property-list files as engine containers: dictionaries, arrays and strings. Numbers keep
// their text; booleans become "1" and "0".

#include <cstddef>
#include <string>

namespace ve {

class VeArray;
class VeDictionary;

// New objects (reference count 1) or null when the file is missing, malformed, or its root is
// not of the asked kind.
VeDictionary* plistDictionaryFromFile(const std::string& fullPath);
VeArray* plistArrayFromFile(const std::string& fullPath);
// The same for a property list's bytes already in memory.
VeDictionary* plistDictionaryFromData(const char* data, std::size_t size);
// Strings, booleans, integers, doubles and nested containers are written; other objects are
// skipped. The file is replaced atomically.
bool plistWriteDictionary(VeDictionary* dict, const std::string& fullPath);

} // namespace ve

#pragma once
// Whole-file reads for the decoders in this folder, kept in one place so that reading through
// the search paths of the file utilities can take over here.

#include <string>
#include <vector>

namespace ve {

// The file's bytes in `out`; false (with `out` empty) when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& out);

}  // namespace ve

#pragma once
// Whole-file reads for the decoders in this folder, through the file utilities: names resolve
// along the search paths, and the size cap applies.

#include <string>
#include <vector>

namespace ve {

// The file's bytes in `out`; false (with `out` empty) when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& out);

}  // namespace ve

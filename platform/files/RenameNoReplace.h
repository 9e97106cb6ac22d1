#pragma once
// Renaming a file to a name nothing stands at, never over another file.
#include <string>

namespace ve::platform {

// Renames `from` to `to` in one step when nothing stands at `to` (a file, a link or anything
// else there is left as it is); false, with the reason, otherwise. `*taken` (when given) tells a
// name already in use from any other failure.
bool renameNoReplace(const std::string& from, const std::string& to, std::string& error, bool* taken = nullptr);

}  // namespace ve::platform

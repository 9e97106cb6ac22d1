#pragma once
// Names of further files found inside layout, scene and armature files. Such files may arrive
// with a resource update, so the names they hold must not lead out of the resource roots: the
// resource directory (with the search paths, which the program sets) and the writable
// directory.

#include <string>

namespace ve {

// The path to load for `name`, read from the data file `file` and taken relative to
// `directory` (the file's own directory, or "" for a name taken below the resource roots). A
// name may climb with ".." as long as the path stays inside a root. Empty, after one log line
// naming the file and the name, when the name is absolute, holds a NUL or leaves every root;
// empty without a line for an empty name.
std::string resolveResourceName(const std::string& file, const std::string& directory, const std::string& name);

} // namespace ve

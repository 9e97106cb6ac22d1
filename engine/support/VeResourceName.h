#pragma once
// Names of further files found inside layout, scene and armature files. Such files may arrive
// with a resource update, so the names they hold must not lead out of the resource roots: the
// resource directory (with the search paths, which the program sets) and the writable
// directory.

#include <string>
#include <utility>
#include <vector>

namespace ve {

// The path to load for `name`, read from the data file `file` and taken relative to
// `directory` (the file's own directory, or "" for a name taken below the resource roots). A
// name may climb with ".." as long as the path stays inside a root. Empty, after one log line
// naming the file and the name, when the name is absolute, holds a NUL or leaves every root;
// empty without a line for an empty name.
std::string resolveResourceName(const std::string& file, const std::string& directory, const std::string& name);

// While one lives, resolveResourceName on this thread works out the canonical form of each
// directory once: a layout names many files from its one folder, and each canonical form costs
// several system calls. Meant to span one data file's reading, during which its folders are
// taken not to move. Scopes nest; the innermost one is used.
class ResourceFolderScope {
public:
    ResourceFolderScope();
    ~ResourceFolderScope();
    ResourceFolderScope(const ResourceFolderScope&) = delete;
    ResourceFolderScope& operator=(const ResourceFolderScope&) = delete;

    // The canonical form of directory ("" when it does not exist), worked out once.
    const std::string& canonical(const std::string& directory);

private:
    ResourceFolderScope* m_previous;
    std::vector<std::pair<std::string, std::string>> m_folders;  // as given, canonical
};

} // namespace ve

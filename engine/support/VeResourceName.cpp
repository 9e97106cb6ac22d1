#include "engine/support/VeResourceName.h"

#include "engine/core/VeFileUtils.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "platform/files/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace ve {

namespace {

// The roots, each in its canonical absolute form; roots that do not exist hold nothing. A
// layout names many files, so the canonical forms are kept while the folders stay the same
// and all of them exist.
const std::vector<std::string>& resourceRoots()
{
    static std::vector<std::string> s_candidates;
    static std::vector<std::string> s_roots;
    static bool s_complete = false;

    VeFileUtils* files = VeFileUtils::sharedFileUtils();
    const std::string resources = VeFileUtilsLinux::resourceDirectory();
    std::vector<std::string> candidates{resources, VeFileUtilsLinux::writableDirectory()};
    for (const std::string& path : files->getSearchPaths())
        candidates.push_back(files->isAbsolutePath(path) ? path : resources + path);
    if (s_complete && candidates == s_candidates) return s_roots;

    s_candidates = candidates;
    s_roots.clear();
    s_complete = true;
    for (const std::string& candidate : candidates) {
        const std::string root = platform::canonicalPath(candidate);
        if (root.empty())
            s_complete = false;
        else
            s_roots.push_back(root);
    }
    return s_roots;
}

bool inside(const std::filesystem::path& path, const std::string& root)
{
    const std::filesystem::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

bool insideAny(const std::filesystem::path& path, const std::vector<std::string>& roots)
{
    for (const std::string& root : roots)
        if (inside(path, root)) return true;
    return false;
}

thread_local ResourceFolderScope* t_scope = nullptr;

std::string canonicalDirectory(const std::string& directory)
{
    return t_scope ? t_scope->canonical(directory) : platform::canonicalPath(directory);
}

std::string refuse(const std::string& file, const std::string& name, const char* why)
{
    std::fprintf(stderr, "%s: resource name \"%s\" %s; refused\n", file.c_str(), name.c_str(), why);
    return {};
}

} // namespace

std::string resolveResourceName(const std::string& file, const std::string& directory, const std::string& name)
{
    if (name.empty()) return {};
    if (name.find('\0') != std::string::npos) return refuse(file, name, "holds a NUL");
    if (name[0] == '/') return refuse(file, name, "is absolute");

    const std::vector<std::string>& roots = resourceRoots();
    // A directory that lies inside a root is taken as it is on disk; the path checked is the
    // path returned, so what is loaded is what was checked.
    const std::string base = canonicalDirectory(directory.empty() ? "." : directory);
    if (!base.empty() && insideAny(base, roots)) {
        const std::filesystem::path path = (std::filesystem::path(base) / name).lexically_normal();
        if (!insideAny(path, roots)) return refuse(file, name, "leads outside the resource folders");
        return path.string();
    }
    if (!directory.empty() && directory[0] == '/') return refuse(file, name, "leads outside the resource folders");
    // Any other relative directory is looked up below each root, so the name must not climb
    // out of the root it is found in.
    const std::filesystem::path path = std::filesystem::path(directory + name).lexically_normal();
    if (path.empty() || *path.begin() == "..") return refuse(file, name, "leads outside the resource folders");
    return path.string();
}

ResourceFolderScope::ResourceFolderScope() : m_previous(t_scope) { t_scope = this; }

ResourceFolderScope::~ResourceFolderScope() { t_scope = m_previous; }

const std::string& ResourceFolderScope::canonical(const std::string& directory)
{
    for (const auto& [given, canonical] : m_folders)
        if (given == directory) return canonical;
    m_folders.emplace_back(directory, platform::canonicalPath(directory));
    return m_folders.back().second;
}

} // namespace ve

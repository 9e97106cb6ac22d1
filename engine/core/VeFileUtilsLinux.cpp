/*
 * Supplies the Linux file-system side of the file utilities: the resource and writable directories
 * live in file-level statics shared by every instance, and relative paths are looked up under the
 * resource directory with a check that a regular file exists there.
 */
#include "engine/core/VeFileUtilsLinux.h"

#include "platform/files/FileSystem.h"

namespace ve {

namespace {
std::string s_resourceDirectory;
std::string s_writableDirectory;

std::string withSlash(std::string path)
{
    // An empty path stays empty, so an empty setting falls back to the default directory.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}
} // namespace

void VeFileUtilsLinux::setResourceDirectory(const std::string& directory)
{
    s_resourceDirectory = withSlash(directory);
}

void VeFileUtilsLinux::setWritableDirectory(const std::string& directory)
{
    s_writableDirectory = withSlash(directory);
}

std::string VeFileUtilsLinux::resourceDirectory()
{
    // The default is relative, so it depends on the process's working directory.
    return s_resourceDirectory.empty() ? std::string("assets/") : s_resourceDirectory;
}

std::string VeFileUtilsLinux::writableDirectory()
{
    // Falls back to a per-user data directory named for the engine.
    return s_writableDirectory.empty() ? platform::userDataDirectory("velm") : s_writableDirectory;
}

std::string VeFileUtilsLinux::getWritablePath()
{
    std::string path = writableDirectory();
    // Creates the directory on every call, so callers can write into it at once.
    if (!path.empty()) platform::makeDirectories(path);
    return path;
}

bool VeFileUtilsLinux::isFileExist(const std::string& strFilePath)
{
    if (strFilePath.empty()) return false;
    // A relative path is checked only under the resource directory, not through the search paths.
    if (isAbsolutePath(strFilePath)) return platform::isRegularFile(strFilePath);
    return platform::isRegularFile(resourceDirectory() + strFilePath);
}

bool VeFileUtilsLinux::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

std::string VeFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename)
{
    const std::string path = isAbsolutePath(strDirectory)
                                 ? strDirectory + strFilename
                                 : resourceDirectory() + strDirectory + strFilename;
    // An empty result tells fullPathForFilename to try the next resolution or search path.
    return platform::isRegularFile(path) ? path : std::string();
}

} // namespace ve

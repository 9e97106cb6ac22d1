/*
 * Resolves resource names to full paths and reads whole files, through one shared instance of the
 * Linux subclass that is made on first use. fullPathForFilename renames a name through the lookup
 * dictionary, then tries each search path with each resolution directory in turn, asking
 * getFullPathForDirectoryAndFilename whether the file is there, and caches the first hit under the
 * name as it was asked. The file readers resolve the name this way and hand the bytes out as a
 * block the caller frees; the zip reader takes the archive path as given. setSearchPaths,
 * setSearchResolutionsOrder and setFilenameLookupDictionary empty the cache, because its answers
 * depend on all three.
 */
#include "engine/core/VeFileUtils.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/core/VePropertyList.h"
#include "engine/core/VeString.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ZipEntry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ve {

namespace {
// Held at file level, so the setting is shared by every instance and survives purgeFileUtils.
bool s_notifyMissingFile = true;
// Owns the shared instance; purgeFileUtils destroys it, and the next sharedFileUtils call builds
// and initialises a fresh one.
std::unique_ptr<VeFileUtils> s_sharedFileUtils;

// The block a read filled, given to a caller that frees it; null when the read failed (an
// empty file still has its block, with a spare byte, so it is told apart from a failure).
unsigned char* handOut(platform::FileBytes bytes, unsigned long* pSize)
{
    // Taken before release(), which gives up the block and may leave the size unreadable.
    const unsigned long size = static_cast<unsigned long>(bytes.size());
    unsigned char* block = bytes.release();
    // *pSize is written only on success; callers zero it beforehand, so a failure reports 0.
    if (block && pSize) *pSize = size;
    return block;
}

// Used for zip entries, whose bytes arrive in a vector and must be copied into a block the caller
// can free.
unsigned char* copyOut(const std::vector<std::uint8_t>& bytes, unsigned long* pSize)
{
    // malloc(0) may give null; one spare byte keeps an empty file distinct from a failure.
    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
    if (!buffer) return nullptr;
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    if (pSize) *pSize = static_cast<unsigned long>(bytes.size());
    return buffer;
}
} // namespace

VeFileUtils* VeFileUtils::sharedFileUtils()
{
    if (!s_sharedFileUtils) {
        // The constructor is private to the subclass and reachable here through its friend
        // declaration.
        s_sharedFileUtils.reset(new VeFileUtilsLinux());
        // init() is virtual, so it runs after construction rather than inside the constructor,
        // where the subclass override would not yet apply.
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils.get();
}

void VeFileUtils::purgeFileUtils()
{
    s_sharedFileUtils.reset();
}

VeFileUtils::VeFileUtils() = default;

long VeFileUtils::getClassTypeInfo()
{
    // Computed once, on the first call, and kept in a function-local static.
    static const long id = veTypeNameHash("N2ve11VeFileUtilsE");
    return id;
}

VeFileUtils::~VeFileUtils()
{
    VE_SAFE_RELEASE(m_pFilenameLookupDict);
}

bool VeFileUtils::init()
{
    // Seeds the search with the default root and a single empty resolution, so a name resolves
    // against the root's own directory before any paths are set.
    m_searchPathArray.push_back(m_strDefaultResRootPath);
    m_searchResolutionsOrderArray.emplace_back("");
    return true;
}

void VeFileUtils::purgeCachedEntries()
{
    m_fullPathCache.clear();
}

unsigned char* VeFileUtils::getFileData(const char* pszFileName, const char* pszMode,
                                        unsigned long* pSize)
{
    // Zeroed before any check, so every early return below reports 0 bytes.
    if (pSize) *pSize = 0;
    // Only read modes are served; a mode such as "wb" yields null without touching the file.
    if (!pszFileName || !pszMode || pszMode[0] != 'r') return nullptr;
    return handOut(getFileBytes(pszFileName), pSize);
}

unsigned char* VeFileUtils::getFileDataAtMost(const char* pszFileName, unsigned long maxBytes, unsigned long* pSize,
                                              bool* pTooLarge)
{
    if (pSize) *pSize = 0;
    // No mode check here, and a null name gives empty bytes from getFileBytes, so the result is
    // null.
    return handOut(getFileBytes(pszFileName, maxBytes, pTooLarge), pSize);
}

platform::FileBytes VeFileUtils::getFileBytes(const char* pszFileName, unsigned long maxBytes, bool* pTooLarge,
                                              platform::FileStamp* pStamp)
{
    // Reset first, so the flag is true only when this read refused the file for its size.
    if (pTooLarge) *pTooLarge = false;
    platform::FileBytes bytes;
    if (!pszFileName) return bytes;
    std::string error;
    // The smaller limit wins, so a caller can lower the cap but never raise it above
    // kMaxFileBytes; for example, maxBytes of 1 GiB still stops at 256 MiB.
    platform::readFile(fullPathForFilename(pszFileName), bytes, error, std::min(maxBytes, kMaxFileBytes), pTooLarge,
                       pStamp);
    return bytes;
}

unsigned char* VeFileUtils::getFileDataFromZip(const char* pszZipFilePath,
                                               const char* pszFileName, unsigned long* pSize)
{
    if (pSize) *pSize = 0;
    // An empty archive path is refused; an empty entry name is passed on to readZipEntry.
    if (!pszZipFilePath || !pszFileName || pszZipFilePath[0] == '\0') return nullptr;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!platform::readZipEntry(pszZipFilePath, pszFileName, bytes, error)) return nullptr;
    return copyOut(bytes, pSize);
}

std::string VeFileUtils::getNewFilename(const char* pszFileName)
{
    if (m_pFilenameLookupDict) {
        // Only a non-empty string value renames; a missing key, a value of another type or an
        // empty string leave the name as given.
        auto* renamed = dynamic_cast<VeString*>(m_pFilenameLookupDict->objectForKey(pszFileName));
        if (renamed && renamed->length() > 0) return renamed->getString();
    }
    return pszFileName;
}

std::string VeFileUtils::getPathForFilename(const std::string& filename,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string file = filename;
    std::string directory;
    // Splits at the last slash so the resolution directory goes between the name's directory and
    // its file. For example, "ui/button.png" with resolution "hd/" and search path "assets/" asks
    // for "button.png" in "assets/ui/hd/".
    const std::size_t slash = filename.rfind('/');
    if (slash != std::string::npos) {
        directory = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + directory + resolutionDirectory, file);
}

std::string VeFileUtils::fullPathForFilename(const char* pszFileName)
{
    if (!pszFileName) return {};
    const std::string name(pszFileName);
    // An absolute name skips the dictionary, the search and the cache, and comes back unchanged.
    if (isAbsolutePath(name)) return name;
    // The cache is keyed by the name as requested, before renaming, so a later dictionary change
    // must clear it.
    if (auto cached = m_fullPathCache.find(name); cached != m_fullPathCache.end())
        return cached->second;

    const std::string newName = getNewFilename(pszFileName);
    // Search paths form the outer loop, so every resolution in the first search path is tried
    // before the second search path is touched.
    for (const auto& searchPath : m_searchPathArray) {
        for (const auto& resolution : m_searchResolutionsOrderArray) {
            std::string path = getPathForFilename(newName, resolution, searchPath);
            if (!path.empty()) {
                m_fullPathCache[name] = path;
                return path;
            }
        }
    }
    // An unresolved name is returned as given and is not cached, so each later call searches
    // again.
    return name;
}

std::string VeFileUtils::fullPathFromRelativeFile(const char* pszFilename,
                                                  const char* pszRelativeFile)
{
    const std::string relative(pszRelativeFile ? pszRelativeFile : "");
    const std::size_t slash = relative.rfind('/');
    // Keeps the relative file's directory with its trailing slash. For example, "maps/level1.tmx"
    // with "tiles.png" gives "maps/tiles.png"; nothing on disk is checked.
    const std::string directory = slash == std::string::npos ? "" : relative.substr(0, slash + 1);
    return directory + getNewFilename(pszFilename ? pszFilename : "");
}

void VeFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    // Cached paths were found under the old order, so they are dropped.
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    bool sawEmpty = false;
    for (std::string entry : searchResolutionsOrder) {
        // An empty entry stands for the plain directory and gets no slash, since a lone "/" would
        // make the joined path absolute.
        if (entry.empty()) sawEmpty = true;
        else if (entry.back() != '/') entry.push_back('/');
        m_searchResolutionsOrderArray.push_back(entry);
    }
    // The plain directory is always tried, and last when not listed. For example, {"hd"} becomes
    // {"hd/", ""}.
    if (!sawEmpty) m_searchResolutionsOrderArray.emplace_back("");
}

void VeFileUtils::addSearchResolutionsOrder(const char* order)
{
    // Appended as given, after every existing entry.
    m_searchResolutionsOrderArray.emplace_back(order ? order : "");
}

const std::vector<std::string>& VeFileUtils::getSearchResolutionsOrder()
{
    return m_searchResolutionsOrderArray;
}

std::string VeFileUtils::normaliseSearchPath(const std::string& entry) const
{
    // const_cast is needed because isAbsolutePath is a non-const virtual; relative entries are
    // placed under the default root.
    std::string path = const_cast<VeFileUtils*>(this)->isAbsolutePath(entry)
                           ? entry
                           : m_strDefaultResRootPath + entry;
    // A trailing slash is added so the later join "searchPath + directory" forms a valid path.
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

void VeFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    bool sawRoot = false;
    for (const auto& entry : searchPaths) {
        std::string path = normaliseSearchPath(entry);
        // Compared after normalising, so "" and the root written with or without its slash all
        // count as the root.
        if (path == m_strDefaultResRootPath) sawRoot = true;
        m_searchPathArray.push_back(path);
    }
    // The default root is kept as the last fallback when the caller's list leaves it out.
    if (!sawRoot) m_searchPathArray.push_back(m_strDefaultResRootPath);
}

void VeFileUtils::addSearchPath(const char* path)
{
    m_searchPathArray.push_back(normaliseSearchPath(path ? path : ""));
}

void VeFileUtils::removeSearchPath(const char* path)
{
    // Normalised the same way as when it was added, so "fonts" matches the stored entry; only the
    // first match is removed.
    const std::string normalised = normaliseSearchPath(path ? path : "");
    for (auto it = m_searchPathArray.begin(); it != m_searchPathArray.end(); ++it) {
        if (*it == normalised) {
            m_searchPathArray.erase(it);
            return;
        }
    }
}

const std::vector<std::string>& VeFileUtils::getSearchPaths()
{
    return m_searchPathArray;
}

void VeFileUtils::setFilenameLookupDictionary(VeDictionary* pFilenameLookupDict)
{
    m_fullPathCache.clear();
    // Retaining the new dictionary before releasing the old keeps a dictionary alive when it is
    // passed in again.
    VE_SAFE_RETAIN(pFilenameLookupDict);
    VE_SAFE_RELEASE(m_pFilenameLookupDict);
    m_pFilenameLookupDict = pFilenameLookupDict;
}

void VeFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    const std::string fullPath = fullPathForFilename(filename);
    // fullPathForFilename returns the name itself when unresolved, so this is empty only for a
    // null or empty name.
    if (fullPath.empty()) return;
    VeDictionary* dict = createDictionaryWithContentsOfFile(fullPath);
    if (!dict) return;
    auto* metadata = dynamic_cast<VeDictionary*>(dict->objectForKey("metadata"));
    auto* version = metadata ? dynamic_cast<VeString*>(metadata->objectForKey("version")) : nullptr;
    auto* filenames = dynamic_cast<VeDictionary*>(dict->objectForKey("filenames"));
    // The file is used only when metadata.version is the string "1" and "filenames" is a
    // dictionary; otherwise the current lookup stays.
    if (version && version->getString() == "1" && filenames) setFilenameLookupDictionary(filenames);
    // The "filenames" dictionary survives this release because setFilenameLookupDictionary
    // retained it.
    dict->release();
}

bool VeFileUtils::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

std::string VeFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    // The base finds no file; VeFileUtilsLinux overrides this with a check on disk.
    return {};
}

void VeFileUtils::setNotifyMissingFile(bool bNotify)
{
    s_notifyMissingFile = bNotify;
}

bool VeFileUtils::isNotifyMissingFile()
{
    return s_notifyMissingFile;
}

VeDictionary* VeFileUtils::createDictionaryWithContentsOfFile(const std::string& filename)
{
    // Returns a new object the caller releases, or null, as the header states.
    return plistDictionaryFromFile(filename);
}

bool VeFileUtils::writeDictionaryToFile(VeDictionary* dict, const std::string& fullPath)
{
    return plistWriteDictionary(dict, fullPath);
}

VeArray* VeFileUtils::createArrayWithContentsOfFile(const std::string& filename)
{
    return plistArrayFromFile(filename);
}

} // namespace ve

#pragma once
// Resource names to full paths, and whole-file reads.
//
// A name is looked up in every search path and, inside each, in every resolution directory, in
// list order; an optional lookup dictionary renames it first. Every successful resolution is
// cached under the name as requested until the search lists or the dictionary change. The
// platform subclass (VeFileUtilsLinux) supplies the calls that touch the file system.

#include "engine/core/VeObject.h"
#include "engine/core/VeTypeInfo.h"
#include "platform/files/FileBytes.h"
#include "platform/files/FileSystem.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class VeArray;
class VeDictionary;

class VeFileUtils : public TypeInfo {
public:
    static VeFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    long getClassTypeInfo() override;

    ~VeFileUtils() override;
    VeFileUtils(const VeFileUtils&) = delete;
    VeFileUtils& operator=(const VeFileUtils&) = delete;

    virtual void purgeCachedEntries();

    // The file's bytes in a buffer the caller frees with free(), and their count in *pSize;
    // null with *pSize 0 when the file cannot be read (or is larger than kMaxFileBytes).
    // Only read modes ("r...") are accepted.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode,
                                       unsigned long* pSize);
    // The same with a lower limit: a file larger than maxBytes is refused from its size alone,
    // without reading it, and *pTooLarge (when given) tells that this was the reason.
    unsigned char* getFileDataAtMost(const char* pszFileName, unsigned long maxBytes, unsigned long* pSize,
                                     bool* pTooLarge);
    // The file's bytes read once, into the block that keeps them (null data when the file
    // cannot be read); *pTooLarge and *pStamp as above and as platform::readFile gives them.
    platform::FileBytes getFileBytes(const char* pszFileName, unsigned long maxBytes = kMaxFileBytes,
                                     bool* pTooLarge = nullptr, platform::FileStamp* pStamp = nullptr);
    // One entry of a zip archive, same ownership. Damaged, truncated or oversized entries
    // give null.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    virtual std::string fullPathForFilename(const char* pszFileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(VeDictionary* pFilenameLookupDict);
    virtual std::string fullPathFromRelativeFile(const char* pszFilename,
                                                 const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const char* path);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths();

    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setNotifyMissingFile(bool bNotify);
    virtual bool isNotifyMissingFile();

    virtual bool init();

    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename,
                                           const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // Property lists, read from and written to full paths. The readers return a new object
    // (reference count 1, the caller releases it) or null.
    virtual VeDictionary* createDictionaryWithContentsOfFile(const std::string& filename);
    virtual bool writeDictionaryToFile(VeDictionary* dict, const std::string& fullPath);
    virtual VeArray* createArrayWithContentsOfFile(const std::string& filename);

    static constexpr unsigned long kMaxFileBytes = 256ul * 1024ul * 1024ul;

protected:
    VeFileUtils();

    std::string normaliseSearchPath(const std::string& path) const;

    VeDictionary* m_pFilenameLookupDict = nullptr;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    std::unordered_map<std::string, std::string> m_fullPathCache;
};

} // namespace ve

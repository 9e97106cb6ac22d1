#pragma once
// File utilities on Linux. The "application bundle" is the resource directory (the sample
// assets/ unless the shell sets another); the writable directory is per user.

#include "engine/core/VeFileUtils.h"

namespace ve {

class VeFileUtilsLinux : public VeFileUtils {
public:
    // Both take effect for the instance made next and for the current one. An empty text
    // restores the default.
    static void setResourceDirectory(const std::string& directory);
    static void setWritableDirectory(const std::string& directory);

    // The resource directory, ending in '/'.
    static std::string resourceDirectory();
    // The writable directory as getWritablePath gives it, without creating it.
    static std::string writableDirectory();

    std::string getWritablePath() override;
    bool isFileExist(const std::string& strFilePath) override;
    bool isAbsolutePath(const std::string& strPath) override;
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;

private:
    VeFileUtilsLinux() = default;
    friend class VeFileUtils;
};

} // namespace ve

#include "engine/support/VeFileData.h"

#include "engine/core/VeFileUtils.h"
#include "platform/files/FileSystem.h"

namespace ve {

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    // Read straight into the caller's vector: no block in between to copy from.
    VeFileUtils* files = VeFileUtils::sharedFileUtils();
    std::string error;
    return platform::readFile(files->fullPathForFilename(path.c_str()), out, error, VeFileUtils::kMaxFileBytes);
}

}  // namespace ve

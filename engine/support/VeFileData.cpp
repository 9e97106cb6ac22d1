#include "engine/support/VeFileData.h"

#include "engine/core/VeFileUtils.h"

#include <cstdlib>

namespace ve {

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    unsigned long size = 0;
    unsigned char* data = VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (!data) return false;
    out.assign(data, data + size);
    std::free(data);
    return true;
}

}  // namespace ve

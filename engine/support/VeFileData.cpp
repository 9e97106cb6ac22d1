#include "engine/support/VeFileData.h"

#include <fstream>
#include <iterator>

namespace ve {

bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace ve

// Arbitrary bytes as a path from the resource manifest. A path the check accepts is relative,
// free of NULs and backslashes, and stays below the writable directory however it is joined
// to it.
#include "Classes/core/CurlDownload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    if (!CurlDownload::isSafeRelativePath(path)) return 0;
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        std::abort();

    const std::filesystem::path base("/velm/data");
    const std::string joined = (base / path).lexically_normal().string();
    if (joined.compare(0, base.string().size() + 1, base.string() + "/") != 0 || joined.size() <= base.string().size() + 1)
        std::abort();
    // The directories the download creates one by one are inside as well.
    const std::string concatenated = (std::filesystem::path(base.string() + "/" + path)).lexically_normal().string();
    if (concatenated != joined) std::abort();
    return 0;
}

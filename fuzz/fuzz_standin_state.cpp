// Arbitrary bytes as the stand-in's state file. What reads is written back, and that reads
// again and writes the same bytes: nothing read is lost or changed by a round, and an older
// file's passwords, not hashed yet, are kept as they were read.
#include "tools/standin/StandinState.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    standin::StandinState state;
    std::string error;
    if (!standin::decodeState(std::string(reinterpret_cast<const char*>(data), size), state, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string once = standin::encodeState(state);
    standin::StandinState again;
    if (!standin::decodeState(once, again, error)) std::abort();
    if (standin::encodeState(again) != once) std::abort();
    return 0;
}

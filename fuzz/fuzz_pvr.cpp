// Arbitrary bytes as a PVR file (both header versions): parsing must refuse or cut levels that
// lie wholly inside the data, never more than the level table holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/VeTexturePVR.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 24)) return 0;
    auto* pvr = new ve::VeTexturePVR();
    if (pvr->unpack(data, static_cast<unsigned int>(size))) {
        if (pvr->getNumberOfMipmaps() > ve::VeTexturePVR::kMaxMipmaps) std::abort();
        for (unsigned int i = 0; i < pvr->getNumberOfMipmaps(); ++i) {
            const ve::VePVRMipmap& level = pvr->getMipmap(i);
            if (level.address < data || level.address + level.len > data + size) std::abort();
            volatile std::uint8_t sink = 0;
            for (unsigned int b = 0; b < level.len; ++b) sink ^= level.address[b];
            (void)sink;
        }
    }
    pvr->release();
    return 0;
}

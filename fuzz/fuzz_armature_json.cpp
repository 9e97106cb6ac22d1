// Arbitrary bytes as an armature export: decoding fails cleanly or stores records that can be
// walked and copied the way playback uses them.
#include <cstddef>
#include <cstdint>

#include "engine/armature/VeDataReaderHelper.h"
#include "fuzz/ArmatureFuzz.h"

using namespace ve::extension;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    _DataInfo info;
    info.filename = "effect/fuzz.ExportJson";
    info.baseFilePath = "effect/";
    VeDataReaderHelper::instance()->addDataFromJson(reinterpret_cast<const char*>(data), size, &info);
    ve::fuzz::walkAndPurgeArmatureRecords(info.filename);
    return 0;
}

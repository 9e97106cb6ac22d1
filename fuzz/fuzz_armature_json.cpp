// Arbitrary bytes as an armature export: decoding fails cleanly or stores records that can be
// walked and copied the way playback uses them (every track's key frames copied in order).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDataReaderHelper.h"
#include "engine/armature/VeDatas.h"
#include "engine/core/VeAutoreleasePool.h"

using namespace ve::extension;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    _DataInfo info;
    info.filename = "effect/fuzz.ExportJson";
    info.baseFilePath = "effect/";
    VeDataReaderHelper::instance()->addDataFromJson(reinterpret_cast<const char*>(data), size, &info);

    VeArmatureDataManager* manager = VeArmatureDataManager::instance();
    for (const std::string& name : manager->getRelativeData(info.filename.c_str())->animations) {
        VeAnimationData* animation = manager->getAnimationData(name.c_str());
        if (!animation) continue;
        for (const std::string& movementName : animation->movementNames) {
            VeMovementData* movement = animation->getMovement(movementName.c_str());
            if (!movement) std::abort();
            VEDICT_FOREACH(&movement->movBoneDataDic, el) {
                auto* track = static_cast<VeMovementBoneData*>(el->getObject());
                VeFrameData working;
                for (unsigned int i = 0; i < track->frameList.count(); ++i)
                    working.copy(track->getFrameData(static_cast<int>(i)));
                if (working.easingParamCount > 0 && !working.easingParams) std::abort();
            }
        }
    }
    VeArmatureDataManager::purge();
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}

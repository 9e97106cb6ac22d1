#pragma once
// What the armature export fuzz targets do after decoding: walk every record the file stored the
// way playback uses them (each track's key frames copied in order), then forget everything.
// Movements are found by their whole stored name: a name with a NUL in it is stored as it is,
// and playback by a C string then reports it missing, which is fine.

#include <cstdlib>
#include <string>

#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDatas.h"
#include "engine/core/VeAutoreleasePool.h"

namespace ve::fuzz {

inline void walkAndPurgeArmatureRecords(const std::string& filename) {
    using namespace ve::extension;
    VeArmatureDataManager* manager = VeArmatureDataManager::instance();
    for (const std::string& name : manager->getRelativeData(filename.c_str())->animations) {
        VeAnimationData* animation = manager->getAnimationData(name.c_str());
        if (!animation) continue;
        for (const std::string& movementName : animation->movementNames) {
            auto* movement = static_cast<VeMovementData*>(animation->movementDataDic.objectForKey(movementName));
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
}

}  // namespace ve::fuzz

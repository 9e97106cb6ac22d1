#include "Classes/modules/BattleModule.h"

#include <cstdlib>
#include <string>

#include "Classes/core/SaveData.h"
#include "cscommon/battle/SkillEffect.h"

namespace {
BattleModule g_module;
} // namespace

BattleModule& BattleModule::instance() { return g_module; }

ErrorCode BattleModule::initialize()
{
    // Read on every use: the battle display counts the setting down while a battle runs.
    setGuideCountReader([] {
        const std::string value = SaveData::instance().getValue("fuwenshu");
        return value.empty() ? 3 : std::atoi(value.c_str());
    });
    return EC_SUCCESS;
}

void BattleModule::shutdown() { setGuideCountReader({}); }

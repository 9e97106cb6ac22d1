#pragma once
// Battles: holds the battle engine the battle screens drive.
#include "Classes/core/IModule.h"

class BattleModule : public ModuleShell {
public:
    static BattleModule& instance();
    BattleModule() : ModuleShell(MODULE_BATTLE) {}
};

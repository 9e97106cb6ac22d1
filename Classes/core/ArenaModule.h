#pragma once
// The arena: challenges and battle reports.
#include "Classes/core/IModule.h"

class ArenaModule : public ModuleShell {
public:
    static ArenaModule& instance();
    ArenaModule() : ModuleShell(MODULE_ARENA) {}
};

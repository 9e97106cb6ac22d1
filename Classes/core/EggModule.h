#pragma once
// Summons (eggs): draws of new heroes.
#include "Classes/core/IModule.h"

class EggModule : public ModuleShell {
public:
    static EggModule& instance();
    EggModule() : ModuleShell(MODULE_EGG) {}
};

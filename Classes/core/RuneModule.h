#pragma once
// Runes: compounding and promotion.
#include "Classes/core/IModule.h"

class RuneModule : public ModuleShell {
public:
    static RuneModule& instance();
    RuneModule() : ModuleShell(MODULE_RUNE) {}
};

#pragma once
// The trial tower: floors, resets and prizes.
#include "Classes/core/IModule.h"

class TrialTowerModule : public ModuleShell {
public:
    static TrialTowerModule& instance();
    TrialTowerModule() : ModuleShell(MODULE_TRIAL_TOWER) {}
};

#pragma once
// Hero training: skills learnt, forgotten and finished early.
#include "Classes/core/IModule.h"

class TrainModule : public ModuleShell {
public:
    static TrainModule& instance();
    TrainModule() : ModuleShell(MODULE_TRAIN) {}
};

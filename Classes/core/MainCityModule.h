#pragma once
// The main city: the challenge ladder (dan).
#include "Classes/core/IModule.h"

class MainCityModule : public ModuleShell {
public:
    static MainCityModule& instance();
    MainCityModule() : ModuleShell(MODULE_MAIN_CITY) {}
};

#pragma once
// Guilds (corps): lists, membership, shop and science.
#include "Classes/core/IModule.h"

class CorpsModule : public ModuleShell {
public:
    static CorpsModule& instance();
    CorpsModule() : ModuleShell(MODULE_CORPS) {}
};

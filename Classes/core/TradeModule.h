#pragma once
// Shops: buying items for coins, diamonds and points.
#include "Classes/core/IModule.h"

class TradeModule : public ModuleShell {
public:
    static TradeModule& instance();
    TradeModule() : ModuleShell(MODULE_TRADE) {}
};

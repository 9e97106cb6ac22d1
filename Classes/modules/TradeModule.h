#pragma once
// Purchases confirmed in the buy dialogs; they take effect through the sync stream.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

class TradeModule : public ModuleShell {
public:
    static TradeModule& instance();

    // Item types 2, 3, 4, 5 and 8 send the type alone; 1, 9 and 10 also para1.
    SendResult buyItem(short itemType, int para1);

    TradeModule() : ModuleShell(MODULE_TRADE) {}
};

#pragma once
// Friends: the list, requests and gifts.
#include "Classes/core/IModule.h"

class FriendModule : public ModuleShell {
public:
    static FriendModule& instance();
    FriendModule() : ModuleShell(MODULE_FRIEND) {}
};

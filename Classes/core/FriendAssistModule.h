#pragma once
// Friend assistance for campaign battles.
#include "Classes/core/IModule.h"

class FriendAssistModule : public ModuleShell {
public:
    static FriendAssistModule& instance();
    FriendAssistModule() : ModuleShell(MODULE_FRIEND_ASSIST) {}
};

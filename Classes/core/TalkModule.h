/*
 * Declares TalkModule, a ModuleShell built with MODULE_TALK and reached through instance().
 */
#pragma once
// Chat messages.
#include "Classes/core/IModule.h"

class TalkModule : public ModuleShell {
public:
    static TalkModule& instance();
    TalkModule() : ModuleShell(MODULE_TALK) {}
};

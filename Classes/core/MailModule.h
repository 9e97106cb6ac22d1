#pragma once
// Mail: the inbox, contents and attachments.
#include "Classes/core/IModule.h"

class MailModule : public ModuleShell {
public:
    static MailModule& instance();
    MailModule() : ModuleShell(MODULE_MAIL) {}
};

#pragma once
// Tasks: the running list and their prizes.
#include "Classes/core/IModule.h"

class TaskModule : public ModuleShell {
public:
    static TaskModule& instance();
    TaskModule() : ModuleShell(MODULE_TASK) {}
};

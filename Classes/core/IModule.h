#pragma once
// Base of the feature modules: a start-up pass, a message-registration pass and a shutdown.
// Each module is one global object that registers itself on construction; the logic frame
// finds them through the registry and visits them in the fixed order below.
#include "cscommon/NonCopyable.h"
#include "Classes/core/SingleInstance.h"
#include "Classes/net/ErrorCode.h"

// The start order of the modules (both start-up passes and shutdown follow it).
enum ModuleOrder {
    MODULE_EGG = 1,
    MODULE_LOGIN,
    MODULE_CORPS,
    MODULE_RUNE,
    MODULE_TRADE,
    MODULE_TASK,
    MODULE_TRAIN,
    MODULE_FRIEND,
    MODULE_TALK,
    MODULE_TRIAL_TOWER,
    MODULE_BATTLE,
    MODULE_MAIL,
    MODULE_FRIEND_ASSIST,
    MODULE_PLAYER,
    MODULE_ARENA,
    MODULE_MAIN_CITY,
};

class IModule : public SingleInstance, public qx::NonCopyable {
public:
    explicit IModule(ModuleOrder order) : SingleInstance(order) {}

    virtual ErrorCode initialize() = 0;
    virtual ErrorCode registerMsg() = 0;
    virtual void shutdown() = 0;
};

// A module with nothing to start or stop: the feature modules override only registerMsg.
class ModuleShell : public IModule {
public:
    using IModule::IModule;
    ErrorCode initialize() override { return EC_SUCCESS; }
    ErrorCode registerMsg() override { return EC_SUCCESS; }
    void shutdown() override {}
};

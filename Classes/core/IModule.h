#pragma once
// Base of the feature modules: a start-up pass, a message-registration pass and a shutdown,
// each visited by the logic frame in the fixed module order.
#include "Classes/net/ErrorCode.h"

class IModule {
public:
    IModule() = default;
    virtual ~IModule() = default;
    IModule(const IModule&) = delete;
    IModule& operator=(const IModule&) = delete;

    virtual ErrorCode initialize() = 0;
    virtual ErrorCode registerMsg() = 0;
    virtual void shutdown() = 0;
};

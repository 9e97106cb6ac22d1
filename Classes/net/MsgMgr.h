#pragma once
// The dispatcher: per 16-bit message id, a list of handlers called in registration order.
// Handlers are registered once at start-up and live as long as the dispatcher.
#include "Classes/net/ErrorCode.h"
#include "Classes/net/NetLog.h"
#include "cscommon/msg/MsgCatalogue.h"

#include <memory>
#include <vector>

class MsgFunc {
public:
    virtual ~MsgFunc() = default;
    // `connection` names where the body came from, for the log.
    virtual ErrorCode triggerMsg(const char* data, unsigned short len, const char* connection) = 0;
};

// Parses the body into the response wrapper and hands it to a module member.
template <class Module, class Wraper>
class _MsgFunc : public MsgFunc {
public:
    using Fn = ErrorCode (Module::*)(const Wraper&);
    _MsgFunc(Module& module, Fn fn) : m_module(&module), m_fn(fn) {}

    ErrorCode triggerMsg(const char* data, unsigned short len, const char* connection) override
    {
        if (!m_module || !m_fn)
            return EC_FAILURE;
        Wraper wraper;
        if (!wraper.fromArray(data, len)) {
            net::log("%s: message %u: body does not parse, dropped", connection, ResponseMsg<Wraper>::id);
            return EC_FAILURE;
        }
        return (m_module->*m_fn)(wraper);
    }

private:
    Module* m_module;
    Fn m_fn;
};

// Hands the body unparsed to a module member (the sync stream is no protobuf message).
template <class Module>
class _MsgFuncRaw : public MsgFunc {
public:
    using Fn = ErrorCode (Module::*)(const char*, unsigned short);
    _MsgFuncRaw(Module& module, Fn fn) : m_module(&module), m_fn(fn) {}

    ErrorCode triggerMsg(const char* data, unsigned short len, const char*) override
    {
        if (!m_module || !m_fn)
            return EC_FAILURE;
        return (m_module->*m_fn)(data, len);
    }

private:
    Module* m_module;
    Fn m_fn;
};

class MsgMgr {
public:
    using FuncList = std::vector<std::unique_ptr<MsgFunc>>;

    MsgMgr() = default;
    MsgMgr(const MsgMgr&) = delete;
    MsgMgr& operator=(const MsgMgr&) = delete;

    template <class Module, class Wraper>
    ErrorCode msgConnect(Module& module, ErrorCode (Module::*fn)(const Wraper&))
    {
        getMsgFuncs(ResponseMsg<Wraper>::id).push_back(std::make_unique<_MsgFunc<Module, Wraper>>(module, fn));
        return EC_SUCCESS;
    }

    template <class Module>
    ErrorCode msgConnect(unsigned short id, Module& module,
                         ErrorCode (Module::*fn)(const char*, unsigned short))
    {
        getMsgFuncs(id).push_back(std::make_unique<_MsgFuncRaw<Module>>(module, fn));
        return EC_SUCCESS;
    }

    FuncList& getMsgFuncs(unsigned short id);
    // EC_FAILURE when no handler is registered for the id; otherwise every handler runs and
    // the result is EC_SUCCESS whatever they answered. Never grows the table. `connection`
    // names the body's source in log lines.
    ErrorCode triggerMsg(unsigned short id, const char* data, unsigned short len,
                         const char* connection = "dispatch");
    size_t tableSize() const { return m_table.size(); }

private:
    std::vector<FuncList> m_table;
};

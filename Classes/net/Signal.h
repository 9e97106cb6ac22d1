#pragma once
// Small notifications (a 16-bit id and one int) from modules to screens. Subscribers are
// called at once, on the main thread, inside whatever raised the signal.
#include "platform/base/VeAssert.h"

#include <memory>
#include <vector>

class SignalFunc {
public:
    virtual ~SignalFunc() = default;
    virtual int trigger(unsigned short id, int value) = 0;
};

template <class T>
class _SignalFunc : public SignalFunc {
public:
    using Fn = int (T::*)(unsigned short, int);
    _SignalFunc(T& object, Fn fn) : m_object(&object), m_fn(fn) {}

    int trigger(unsigned short id, int value) override
    {
        if (!m_object || !m_fn)
            return -1;
        return (m_object->*m_fn)(id, value);
    }
    bool isEqual(T& object, Fn fn) const { return m_object == &object && m_fn == fn; }

private:
    T* m_object;
    Fn m_fn;
};

class Signal {
public:
    using FuncList = std::vector<std::shared_ptr<SignalFunc>>;

    static Signal& instance();

    template <class T>
    int sigConnect(unsigned short id, T& object, int (T::*fn)(unsigned short, int))
    {
        getSigFuncs(id).push_back(std::make_shared<_SignalFunc<T>>(object, fn));
        return 0;
    }

    template <class T>
    void sigDisconnect(unsigned short id, T& object, int (T::*fn)(unsigned short, int))
    {
        VE_ASSERT(id < m_table.size(), "index out of range.");
        FuncList& list = m_table[id];
        for (auto it = list.begin(); it != list.end();) {
            auto* func = dynamic_cast<_SignalFunc<T>*>(it->get());
            if (func && func->isEqual(object, fn))
                it = list.erase(it);
            else
                ++it;
        }
    }

    // 0 when the id had subscribers and they were called, -1 otherwise.
    int triggerSignal(unsigned short id, int value);
    FuncList& getSigFuncs(unsigned short id);

    Signal() = default;
    virtual ~Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

private:
    std::vector<FuncList> m_table;
};

#pragma once
// The way back from a dialog to the screen that opened it: an object and one of its members
// taking the dialog as sender. A cheap value; it never owns or retains its target.
#include "platform/base/VeAssert.h"

namespace ve {
class VeObject;
}

class CallbackListener {
public:
    CallbackListener() = default;

    template <class T>
    CallbackListener(T* target, void (T::*fn)(ve::VeObject*))
        : m_target(target),
          m_fn(reinterpret_cast<ErasedFn>(fn)),
          m_invoke(fn ? &invoke<T> : nullptr)
    {
    }

    bool isEmpty() const { return m_target == nullptr || m_invoke == nullptr; }

    void doNotify(ve::VeObject* sender) const
    {
        VE_ASSERT(!isEmpty(), "doNotify on an empty listener");
        m_invoke(*this, sender);
    }

private:
    class Erased;
    using ErasedFn = void (Erased::*)(ve::VeObject*);

    template <class T>
    static void invoke(const CallbackListener& self, ve::VeObject* sender)
    {
        // Converting back to the original member-pointer type restores the original value.
        auto fn = reinterpret_cast<void (T::*)(ve::VeObject*)>(self.m_fn);
        (static_cast<T*>(self.m_target)->*fn)(sender);
    }

    void* m_target = nullptr;
    ErasedFn m_fn = nullptr;
    void (*m_invoke)(const CallbackListener&, ve::VeObject*) = nullptr;
};

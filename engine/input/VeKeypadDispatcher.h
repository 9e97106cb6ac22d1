#pragma once
// Keeps the registrations of objects that want the back and menu keys and delivers those keys
// to every registered object. On the desktop the Escape key is the back key; there is no menu key.

#include "engine/core/VeArray.h"
#include "engine/core/VeDataArray.h"

namespace ve {

enum VeKeypadKey { kVeKeypadBack = 1, kVeKeypadMenu = 2 };

class VeKeypadDelegate {
public:
    virtual ~VeKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class VeKeypadHandler : public VeObject {
public:
    ~VeKeypadHandler() override;
    static VeKeypadHandler* create(VeKeypadDelegate* pDelegate);
    virtual bool initWithDelegate(VeKeypadDelegate* pDelegate);
    VeKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    VeKeypadDelegate* m_pDelegate = nullptr;
};

class VeKeypadDispatcher : public VeObject {
public:
    VeKeypadDispatcher();
    ~VeKeypadDispatcher() override;

    void addDelegate(VeKeypadDelegate* pDelegate);
    void removeDelegate(VeKeypadDelegate* pDelegate);
    void forceAddDelegate(VeKeypadDelegate* pDelegate);
    void forceRemoveDelegate(VeKeypadDelegate* pDelegate);

    unsigned int handlerCount() const { return m_pDelegates->count(); }

    // Every registered object gets the key, in order of registration. Objects registered or
    // removed meanwhile take part from the next key on. False when nobody is registered.
    bool dispatchKeypadEvent(VeKeypadKey key);

private:
    VeArray* m_pDelegates;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    ValueArray* m_pHandlersToAdd;
    ValueArray* m_pHandlersToRemove;
};

} // namespace ve

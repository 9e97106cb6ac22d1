#pragma once
// Keeps the registrations of objects that want the back and menu keys. This platform has no such
// keys, so no key event is ever delivered; the registrations are kept all the same.

#include "engine/core/VeArray.h"
#include "engine/core/VeDataArray.h"

namespace ve {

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

private:
    VeArray* m_pDelegates;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    ValueArray* m_pHandlersToAdd;
    ValueArray* m_pHandlersToRemove;
};

} // namespace ve

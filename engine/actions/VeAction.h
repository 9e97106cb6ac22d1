#pragma once
// Base of timed node actions. The action manager steps every running action once per frame until
// it reports that it is done. Copies are deep and start in the not-started state.

#include "engine/core/VeObject.h"

namespace ve {

class VeNode;

enum { kVeActionTagInvalid = -1 };

class VeAction : public VeObject {
public:
    VeAction() = default;

    static VeAction* create();

    VeObject* copyWithZone(VeZone* pZone) override;

    // Progress t from 0 to 1.
    void update(float t) override {}
    virtual bool isDone();
    virtual void startWithTarget(VeNode* pTarget);
    virtual void stop();
    virtual void step(float dt) {}

    VeNode* getTarget() const { return m_pTarget; }
    void setTarget(VeNode* pTarget) { m_pTarget = pTarget; }
    VeNode* getOriginalTarget() const { return m_pOriginalTarget; }
    void setOriginalTarget(VeNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }
    int getTag() const { return m_nTag; }
    void setTag(int nTag) { m_nTag = nTag; }

protected:
    VeNode* m_pOriginalTarget = nullptr;
    VeNode* m_pTarget = nullptr;
    int m_nTag = kVeActionTagInvalid;
};

class VeFiniteTimeAction : public VeAction {
public:
    VeObject* copyWithZone(VeZone* pZone) override;

    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }

    // A new autoreleased action playing this one backwards, or null when there is none.
    virtual VeFiniteTimeAction* reverse();

protected:
    float m_fDuration = 0.0f;
};

// The object a copyWithZone fills: the zone's object when a subclass passed one down, otherwise
// a new T, which then travels up through `local` so every parent level fills its own fields.
template <class T>
T* veCopyTarget(VeZone*& pZone, VeZone& local)
{
    if (pZone && pZone->m_pCopyObject) return static_cast<T*>(pZone->m_pCopyObject);
    T* pCopy = new T();
    local.m_pCopyObject = pCopy;
    pZone = &local;
    return pCopy;
}

template <class T>
T* veAutoreleased(T* pObject)
{
    pObject->autorelease();
    return pObject;
}

// The factory of every timed action: a new T initialised with the arguments, autoreleased.
template <class T, class... Args>
T* veCreateAction(Args... args)
{
    auto* pRet = new T();
    pRet->initWithDuration(args...);
    return veAutoreleased(pRet);
}

} // namespace ve

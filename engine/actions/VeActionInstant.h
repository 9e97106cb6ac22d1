#pragma once
// Actions that do their work in one update: callbacks into the game and taking a finished node
// out of the scene. Inside a sequence they run when the sequence reaches them.

#include "engine/actions/VeAction.h"
#include "engine/core/VeDirector.h"

namespace ve {

class VeActionInstant : public VeFiniteTimeAction {
public:
    VeObject* copyWithZone(VeZone* pZone) override;
    bool isDone() override { return true; }
    void step(float dt) override { update(1.0f); }
    void update(float t) override {}
    // An autoreleased copy: an instant has no direction.
    VeFiniteTimeAction* reverse() override;
};

class VeRemoveSelf : public VeActionInstant {
public:
    static VeRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

protected:
    bool m_bIsNeedCleanUp = true;
};

// Calls a member function of a retained target (kept alive as long as the action exists).
class VeCallFunc : public VeActionInstant {
public:
    ~VeCallFunc() override;

    static VeCallFunc* create(VeObject* pSelectorTarget, SEL_CallFunc selector);

    virtual bool initWithTarget(VeObject* pSelectorTarget);
    virtual void execute();

    VeObject* getTargetCallback() const { return m_pSelectorTarget; }
    int getScriptHandler() const { return m_nScriptHandler; }

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override { execute(); }

protected:
    VeObject* m_pSelectorTarget = nullptr;
    int m_nScriptHandler = 0;
    // One of these is set, by the class's own factory.
    SEL_CallFunc m_pCallFunc = nullptr;
    SEL_CallFuncN m_pCallFuncN = nullptr;
    SEL_CallFuncND m_pCallFuncND = nullptr;
};

// Calls back with the node the action runs on.
class VeCallFuncN : public VeCallFunc, public TypeInfo {
public:
    static VeCallFuncN* create(VeObject* pSelectorTarget, SEL_CallFuncN selector);

    long getClassTypeInfo() override;
    virtual bool initWithTarget(VeObject* pSelectorTarget, SEL_CallFuncN selector);
    using VeCallFunc::initWithTarget;

    VeObject* copyWithZone(VeZone* pZone) override;
    void execute() override;
};

// Calls back with the node and an unowned data pointer.
class VeCallFuncND : public VeCallFuncN {
public:
    static VeCallFuncND* create(VeObject* pSelectorTarget, SEL_CallFuncND selector, void* d);

    virtual bool initWithTarget(VeObject* pSelectorTarget, SEL_CallFuncND selector, void* d);
    using VeCallFuncN::initWithTarget;

    VeObject* copyWithZone(VeZone* pZone) override;
    void execute() override;

protected:
    void* m_pData = nullptr;
};

} // namespace ve

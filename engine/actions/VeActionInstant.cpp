/*
 * Implements actions that act in a single step. One removes the running node from its parent. The
 * others call back into game code through a member selector on a retained object, optionally
 * passing the running node and a data pointer, and through a script handler. Copies share the
 * callback object but get their own script handler. The callback classes form a chain in which
 * each copy level fills only its own fields.
 */
#include "engine/actions/VeActionInstant.h"

#include "engine/core/VeNode.h"
#include "engine/core/VeScriptSupport.h"

namespace ve {

namespace {

VeScriptEngine* scriptEngine()
{
    // Looked up on every use; callers skip their script step when this returns null.
    return VeScriptEngineManager::sharedManager()->getScriptEngine();
}

// The one place selectors are called. Written inside the node variants (which have a second
// base), the call tripped a false vptr report under GCC's sanitizer; kept here, it cannot.
template <class Sel, class... Args>
void callSelector(VeObject* pTarget, Sel selector, Args... args)
{
    // Does nothing when either the object or the selector is null.
    if (pTarget && selector) (pTarget->*selector)(args...);
}

} // namespace

VeObject* VeActionInstant::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeActionInstant* pCopy = veCopyTarget<VeActionInstant>(pZone, local);
    VeFiniteTimeAction::copyWithZone(pZone);
    return pCopy;
}

VeFiniteTimeAction* VeActionInstant::reverse()
{
    // The copy is autoreleased here so reverse() hands back an action on the same terms as the
    // create factories.
    return veAutoreleased(static_cast<VeFiniteTimeAction*>(copy()));
}

// --- remove self

VeRemoveSelf* VeRemoveSelf::create(bool isNeedCleanUp)
{
    auto* pRet = new VeRemoveSelf();
    pRet->init(isNeedCleanUp);
    return veAutoreleased(pRet);
}

bool VeRemoveSelf::init(bool isNeedCleanUp)
{
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

VeObject* VeRemoveSelf::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeRemoveSelf* pCopy = veCopyTarget<VeRemoveSelf>(pZone, local);
    VeActionInstant::copyWithZone(pZone);
    pCopy->init(m_bIsNeedCleanUp);
    return pCopy;
}

void VeRemoveSelf::update(float t)
{
    // Removes the node the action runs on, not any callback object, and passes the flag through to
    // removeFromParentAndCleanup.
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

VeFiniteTimeAction* VeRemoveSelf::reverse()
{
    // A fresh remove with the same flag, since removing runs the same in either direction.
    return VeRemoveSelf::create(m_bIsNeedCleanUp);
}

// --- call func

VeCallFunc::~VeCallFunc()
{
    // The handler goes back to the script engine only when one was set and an engine exists.
    if (m_nScriptHandler)
        if (VeScriptEngine* engine = scriptEngine()) engine->dropHandler(m_nScriptHandler);
    // Balances the retain taken in initWithTarget.
    VE_SAFE_RELEASE(m_pSelectorTarget);
}

VeCallFunc* VeCallFunc::create(VeObject* pSelectorTarget, SEL_CallFunc selector)
{
    auto* pRet = new VeCallFunc();
    pRet->initWithTarget(pSelectorTarget);
    // Set after initWithTarget, which stores only the callback object.
    pRet->m_pCallFunc = selector;
    return veAutoreleased(pRet);
}

bool VeCallFunc::initWithTarget(VeObject* pSelectorTarget)
{
    veAssignRetained(m_pSelectorTarget, pSelectorTarget);
    return true;
}

VeObject* VeCallFunc::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeCallFunc* pCopy = veCopyTarget<VeCallFunc>(pZone, local);
    VeActionInstant::copyWithZone(pZone);
    // The copy shares the same callback object and takes its own reference to it.
    pCopy->initWithTarget(m_pSelectorTarget);
    pCopy->m_pCallFunc = m_pCallFunc;
    // All three selector slots are copied here, so the N and ND copies do not need to copy them
    // again.
    pCopy->m_pCallFuncN = m_pCallFuncN;
    pCopy->m_pCallFuncND = m_pCallFuncND;
    // A positive handler is duplicated through the engine rather than shared, so each action drops
    // only its own handler in its destructor.
    if (m_nScriptHandler > 0)
        if (VeScriptEngine* engine = scriptEngine()) pCopy->m_nScriptHandler = engine->copyHandler(m_nScriptHandler);
    return pCopy;
}

void VeCallFunc::execute()
{
    // The member callback runs first, then the script event, which gets no node.
    callSelector(m_pSelectorTarget, m_pCallFunc);
    if (m_nScriptHandler)
        if (VeScriptEngine* engine = scriptEngine()) engine->callFuncEvent(this, nullptr);
}

// --- call func with node

VeCallFuncN* VeCallFuncN::create(VeObject* pSelectorTarget, SEL_CallFuncN selector)
{
    auto* pRet = new VeCallFuncN();
    pRet->initWithTarget(pSelectorTarget, selector);
    return veAutoreleased(pRet);
}

long VeCallFuncN::getClassTypeInfo()
{
    // Computed on the first call and kept in a function-local static.
    static const long id = veTypeNameHash("N2ve10VeCallFuncE");
    return id;
}

bool VeCallFuncN::initWithTarget(VeObject* pSelectorTarget, SEL_CallFuncN selector)
{
    // Stores the retained callback object through the base, then the node selector.
    VeCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncN = selector;
    return true;
}

VeObject* VeCallFuncN::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeCallFuncN* pCopy = veCopyTarget<VeCallFuncN>(pZone, local);
    // Has nothing of its own to copy.
    VeCallFunc::copyWithZone(pZone);
    return pCopy;
}

void VeCallFuncN::execute()
{
    // m_pTarget is the node running the action, set by startWithTarget; it is distinct from the
    // retained m_pSelectorTarget.
    callSelector(m_pSelectorTarget, m_pCallFuncN, m_pTarget);
    if (m_nScriptHandler)
        if (VeScriptEngine* engine = scriptEngine()) engine->callFuncEvent(this, m_pTarget);
}

// --- call func with node and data

VeCallFuncND* VeCallFuncND::create(VeObject* pSelectorTarget, SEL_CallFuncND selector, void* d)
{
    auto* pRet = new VeCallFuncND();
    pRet->initWithTarget(pSelectorTarget, selector, d);
    return veAutoreleased(pRet);
}

bool VeCallFuncND::initWithTarget(VeObject* pSelectorTarget, SEL_CallFuncND selector, void* d)
{
    VeCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncND = selector;
    // The data pointer is stored as given; the action neither retains nor frees it.
    m_pData = d;
    return true;
}

VeObject* VeCallFuncND::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeCallFuncND* pCopy = veCopyTarget<VeCallFuncND>(pZone, local);
    // Goes through VeCallFuncN's copy, so the callback object and the selectors are filled. The
    // raw data pointer is then shared by both copies.
    VeCallFuncN::copyWithZone(pZone);
    pCopy->m_pData = m_pData;
    return pCopy;
}

void VeCallFuncND::execute()
{
    callSelector(m_pSelectorTarget, m_pCallFuncND, m_pTarget, m_pData);
}

} // namespace ve

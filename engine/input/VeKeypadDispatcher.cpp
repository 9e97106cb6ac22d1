/*
 * Keeps keypad delegates, each wrapped in a handler object held in m_pDelegates, and delivers the
 * back and menu keys to them in registration order. A handler retains its delegate only when the
 * delegate is also a VeObject, and releases it on destruction. While dispatchKeypadEvent walks the
 * list, m_bLocked makes addDelegate and removeDelegate queue their delegates in the two value
 * arrays. Those queues are applied once the pass ends.
 */
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/core/VeSceneRevision.h"

#include <vector>

namespace ve {

VeKeypadHandler::~VeKeypadHandler()
{
    // The same cast as in initWithDelegate, so only a delegate that was retained there is released
    // here.
    if (auto* o = dynamic_cast<VeObject*>(m_pDelegate)) o->release();
}

VeKeypadHandler* VeKeypadHandler::create(VeKeypadDelegate* pDelegate)
{
    auto* pHandler = new VeKeypadHandler();
    // initWithDelegate as shown always returns true, so create returns an autoreleased handler
    // rather than null.
    if (pHandler->initWithDelegate(pDelegate)) {
        pHandler->autorelease();
        return pHandler;
    }
    pHandler->release();
    return nullptr;
}

bool VeKeypadHandler::initWithDelegate(VeKeypadDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
    if (auto* o = dynamic_cast<VeObject*>(pDelegate)) o->retain();
    return true;
}

VeKeypadDispatcher::VeKeypadDispatcher()
    : m_pDelegates(new VeArray()), m_pHandlersToAdd(valueArrayNew(8)), m_pHandlersToRemove(valueArrayNew(8))
{
}

VeKeypadDispatcher::~VeKeypadDispatcher()
{
    m_pDelegates->release();
    valueArrayFree(m_pHandlersToAdd);
    valueArrayFree(m_pHandlersToRemove);
}

void VeKeypadDispatcher::addDelegate(VeKeypadDelegate* pDelegate)
{
    if (!pDelegate) return;
    // A null delegate is ignored; during a dispatch the delegate is queued and joins after the
    // pass.
    if (!m_bLocked) {
        forceAddDelegate(pDelegate);
    } else {
        valueArrayAppendValueWithResize(m_pHandlersToAdd, pDelegate);
        m_bToAdd = true;
    }
}

void VeKeypadDispatcher::removeDelegate(VeKeypadDelegate* pDelegate)
{
    if (!pDelegate) return;
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
    } else {
        valueArrayAppendValueWithResize(m_pHandlersToRemove, pDelegate);
        m_bToRemove = true;
    }
}

void VeKeypadDispatcher::forceAddDelegate(VeKeypadDelegate* pDelegate)
{
    // No duplicate check: a delegate added twice gets two handlers and receives each key twice.
    if (VeKeypadHandler* pHandler = VeKeypadHandler::create(pDelegate)) m_pDelegates->addObject(pHandler);
}

void VeKeypadDispatcher::forceRemoveDelegate(VeKeypadDelegate* pDelegate)
{
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pDelegates, pObj)
    {
        auto* pHandler = static_cast<VeKeypadHandler*>(pObj);
        // Only the first handler for the delegate goes; an unregistered delegate leaves the list
        // as it was.
        if (pHandler->getDelegate() == pDelegate) {
            m_pDelegates->removeObject(pHandler);
            break;
        }
    }
}

bool VeKeypadDispatcher::dispatchKeypadEvent(VeKeypadKey key)
{
    // The scene is marked changed even when nobody is registered.
    veSceneChanged();
    if (m_pDelegates->count() == 0) return false;
    m_bLocked = true;
    // A copy: a delegate may register or remove others (or itself) while handling the key.
    std::vector<VeKeypadHandler*> handlers;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pDelegates, pObj)
    {
        // Retained for the pass so a handler dropped from m_pDelegates by a direct
        // forceRemoveDelegate stays alive until the loop ends.
        pObj->retain();
        handlers.push_back(static_cast<VeKeypadHandler*>(pObj));
    }
    for (VeKeypadHandler* handler : handlers) {
        // Any other key value reaches no delegate, yet the dispatch still returns true.
        if (key == kVeKeypadBack)
            handler->getDelegate()->keyBackClicked();
        else if (key == kVeKeypadMenu)
            handler->getDelegate()->keyMenuClicked();
    }
    for (VeKeypadHandler* handler : handlers)
        handler->release();
    m_bLocked = false;

    // Removals run before additions, so a delegate that adds and then removes itself during one
    // key ends up registered.
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
            forceRemoveDelegate(static_cast<VeKeypadDelegate*>(m_pHandlersToRemove->arr[i]));
        valueArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        for (unsigned int i = 0; i < m_pHandlersToAdd->num; ++i)
            forceAddDelegate(static_cast<VeKeypadDelegate*>(m_pHandlersToAdd->arr[i]));
        valueArrayRemoveAllValues(m_pHandlersToAdd);
    }
    return true;
}

} // namespace ve

/*
 * Each pool keeps its objects in a VeArray, and the manager keeps the pools as a stack in another
 * VeArray. m_pCurReleasePool points at the top pool without owning it. m_uAutoReleaseCount on each
 * object records how many entries it has across pools, and clear and removeObject use that count.
 */
#include "engine/core/VeAutoreleasePool.h"

#include "engine/core/VeArray.h"

namespace ve {

namespace {
VePoolManager* s_pPoolManager = nullptr;
}

VeAutoreleasePool::VeAutoreleasePool() : m_pManagedObjectArray(new VeArray(1)) {}

VeAutoreleasePool::~VeAutoreleasePool()
{
    m_pManagedObjectArray->release();
}

void VeAutoreleasePool::addObject(VeObject* pObject)
{
    m_pManagedObjectArray->addObject(pObject);
    // The count records one more pending entry, so removeObject knows how many to drop.
    ++pObject->m_uAutoReleaseCount;
    // The pool took its own reference above; giving one back leaves the count where it was.
    pObject->release();
}

void VeAutoreleasePool::removeObject(VeObject* pObject)
{
    // The loop runs once per recorded autorelease, each pass asking the array to drop the object
    // without releasing it.
    for (unsigned int i = 0; i < pObject->m_uAutoReleaseCount; ++i) m_pManagedObjectArray->removeObject(pObject, false);
}

void VeAutoreleasePool::clear()
{
    if (m_pManagedObjectArray->count() == 0) return;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH_REVERSE(m_pManagedObjectArray, pObj)
    {
        // Counts are lowered before the entries go, so each object's count matches the entries
        // that remain.
        --pObj->m_uAutoReleaseCount;
    }
    m_pManagedObjectArray->removeAllObjects();
}

unsigned int VeAutoreleasePool::count() const
{
    return m_pManagedObjectArray->count();
}

VePoolManager* VePoolManager::sharedPoolManager()
{
    // Created on first use; purgePoolManager deletes it and resets the pointer so the next call
    // builds a new manager.
    if (!s_pPoolManager) s_pPoolManager = new VePoolManager();
    return s_pPoolManager;
}

void VePoolManager::purgePoolManager()
{
    delete s_pPoolManager;
    s_pPoolManager = nullptr;
}

VePoolManager::VePoolManager() : m_pReleasePoolStack(new VeArray(1)) {}

VePoolManager::~VePoolManager()
{
    // All pools are drained before the stack itself is released.
    finalize();
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) m_pReleasePoolStack->removeObjectAtIndex(0);
    m_pReleasePoolStack->release();
}

void VePoolManager::finalize()
{
    for (unsigned int i = 0; i < m_pReleasePoolStack->count(); ++i)
        static_cast<VeAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i))->clear();
}

void VePoolManager::push()
{
    auto* pPool = new VeAutoreleasePool();
    m_pCurReleasePool = pPool;
    m_pReleasePoolStack->addObject(pPool);
    // The stack now holds the only reference to the new pool.
    pPool->release();
}

void VePoolManager::pop()
{
    if (!m_pCurReleasePool) return;
    unsigned int nCount = m_pReleasePoolStack->count();
    // The top pool is always drained. Worked example: with 3 pools, nCount is 3, index 2 is
    // removed and index 1 becomes current; with 1 pool it is only drained.
    m_pCurReleasePool->clear();
    if (nCount > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(nCount - 1);
        m_pCurReleasePool = static_cast<VeAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(nCount - 2));
    }
}

void VePoolManager::removeObject(VeObject* pObject)
{
    if (m_pCurReleasePool) m_pCurReleasePool->removeObject(pObject);
}

void VePoolManager::addObject(VeObject* pObject)
{
    // An autorelease with no current pool creates the first pool.
    if (!m_pCurReleasePool) push();
    m_pCurReleasePool->addObject(pObject);
}

unsigned int VePoolManager::poolCount() const
{
    return m_pReleasePoolStack->count();
}

} // namespace ve

/*
 * Implements the intrusive reference count declared in the header: construction starts at 1 with a
 * fresh id, release deletes at 0, and autorelease parks one reference in the shared pool. The
 * destructor detaches the object from the pool and the script engine before it goes.
 */
#include "engine/core/VeObject.h"

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeScriptSupport.h"
#include "platform/base/VeAssert.h"

namespace ve {

namespace {
unsigned int s_uObjectCount = 0;
}

VeObject* VeCopying::copyWithZone(VeZone*)
{
    // The base copy makes nothing, so copy() on a class that does not override copyWithZone
    // returns null.
    return nullptr;
}

// Ids start at 1 because of the pre-increment, so newestID() returns 0 until the first object is
// made.
VeObject::VeObject() : m_uID(++s_uObjectCount) {}

unsigned int VeObject::newestID() { return s_uObjectCount; }

VeObject::~VeObject()
{
    // Still parked in the pool: make sure the next drain does not release a dead object.
    if (m_uAutoReleaseCount > 0) VePoolManager::sharedPoolManager()->removeObject(this);

    VeScriptEngine* pEngine = VeScriptEngineManager::sharedManager()->getScriptEngine();
    if (pEngine && (m_nScriptHandle != 0 || pEngine->scriptKind() == 2)) pEngine->dropObject(this);
}

void VeObject::retain()
{
    VE_ASSERT(m_uReference > 0, "reference count should be greater than 0");
    ++m_uReference;
}

void VeObject::release()
{
    VE_ASSERT(m_uReference > 0, "reference count should be greater than 0");
    --m_uReference;
    // After this the pointer is dangling: a caller that released the last reference must not touch
    // the object again.
    if (m_uReference == 0) delete this;
}

VeObject* VeObject::autorelease()
{
    VePoolManager::sharedPoolManager()->addObject(this);
    return this;
}

VeObject* VeObject::copy()
{
    return copyWithZone(nullptr);
}

bool VeObject::isEqual(const VeObject* pObject)
{
    return this == pObject;
}

void VeObject::acceptVisitor(VeDataVisitor& visitor)
{
    visitor.visitObject(this);
}

} // namespace ve

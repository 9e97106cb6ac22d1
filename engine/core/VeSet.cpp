/*
 * Implements the retaining set. An insert that adds a new address retains it, and an erase that
 * removes one releases it. A copy retains every member again, so both sets own a reference.
 */
#include "engine/core/VeSet.h"

#include "engine/core/VeDataVisitor.h"

namespace ve {

VeSet::VeSet(const VeSet& rSetObject) : VeObject(), m_set(rSetObject.m_set)
{
    for (VeObject* p : m_set) p->retain();
}

VeSet::~VeSet()
{
    removeAllObjects();
}

VeSet* VeSet::create()
{
    auto* pRet = new VeSet();
    pRet->autorelease();
    return pRet;
}

VeSet* VeSet::copy()
{
    return new VeSet(*this);
}

VeSet* VeSet::mutableCopy()
{
    // The same as copy; neither result is autoreleased, so the caller owns the returned set.
    return copy();
}

void VeSet::addObject(VeObject* pObject)
{
    if (m_set.insert(pObject).second) pObject->retain();
}

void VeSet::removeObject(VeObject* pObject)
{
    if (m_set.erase(pObject) != 0) pObject->release();
}

void VeSet::removeAllObjects()
{
    // Members are released after the set is emptied: a release may reach back into this set.
    std::set<VeObject*> members;
    members.swap(m_set);
    for (VeObject* p : members) {
        if (!p) break;
        p->release();
    }
}

void VeSet::acceptVisitor(VeDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace ve

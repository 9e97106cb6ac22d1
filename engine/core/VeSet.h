/*
 * Wraps a std::set of object pointers with retain-on-add and release-on-remove ownership.
 * Iteration uses the underlying std::set iterators, so it follows address order, and those
 * iterators stay valid under the usual std::set rules.
 */
#pragma once
// A set of retained objects ordered by address; each member is held (and retained) once.

#include "engine/core/VeObject.h"

#include <set>

namespace ve {

class VeSet : public VeObject {
public:
    typedef std::set<VeObject*>::iterator VeSetIterator;

    VeSet() = default;
    VeSet(const VeSet& rSetObject);
    ~VeSet() override;

    static VeSet* create();

    VeSet* copy();
    VeSet* mutableCopy();

    int count() const { return static_cast<int>(m_set.size()); }
    bool containsObject(VeObject* pObject) const { return m_set.count(pObject) != 0; }
    void addObject(VeObject* pObject);
    void removeObject(VeObject* pObject);
    void removeAllObjects();
    // The member with the lowest address, or null when the set is empty.
    VeObject* anyObject() const { return m_set.empty() ? nullptr : *m_set.begin(); }

    VeSetIterator begin() { return m_set.begin(); }
    VeSetIterator end() { return m_set.end(); }

    void acceptVisitor(VeDataVisitor& visitor) override;

private:
    std::set<VeObject*> m_set;
};

} // namespace ve

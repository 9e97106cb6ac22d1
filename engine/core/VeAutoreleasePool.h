#pragma once
// Autorelease pools. Each autorelease parks one existing reference in the current pool; draining
// releases them in reverse order. The director pushes once at start-up and pops once per drawn
// frame; the bottom pool is never removed by a pop, only drained.

#include "engine/core/VeObject.h"

namespace ve {

class VeArray;

class VeAutoreleasePool : public VeObject {
public:
    VeAutoreleasePool();
    ~VeAutoreleasePool() override;

    void addObject(VeObject* pObject);
    // Forgets every occurrence of the object without releasing it.
    void removeObject(VeObject* pObject);
    void clear();

    unsigned int count() const;

private:
    VeArray* m_pManagedObjectArray;
};

class VePoolManager {
public:
    static VePoolManager* sharedPoolManager();
    static void purgePoolManager();

    void finalize();
    void push();
    void pop();
    void removeObject(VeObject* pObject);
    void addObject(VeObject* pObject);

    VeAutoreleasePool* getCurrentPool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

    ~VePoolManager();

private:
    VePoolManager();

    VeArray* m_pReleasePoolStack;
    VeAutoreleasePool* m_pCurReleasePool = nullptr;
};

} // namespace ve

#pragma once
// Reference-counted base of every engine and screen object.
//
// A new object has reference count 1. Whoever keeps a pointer retains it and releases it when
// done; the object deletes itself when the count reaches 0. `autorelease` hands one existing
// reference to the current autorelease pool, which the director drains once per drawn frame.

namespace ve {

class VeObject;
class VeNode;
class VeEvent;
class VeDataVisitor;

// Passed to copyWithZone: the object to copy into, or none to make a new one.
class VeZone {
public:
    explicit VeZone(VeObject* pObject = nullptr) : m_pCopyObject(pObject) {}
    VeObject* m_pCopyObject;
};

class VeCopying {
public:
    virtual ~VeCopying() = default;
    virtual VeObject* copyWithZone(VeZone* pZone);
};

class VeObject : public VeCopying {
public:
    VeObject();
    ~VeObject() override;
    VeObject(const VeObject&) = delete;
    VeObject& operator=(const VeObject&) = delete;

    void retain();
    void release();
    VeObject* autorelease();
    VeObject* copy();
    unsigned int retainCount() const { return m_uReference; }

    virtual bool isEqual(const VeObject* pObject);
    virtual void acceptVisitor(VeDataVisitor& visitor);
    virtual void update(float dt) {}

    // Ids grow as objects are made: this is the newest object's, and any made later has a
    // greater one.
    static unsigned int newestID();

    unsigned int m_uID;
    int m_nScriptHandle = 0;

protected:
    unsigned int m_uReference = 1;
    unsigned int m_uAutoReleaseCount = 0;

    friend class VeAutoreleasePool;
    friend class VePoolManager;
};

// Member-function callbacks used by timers, menus and actions.
typedef void (VeObject::*SEL_SCHEDULE)(float);
typedef void (VeObject::*SEL_CallFunc)();
typedef void (VeObject::*SEL_CallFuncN)(VeNode*);
typedef void (VeObject::*SEL_CallFuncND)(VeNode*, void*);
typedef void (VeObject::*SEL_CallFuncO)(VeObject*);
typedef void (VeObject::*SEL_MenuHandler)(VeObject*);
typedef int (VeObject::*SEL_Compare)(VeObject*);

#define schedule_selector(_SELECTOR) static_cast<::ve::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<::ve::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<::ve::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<::ve::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<::ve::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<::ve::SEL_MenuHandler>(&_SELECTOR)

// Retain/release helpers that tolerate null.
#define VE_SAFE_RELEASE(p)                                                                         \
    do {                                                                                           \
        if (p) (p)->release();                                                                     \
    } while (0)
#define VE_SAFE_RELEASE_NULL(p)                                                                    \
    do {                                                                                           \
        if (p) {                                                                                   \
            (p)->release();                                                                        \
            (p) = nullptr;                                                                         \
        }                                                                                          \
    } while (0)
#define VE_SAFE_RETAIN(p)                                                                          \
    do {                                                                                           \
        if (p) (p)->retain();                                                                      \
    } while (0)

// Points a retained field at a new value: retains it and releases the old one; assigning the
// value the field already holds changes nothing.
template <class T>
void veAssignRetained(T*& field, T* value)
{
    if (field == value) return;
    VE_SAFE_RETAIN(value);
    VE_SAFE_RELEASE(field);
    field = value;
}

} // namespace ve

#pragma once
// Ordered array of retained objects. The same object may stand in it several times; null is
// never stored. Indices are not checked: callers keep them below count().

#include "engine/core/VeDataArray.h"
#include "engine/core/VeObject.h"

namespace ve {

class VeArray : public VeObject {
public:
    VeArray();
    explicit VeArray(unsigned int capacity);
    ~VeArray() override;

    static VeArray* create();
    static VeArray* createWithCapacity(unsigned int capacity);
    // Objects ended by a null; null (and nothing made) when the first one is null.
    static VeArray* createWithObjects(VeObject* pObject, ...);
    static VeArray* createWithArray(VeArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);

    unsigned int count() const { return data->num; }
    unsigned int capacity() const { return data->max; }
    VeObject* objectAtIndex(unsigned int index) const { return data->arr[index]; }
    VeObject* lastObject() const { return data->num > 0 ? data->arr[data->num - 1] : nullptr; }
    bool containsObject(VeObject* object) const { return arrayContainsObject(data, object); }
    unsigned int indexOfObject(VeObject* object) const { return arrayGetIndexOfObject(data, object); }

    void addObject(VeObject* object);
    void insertObject(VeObject* object, unsigned int index);
    void removeObject(VeObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeAllObjects();
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);

    VeObject* copyWithZone(VeZone* pZone) override;
    void acceptVisitor(VeDataVisitor& visitor) override;

    ObjectArray* data;
};

} // namespace ve

// Forward iteration; stops early at a null entry. The end is fixed when the loop starts, so
// the body must not remove elements.
#define VEARRAY_FOREACH(__array__, __object__)                                                       \
    if ((__array__) && (__array__)->data->num > 0)                                                   \
        for (::ve::VeObject **__arr__ = (__array__)->data->arr, **__end__ = __arr__ + (__array__)->data->num; \
             __arr__ < __end__ && (((__object__) = *__arr__) != nullptr); ++__arr__)

#define VEARRAY_FOREACH_REVERSE(__array__, __object__)                                               \
    if ((__array__) && (__array__)->data->num > 0)                                                   \
        for (::ve::VeObject **__arr__ = (__array__)->data->arr + (__array__)->data->num - 1,         \
                            **__begin__ = (__array__)->data->arr;                                    \
             __arr__ >= __begin__ && (((__object__) = *__arr__) != nullptr); --__arr__)

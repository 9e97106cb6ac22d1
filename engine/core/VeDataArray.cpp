/*
 * Implements the two growable pointer arrays with C allocation. Each array is a calloc'd header
 * plus a calloc'd slot block, and the block is realloc'd to twice its size whenever more room is
 * needed. The object functions retain an element when it goes in and release it on removal, unless
 * the caller passes releaseObj false; the value functions never touch what they store. Appends
 * without "WithResize" expect room to exist already, while inserts and removals shift the tail
 * with memmove so the order of elements is kept. A failed allocation throws std::bad_alloc.
 */
#include "engine/core/VeDataArray.h"

#include "engine/core/VeObject.h"
#include "platform/base/VeAssert.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace ve {

namespace {

// Zeroed memory, so header fields start at zero and fresh slots read as null pointers.
template <typename T>
T* allocSlots(unsigned int count)
{
    void* p = std::calloc(count, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
}

// Slots past the old size are not zeroed, unlike those from allocSlots.
template <typename T>
T* reallocSlots(T* old, unsigned int count)
{
    void* p = std::realloc(old, sizeof(T) * count);
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
}

} // namespace

ObjectArray* arrayNew(unsigned int capacity)
{
    // A capacity of 0 is raised to 1 because doubling 0 stays 0, and arrayEnsureExtraCapacity
    // would then loop forever.
    if (capacity == 0) capacity = 1;
    auto* arr = allocSlots<ObjectArray>(1);
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocSlots<VeObject*>(capacity);
    return arr;
}

void arrayFree(ObjectArray*& arr)
{
    if (!arr) return;
    // Each element is released before the slot block is freed, and the caller's pointer is nulled
    // so a later free through it does nothing.
    arrayRemoveAllObjects(arr);
    std::free(arr->arr);
    std::free(arr);
    arr = nullptr;
}

void arrayDoubleCapacity(ObjectArray* arr)
{
    arr->max *= 2;
    arr->arr = reallocSlots(arr->arr, arr->max);
}

// Doubles until the extra elements fit; for example max 4, num 3, extra 6 needs 9 slots, so the
// capacity goes to 8 and then to 16.
void arrayEnsureExtraCapacity(ObjectArray* arr, unsigned int extra)
{
    while (arr->max < arr->num + extra) arrayDoubleCapacity(arr);
}

unsigned int arrayGetIndexOfObject(ObjectArray* arr, VeObject* object)
{
    for (unsigned int i = 0; i < arr->num; ++i)
        if (arr->arr[i] == object) return i;
    return VE_INVALID_INDEX;
}

bool arrayContainsObject(ObjectArray* arr, VeObject* object)
{
    return arrayGetIndexOfObject(arr, object) != VE_INVALID_INDEX;
}

// No capacity check here: the caller must already have num < max, which
// arrayAppendObjectWithResize ensures.
void arrayAppendObject(ObjectArray* arr, VeObject* object)
{
    VE_ASSERT(object != nullptr, "Invalid parameter!");
    object->retain();
    arr->arr[arr->num++] = object;
}

void arrayAppendObjectWithResize(ObjectArray* arr, VeObject* object)
{
    arrayEnsureExtraCapacity(arr, 1);
    arrayAppendObject(arr, object);
}

void arrayInsertObjectAtIndex(ObjectArray* arr, VeObject* object, unsigned int index)
{
    VE_ASSERT(index <= arr->num, "Invalid index. Out of bounds");
    VE_ASSERT(object != nullptr, "Invalid parameter!");
    arrayEnsureExtraCapacity(arr, 1);
    // Inserting at index 1 into 3 elements moves the 2 pointers at indexes 1 and 2 up by one slot;
    // inserting at num moves nothing.
    unsigned int remaining = arr->num - index;
    if (remaining > 0) std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(VeObject*) * remaining);
    object->retain();
    arr->arr[index] = object;
    ++arr->num;
}

void arrayRemoveAllObjects(ObjectArray* arr)
{
    while (arr->num > 0) (arr->arr[--arr->num])->release();
}

void arrayRemoveObjectAtIndex(ObjectArray* arr, unsigned int index, bool releaseObj)
{
    // With releaseObj false the array's reference passes to the caller. The index is not checked,
    // so it must be below num.
    if (releaseObj) arr->arr[index]->release();
    --arr->num;
    unsigned int remaining = arr->num - index;
    if (remaining > 0) std::memmove(&arr->arr[index], &arr->arr[index + 1], remaining * sizeof(VeObject*));
}

void arrayRemoveObject(ObjectArray* arr, VeObject* object, bool releaseObj)
{
    // Only the first occurrence is removed; a missing object is ignored.
    unsigned int index = arrayGetIndexOfObject(arr, object);
    if (index != VE_INVALID_INDEX) arrayRemoveObjectAtIndex(arr, index, releaseObj);
}

ValueArray* valueArrayNew(unsigned int capacity)
{
    if (capacity == 0) capacity = 1;
    auto* arr = allocSlots<ValueArray>(1);
    arr->num = 0;
    arr->max = capacity;
    arr->arr = allocSlots<void*>(capacity);
    return arr;
}

void valueArrayFree(ValueArray*& arr)
{
    if (!arr) return;
    std::free(arr->arr);
    std::free(arr);
    arr = nullptr;
}

void valueArrayDoubleCapacity(ValueArray* arr)
{
    arr->max *= 2;
    arr->arr = reallocSlots(arr->arr, arr->max);
}

void valueArrayEnsureExtraCapacity(ValueArray* arr, unsigned int extra)
{
    while (arr->max < arr->num + extra) valueArrayDoubleCapacity(arr);
}

unsigned int valueArrayGetIndexOfValue(ValueArray* arr, void* value)
{
    for (unsigned int i = 0; i < arr->num; ++i)
        if (arr->arr[i] == value) return i;
    return VE_INVALID_INDEX;
}

bool valueArrayContainsValue(ValueArray* arr, void* value)
{
    return valueArrayGetIndexOfValue(arr, value) != VE_INVALID_INDEX;
}

// The free slot makes the store itself need no check. With max 2, appending the second value makes
// num 2, which doubles the capacity to 4.
void valueArrayAppendValue(ValueArray* arr, void* value)
{
    arr->arr[arr->num] = value;
    ++arr->num;
    // The storage always keeps one free slot.
    if (arr->num >= arr->max) valueArrayDoubleCapacity(arr);
}

void valueArrayAppendValueWithResize(ValueArray* arr, void* value)
{
    valueArrayEnsureExtraCapacity(arr, 1);
    valueArrayAppendValue(arr, value);
}

void valueArrayInsertValueAtIndex(ValueArray* arr, void* value, unsigned int index)
{
    VE_ASSERT(index <= arr->num, "Invalid index. Out of bounds");
    // The free slot is kept here too: with max 4 and num 3, the capacity doubles to 8 before the
    // shift, so one free slot is still left after the insert.
    if (arr->num + 1 == arr->max) valueArrayDoubleCapacity(arr);
    unsigned int remaining = arr->num - index;
    if (remaining > 0) std::memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(void*) * remaining);
    arr->arr[index] = value;
    ++arr->num;
}

void valueArrayRemoveAllValues(ValueArray* arr)
{
    // Only the count is reset; the stored pointers are not owned, so there is nothing to release.
    arr->num = 0;
}

void valueArrayRemoveValueAtIndex(ValueArray* arr, unsigned int index)
{
    --arr->num;
    unsigned int remaining = arr->num - index;
    if (remaining > 0) std::memmove(&arr->arr[index], &arr->arr[index + 1], remaining * sizeof(void*));
}

void valueArrayRemoveValue(ValueArray* arr, void* value)
{
    unsigned int index = valueArrayGetIndexOfValue(arr, value);
    if (index != VE_INVALID_INDEX) valueArrayRemoveValueAtIndex(arr, index);
}

} // namespace ve

#pragma once
// Raw growable arrays under the engine containers. ObjectArray retains its elements (the storage
// of VeArray, also used by the scheduler and the action manager); ValueArray holds plain pointers
// that it does not own (the touch and keypad dispatchers). Capacities only grow, by doubling.

#include <climits>

namespace ve {

class VeObject;

struct ObjectArray {
    unsigned int num;
    unsigned int max;
    VeObject** arr;
};

struct ValueArray {
    unsigned int num;
    unsigned int max;
    void** arr;
};

constexpr unsigned int VE_INVALID_INDEX = UINT_MAX;

ObjectArray* arrayNew(unsigned int capacity);
void arrayFree(ObjectArray*& arr);
void arrayDoubleCapacity(ObjectArray* arr);
void arrayEnsureExtraCapacity(ObjectArray* arr, unsigned int extra);
unsigned int arrayGetIndexOfObject(ObjectArray* arr, VeObject* object);
bool arrayContainsObject(ObjectArray* arr, VeObject* object);
void arrayAppendObject(ObjectArray* arr, VeObject* object);
void arrayAppendObjectWithResize(ObjectArray* arr, VeObject* object);
void arrayInsertObjectAtIndex(ObjectArray* arr, VeObject* object, unsigned int index);
void arrayRemoveAllObjects(ObjectArray* arr);
void arrayRemoveObjectAtIndex(ObjectArray* arr, unsigned int index, bool releaseObj = true);
void arrayRemoveObject(ObjectArray* arr, VeObject* object, bool releaseObj = true);

ValueArray* valueArrayNew(unsigned int capacity);
void valueArrayFree(ValueArray*& arr);
void valueArrayDoubleCapacity(ValueArray* arr);
void valueArrayEnsureExtraCapacity(ValueArray* arr, unsigned int extra);
unsigned int valueArrayGetIndexOfValue(ValueArray* arr, void* value);
bool valueArrayContainsValue(ValueArray* arr, void* value);
void valueArrayAppendValue(ValueArray* arr, void* value);
void valueArrayAppendValueWithResize(ValueArray* arr, void* value);
void valueArrayInsertValueAtIndex(ValueArray* arr, void* value, unsigned int index);
void valueArrayRemoveAllValues(ValueArray* arr);
void valueArrayRemoveValueAtIndex(ValueArray* arr, unsigned int index);
void valueArrayRemoveValue(ValueArray* arr, void* value);

} // namespace ve

/*
 * Wraps the ObjectArray helpers in a VeObject. Each member forwards to an array function on data,
 * the create functions return autoreleased arrays, and copying makes a deep copy of every element.
 */
#include "engine/core/VeArray.h"

#include "engine/core/VeDataVisitor.h"
#include "platform/base/VeAssert.h"

#include <cstdarg>

namespace ve {

VeArray::VeArray() : data(nullptr)
{
    // A new array starts with capacity 1, and the helpers grow it when elements are added.
    init();
}

VeArray::VeArray(unsigned int capacity) : data(nullptr)
{
    initWithCapacity(capacity);
}

VeArray::~VeArray()
{
    arrayFree(data);
}

VeArray* VeArray::create()
{
    auto* pArray = new VeArray();
    pArray->autorelease();
    return pArray;
}

VeArray* VeArray::createWithCapacity(unsigned int capacity)
{
    auto* pArray = new VeArray(capacity);
    pArray->autorelease();
    return pArray;
}

VeArray* VeArray::createWithObjects(VeObject* pObject, ...)
{
    if (!pObject) return nullptr;
    auto* pArray = new VeArray();
    pArray->addObject(pObject);
    va_list args;
    va_start(args, pObject);
    // The variadic list is read until a null pointer, so callers must end it with a null.
    for (VeObject* i = va_arg(args, VeObject*); i; i = va_arg(args, VeObject*)) pArray->addObject(i);
    va_end(args);
    pArray->autorelease();
    return pArray;
}

VeArray* VeArray::createWithArray(VeArray* otherArray)
{
    // copy() comes back through copyWithZone, so the new array holds copies of the elements rather
    // than the same objects.
    auto* pArray = static_cast<VeArray*>(otherArray->copy());
    pArray->autorelease();
    return pArray;
}

bool VeArray::init()
{
    return initWithCapacity(1);
}

bool VeArray::initWithCapacity(unsigned int capacity)
{
    // Re-initialising discards the previous storage, so any existing contents are gone afterwards.
    arrayFree(data);
    data = arrayNew(capacity);
    return true;
}

void VeArray::addObject(VeObject* object)
{
    arrayAppendObjectWithResize(data, object);
}

void VeArray::insertObject(VeObject* object, unsigned int index)
{
    arrayInsertObjectAtIndex(data, object, index);
}

void VeArray::removeObject(VeObject* object, bool bReleaseObj)
{
    arrayRemoveObject(data, object, bReleaseObj);
}

void VeArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj)
{
    arrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void VeArray::removeAllObjects()
{
    arrayRemoveAllObjects(data);
}

void VeArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    // The two pointers are swapped in place without retain or release, so reference counts stay as
    // they were.
    VeObject* tmp = data->arr[index1];
    data->arr[index1] = data->arr[index2];
    data->arr[index2] = tmp;
}

VeObject* VeArray::copyWithZone(VeZone*)
{
    // The capacity is at least 1 even when the source is empty. The loop stops at the first null
    // entry.
    auto* pArray = new VeArray(data->num > 0 ? data->num : 1);
    for (VeObject **it = data->arr, **end = it + data->num; it < end && *it != nullptr; ++it) {
        VeObject* pCopy = (*it)->copy();
        VE_ASSERT(pCopy != nullptr, "array element is not copyable");
        pArray->addObject(pCopy);
        // copy() returned an owned reference and addObject took another, so releasing here leaves
        // the new array as the only holder.
        pCopy->release();
    }
    return pArray;
}

void VeArray::acceptVisitor(VeDataVisitor& visitor)
{
    // Double dispatch: the visitor picks its array overload from the static type of this.
    visitor.visit(this);
}

} // namespace ve

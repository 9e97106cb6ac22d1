/*
 * Implements the dictionary on uthash. Each entry is a heap VeDictElement linked into m_pElements
 * through its hh handle and hashed on the key string's bytes or on the integer key. The first
 * setObject or setObjectForIntKey fixes the kind of key; lookups and removals on a dictionary with
 * no kind yet return early, and a mismatched kind trips an assertion. The dictionary retains each
 * stored value and releases it when the value is removed or replaced, and removeObjectForElement
 * is where elements are unlinked and deleted. Copies are deep: each value is copied through its
 * own copy().
 */
#include "engine/core/VeDictionary.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeString.h"
#include "platform/base/VeAssert.h"

namespace ve {

VeDictElement::VeDictElement(const std::string& key, VeObject* pObject) : m_strKey(key), m_pObject(pObject)
{
    // The handle is zeroed so the element starts unlinked until appendElement hashes it in.
    hh = UT_hash_handle();
}

VeDictElement::VeDictElement(int iKey, VeObject* pObject) : m_iKey(iKey), m_pObject(pObject)
{
    hh = UT_hash_handle();
}

VeDictionary::~VeDictionary()
{
    removeAllObjects();
}

VeDictionary* VeDictionary::create()
{
    auto* pRet = new VeDictionary();
    pRet->autorelease();
    return pRet;
}

VeDictionary* VeDictionary::createWithDictionary(VeDictionary* srcDict)
{
    // The copy belongs to the caller until autorelease hands it to the pool, as create does.
    auto* pRet = static_cast<VeDictionary*>(srcDict->copy());
    pRet->autorelease();
    return pRet;
}

unsigned int VeDictionary::count() const
{
    return HASH_COUNT(m_pElements);
}

VeArray* VeDictionary::allKeys()
{
    unsigned int n = count();
    // An empty dictionary gives null rather than an empty array, so callers must test the result.
    if (n == 0) return nullptr;
    VeArray* pArray = VeArray::createWithCapacity(n);
    VEDICT_FOREACH_OWN(pElement)
    {
        // Keys are boxed by the dictionary's kind; the release after addObject drops the reference
        // taken by new.
        if (m_eDictType == kVeDictStr) {
            auto* pKey = new VeString(pElement->m_strKey);
            pArray->addObject(pKey);
            pKey->release();
        } else {
            auto* pKey = new VeInteger(pElement->m_iKey);
            pArray->addObject(pKey);
            pKey->release();
        }
    }
    return pArray;
}

VeObject* VeDictionary::objectForKey(const std::string& key)
{
    // Returning before the assertion lets callers query an unused dictionary with either kind of
    // key.
    if (m_eDictType == kVeDictUnknown || !m_pElements) return nullptr;
    VE_ASSERT(m_eDictType == kVeDictStr, "this dictionary does not use string as key.");
    VeDictElement* pElement = nullptr;
    // The hash covers key.size() bytes, the same span appendElement stores, so a key is found only
    // by a string with exactly the same bytes.
    HASH_FIND(hh, m_pElements, key.data(), static_cast<unsigned>(key.size()), pElement);
    return pElement ? pElement->m_pObject : nullptr;
}

VeObject* VeDictionary::objectForIntKey(int key)
{
    if (m_eDictType == kVeDictUnknown || !m_pElements) return nullptr;
    VE_ASSERT(m_eDictType == kVeDictInt, "this dictionary does not use integer as key.");
    VeDictElement* pElement = nullptr;
    HASH_FIND_INT(m_pElements, &key, pElement);
    return pElement ? pElement->m_pObject : nullptr;
}

const VeString* VeDictionary::valueForKey(const std::string& key)
{
    auto* pStr = dynamic_cast<VeString*>(objectForKey(key));
    // A missing key and a value that is not a string both give a fresh empty string.
    if (!pStr) pStr = VeString::create("");
    return pStr;
}

void VeDictionary::appendElement(VeDictElement* pElement)
{
    if (m_eDictType == kVeDictStr) {
        // The table keeps a pointer into the element's own m_strKey, so that string must stay
        // unchanged while the element is linked.
        HASH_ADD_KEYPTR(hh, m_pElements, pElement->m_strKey.data(),
                        static_cast<unsigned>(pElement->m_strKey.size()), pElement);
    } else {
        HASH_ADD_INT(m_pElements, m_iKey, pElement);
    }
}

void VeDictionary::setObject(VeObject* pObject, const std::string& key)
{
    VE_ASSERT(pObject != nullptr, "Invalid Argument!");
    if (m_eDictType == kVeDictUnknown) m_eDictType = kVeDictStr;
    VE_ASSERT(m_eDictType == kVeDictStr, "this dictionary doesn't use string as key.");

    VeDictElement* pElement = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), static_cast<unsigned>(key.size()), pElement);
    // Replacing removes the old element and appends a new one, which moves the key to the end of
    // the iteration order. Setting the same value again returns at once and keeps the order.
    if (pElement) {
        if (pElement->m_pObject == pObject) return;
        // Keep the old value alive until the new one is in: it may own the new value or the key.
        VeObject* pOld = pElement->m_pObject;
        pOld->retain();
        // The key is copied before the element is deleted, so the new element never reads a string
        // freed with the old one.
        std::string keyCopy = key;
        removeObjectForElement(pElement);
        pObject->retain();
        appendElement(new VeDictElement(keyCopy, pObject));
        pOld->release();
        return;
    }
    pObject->retain();
    appendElement(new VeDictElement(key, pObject));
}

void VeDictionary::setObjectForIntKey(VeObject* pObject, int key)
{
    VE_ASSERT(pObject != nullptr, "Invalid Argument!");
    if (m_eDictType == kVeDictUnknown) m_eDictType = kVeDictInt;
    VE_ASSERT(m_eDictType == kVeDictInt, "this dictionary doesn't use integer as key.");

    VeDictElement* pElement = nullptr;
    HASH_FIND_INT(m_pElements, &key, pElement);
    if (pElement) {
        if (pElement->m_pObject == pObject) return;
        VeObject* pOld = pElement->m_pObject;
        pOld->retain();
        removeObjectForElement(pElement);
        pObject->retain();
        appendElement(new VeDictElement(key, pObject));
        pOld->release();
        return;
    }
    pObject->retain();
    appendElement(new VeDictElement(key, pObject));
}

void VeDictionary::removeObjectForKey(const std::string& key)
{
    if (m_eDictType == kVeDictUnknown) return;
    VE_ASSERT(m_eDictType == kVeDictStr, "this dictionary doesn't use string as its key");
    VeDictElement* pElement = nullptr;
    HASH_FIND(hh, m_pElements, key.data(), static_cast<unsigned>(key.size()), pElement);
    removeObjectForElement(pElement);
}

void VeDictionary::removeObjectForIntKey(int key)
{
    if (m_eDictType == kVeDictUnknown) return;
    VE_ASSERT(m_eDictType == kVeDictInt, "this dictionary doesn't use integer as its key");
    VeDictElement* pElement = nullptr;
    HASH_FIND_INT(m_pElements, &key, pElement);
    removeObjectForElement(pElement);
}

void VeDictionary::removeObjectsForKeys(VeArray* pKeyArray)
{
    VeObject* pObj = nullptr;
    // Every key is taken to be a VeString without a check; keys that are not present are ignored.
    VEARRAY_FOREACH(pKeyArray, pObj)
    {
        auto* pStr = static_cast<VeString*>(pObj);
        removeObjectForKey(pStr->getCString());
    }
}

void VeDictionary::removeObjectForElement(VeDictElement* pElement)
{
    // A null element is ignored, which makes removing a missing key a no-op. The value is released
    // only after its element is unlinked and deleted, so anything that runs on that release finds
    // the table already consistent.
    if (!pElement) return;
    HASH_DEL(m_pElements, pElement);
    VeObject* pObject = pElement->m_pObject;
    delete pElement;
    pObject->release();
}

void VeDictionary::removeAllObjects()
{
    // Safe while deleting, because the loop takes each successor before the body frees the
    // element.
    VEDICT_FOREACH_OWN(pElement) removeObjectForElement(pElement);
}

VeObject* VeDictionary::copyWithZone(VeZone*)
{
    // The new dictionary gets its kind from its first insert, so copying an empty dictionary gives
    // one with no kind yet.
    auto* pNewDict = new VeDictionary();
    VEDICT_FOREACH_OWN(pElement)
    {
        VeObject* pCopy = pElement->m_pObject->copy();
        VE_ASSERT(pCopy != nullptr, "dictionary value is not copyable");
        if (m_eDictType == kVeDictInt)
            pNewDict->setObjectForIntKey(pCopy, pElement->m_iKey);
        else
            pNewDict->setObject(pCopy, pElement->m_strKey);
        // Balances the reference copy() returned; the retain taken by the set call is what keeps
        // the copy alive in the new dictionary.
        pCopy->release();
    }
    return pNewDict;
}

void VeDictionary::acceptVisitor(VeDataVisitor& visitor)
{
    visitor.visit(this);
}

} // namespace ve

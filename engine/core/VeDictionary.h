#pragma once
// Dictionary of retained objects keyed by strings or by integers (one kind per dictionary, fixed
// by the first insertion). Lookups are hashed; iteration follows insertion order, and replacing
// a value moves its key to the end of that order.

#include "engine/core/VeObject.h"

#include <string>
#include <uthash.h>

namespace ve {

class VeArray;
class VeString;

class VeDictElement {
public:
    const char* getStrKey() const { return m_strKey.c_str(); }
    int getIntKey() const { return m_iKey; }
    VeObject* getObject() const { return m_pObject; }

private:
    VeDictElement(const std::string& key, VeObject* pObject);
    VeDictElement(int iKey, VeObject* pObject);

    // The whole key is kept: a truncated key could never be found again.
    std::string m_strKey;
    int m_iKey = 0;
    VeObject* m_pObject;

public:
    UT_hash_handle hh;

    friend class VeDictionary;
};

class VeDictionary : public VeObject {
public:
    enum VeDictType { kVeDictUnknown = 0, kVeDictStr, kVeDictInt };

    VeDictionary() = default;
    ~VeDictionary() override;

    static VeDictionary* create();
    static VeDictionary* createWithDictionary(VeDictionary* srcDict);
    // Read from a property-list file found through the file utilities; null when it cannot be
    // read as a dictionary. The Retained form hands the caller its one reference.
    static VeDictionary* createWithContentsOfFile(const char* pFileName);
    static VeDictionary* createWithContentsOfFileRetained(const char* pFileName);

    unsigned int count() const;
    VeArray* allKeys();

    VeObject* objectForKey(const std::string& key);
    VeObject* objectForIntKey(int key);
    // The value when it is a string; otherwise a new empty string (never null).
    const VeString* valueForKey(const std::string& key);

    void setObject(VeObject* pObject, const std::string& key);
    void setObjectForIntKey(VeObject* pObject, int key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForIntKey(int key);
    void removeObjectsForKeys(VeArray* pKeyArray);
    void removeObjectForElement(VeDictElement* pElement);
    void removeAllObjects();

    VeDictType getDictType() const { return m_eDictType; }

    VeObject* copyWithZone(VeZone* pZone) override;
    void acceptVisitor(VeDataVisitor& visitor) override;

    VeDictElement* m_pElements = nullptr;

private:
    void appendElement(VeDictElement* pElement);

    VeDictType m_eDictType = kVeDictUnknown;
};

} // namespace ve

// Iterates in insertion order. The successor is taken before the body runs, so the body may
// remove the element at hand. Inside the dictionary's own members, VEDICT_FOREACH_OWN walks
// m_pElements without testing the dictionary for null.
#define VEDICT_FOREACH_FROM(__first__, __el__)                                                       \
    for (::ve::VeDictElement *__el__ = (__first__),                                                 \
                             *__el__##_next =                                                       \
                                 (__el__ ? static_cast<::ve::VeDictElement*>(__el__->hh.next) : nullptr); \
         __el__ != nullptr;                                                                         \
         __el__ = __el__##_next,                                                                    \
                             __el__##_next =                                                        \
                                 (__el__ ? static_cast<::ve::VeDictElement*>(__el__->hh.next) : nullptr))
#define VEDICT_FOREACH(__dict__, __el__) \
    VEDICT_FOREACH_FROM(((__dict__) ? (__dict__)->m_pElements : nullptr), __el__)
#define VEDICT_FOREACH_OWN(__el__) VEDICT_FOREACH_FROM(m_pElements, __el__)

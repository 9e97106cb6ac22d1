/*
 * Reads typed values out of parsed editor JSON, giving a default wherever a key, element or type
 * is missing. Each keyed read goes through lookup. When an IndexedObject is alive for that same
 * object on this thread, lookup probes that object's hash table of members; otherwise it scans the
 * members in order. Either path finds the first member with the name. Missing values come back as
 * one shared null value rather than a null pointer, so reads can be chained.
 */
#include "engine/studio/DictionaryHelper.h"

#include <cstring>

namespace ve::extension {

namespace {

const rapidjson::Value& nullValue()
{
    // One default-constructed value, which rapidjson makes null, shared by every missing result.
    static const rapidjson::Value s_null;
    return s_null;
}

const rapidjson::Value& orNull(const rapidjson::Value* value) { return value ? *value : nullValue(); }

// Element idx of an array, or the null value.
const rapidjson::Value& element(const rapidjson::Value& array, int idx)
{
    // A negative index, an index past the end or a non-array all give the null value.
    if (!array.IsArray() || idx < 0 || static_cast<rapidjson::SizeType>(idx) >= array.Size()) return nullValue();
    return array[static_cast<rapidjson::SizeType>(idx)];
}

} // namespace

DictionaryHelper::IndexedObject::IndexedObject(const rapidjson::Value& object)
    : m_object(object), m_previous(t_current)
{
    // Objects of more than 64 members stay unindexed, so the table is never more than half full
    // and every probe reaches an empty slot. Their reads are scans.
    if (!object.IsObject() || object.MemberCount() > kSlots / 2) return;
    m_indexed = true;
    m_members = object.MemberBegin().operator->();  // no dereference: an empty object has none
    t_current = this;
    std::uint16_t position = 0;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        ++position;
        const char* name = it->name.GetString();
        const std::size_t length = it->name.GetStringLength();
        // Linear probing: a hash of 0x1234 starts at slot 52 and wraps from 127 to 0.
        std::size_t slot = keyHash(name, length) & (kSlots - 1);
        // A repeated name keeps its first member, as a scan would find it.
        bool repeated = false;
        while (m_slots[slot] != 0) {
            if (sameName(m_members[m_slots[slot] - 1].name, name, length)) {
                repeated = true;
                break;
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        // Positions start at 1, so 0 can mark an empty slot. The most members indexed is 64, which
        // fits in 16 bits.
        if (!repeated) m_slots[slot] = position;
    }
}

DictionaryHelper::IndexedObject::~IndexedObject()
{
    if (m_indexed) t_current = m_previous;
}

const rapidjson::Value* DictionaryHelper::IndexedObject::find(const char* key) const
{
    if (!key) return nullptr;
    const std::size_t length = std::strlen(key);
    return find(key, length, keyHash(key, length));
}

const rapidjson::Value* DictionaryHelper::findMember(const rapidjson::Value& root, const char* key, std::size_t length)
{
    if (!root.IsObject()) return nullptr;
    // A scan in member order, so with repeated names the first one wins, as with the index.
    for (auto it = root.MemberBegin(), end = root.MemberEnd(); it != end; ++it)
        if (sameName(it->name, key, length)) return &it->value;
    return nullptr;
}

DictionaryHelper* DictionaryHelper::instance()
{
    // Made on first call and never deleted.
    static DictionaryHelper* s_helper = new DictionaryHelper();
    return s_helper;
}

const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, const char* key)
{
    // A sub-object returned here is not the indexed object, so reads on it scan.
    return orNull(lookup(root, key));
}

const rapidjson::Value& DictionaryHelper::getSubDictionaryFromArray(const rapidjson::Value& root, const char* key,
                                                                    int idx)
{
    return element(orNull(lookup(root, key)), idx);
}

const rapidjson::Value& DictionaryHelper::getArrayMemberElement(const rapidjson::Value& root, const char* key, int idx)
{
    return getSubDictionaryFromArray(root, key, idx);
}

const rapidjson::Value& DictionaryHelper::getArrayElement(const rapidjson::Value& root, int idx)
{
    return element(root, idx);
}

std::string DictionaryHelper::getStringBytes(const rapidjson::Value& root, const char* key)
{
    const rapidjson::Value& v = orNull(lookup(root, key));
    // The length is taken from the value itself, so embedded NUL bytes are kept.
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

std::string DictionaryHelper::getStringBytesFromArray(const rapidjson::Value& root, const char* key, int idx)
{
    const rapidjson::Value& v = element(orNull(lookup(root, key)), idx);
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

int DictionaryHelper::getArrayCount(const rapidjson::Value& root, const char* key, int def)
{
    const rapidjson::Value& v = orNull(lookup(root, key));
    // A present value that is not an array gives def, not 0.
    return v.IsArray() ? static_cast<int>(v.Size()) : def;
}

float DictionaryHelper::getFloatValueFromArray(const rapidjson::Value& root, const char* key, int idx, float def)
{
    const rapidjson::Value& v = element(orNull(lookup(root, key)), idx);
    // Integers count as numbers too and are converted through double.
    return v.IsNumber() ? static_cast<float>(v.GetDouble()) : def;
}

const char* DictionaryHelper::getStringValueFromArray(const rapidjson::Value& root, const char* key, int idx,
                                                      const char* def)
{
    const rapidjson::Value& v = element(orNull(lookup(root, key)), idx);
    return v.IsString() ? v.GetString() : def;
}

bool DictionaryHelper::isValidArrayIndex(const rapidjson::Value& root, int idx)
{
    // The same bounds as element, used to check an index before reading it.
    return root.IsArray() && idx >= 0 && static_cast<rapidjson::SizeType>(idx) < root.Size();
}

} // namespace ve::extension

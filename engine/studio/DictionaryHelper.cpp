#include "engine/studio/DictionaryHelper.h"

#include <cstring>

namespace ve::extension {

namespace {

const rapidjson::Value& nullValue()
{
    static const rapidjson::Value s_null;
    return s_null;
}

thread_local const DictionaryHelper::IndexedObject* t_indexed = nullptr;

// From the length and three of the bytes: keys in one object seldom agree on all four, and a
// collision costs one more comparison only.
std::uint32_t nameHash(const char* name, std::size_t length)
{
    if (length == 0) return 0;
    const auto byte = [name](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
    const std::uint32_t mixed =
        static_cast<std::uint32_t>(length) * 0x9E3779B1u ^ byte(0) * 0x85EBCA77u ^ byte(length / 2) * 0xC2B2AE3Du ^
        byte(length - 1) * 0x27D4EB2Fu;
    return mixed ^ (mixed >> 15);
}

bool sameName(const rapidjson::Value& name, const char* key, std::size_t length)
{
    return name.GetStringLength() == length && std::memcmp(name.GetString(), key, length) == 0;
}

// The first member of an object named key, or null; the first byte is compared before the rest.
const rapidjson::Value* scanMembers(const rapidjson::Value& root, const char* key)
{
    const std::size_t length = std::strlen(key);
    for (auto it = root.MemberBegin(), end = root.MemberEnd(); it != end; ++it) {
        if (it->name.GetStringLength() != length) continue;
        const char* name = it->name.GetString();
        if (length == 0 || (name[0] == key[0] && std::memcmp(name, key, length) == 0)) return &it->value;
    }
    return nullptr;
}

// The first member named key, or null when root is not an object or has no such member.
const rapidjson::Value* findMember(const rapidjson::Value& root, const char* key)
{
    if (!key || !root.IsObject()) return nullptr;
    if (t_indexed && &t_indexed->object() == &root) return t_indexed->find(key);
    return scanMembers(root, key);
}

// The member named key, or the null value when root is not an object or has no such member.
const rapidjson::Value& member(const rapidjson::Value& root, const char* key)
{
    const rapidjson::Value* found = findMember(root, key);
    return found ? *found : nullValue();
}

// Element idx of an array, or the null value.
const rapidjson::Value& element(const rapidjson::Value& array, int idx)
{
    if (!array.IsArray() || idx < 0 || static_cast<rapidjson::SizeType>(idx) >= array.Size()) return nullValue();
    return array[static_cast<rapidjson::SizeType>(idx)];
}

} // namespace

DictionaryHelper::IndexedObject::IndexedObject(const rapidjson::Value& object)
    : m_object(object), m_previous(t_indexed)
{
    if (!object.IsObject() || object.MemberCount() > kSlots / 2) return;
    m_indexed = true;
    t_indexed = this;
    std::uint16_t position = 0;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        ++position;
        const char* name = it->name.GetString();
        const std::size_t length = it->name.GetStringLength();
        std::size_t slot = nameHash(name, length) & (kSlots - 1);
        // A repeated name keeps its first member, as a scan would find it.
        bool repeated = false;
        while (m_slots[slot] != 0) {
            if (sameName(object.MemberBegin()[m_slots[slot] - 1].name, name, length)) {
                repeated = true;
                break;
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        if (!repeated) m_slots[slot] = position;
    }
}

DictionaryHelper::IndexedObject::~IndexedObject()
{
    if (m_indexed) t_indexed = m_previous;
}

const rapidjson::Value* DictionaryHelper::IndexedObject::find(const char* key) const
{
    if (!key || !m_object.IsObject()) return nullptr;
    if (!m_indexed) return scanMembers(m_object, key);
    const std::size_t length = std::strlen(key);
    std::size_t slot = nameHash(key, length) & (kSlots - 1);
    while (m_slots[slot] != 0) {
        const auto& member = m_object.MemberBegin()[m_slots[slot] - 1];
        if (sameName(member.name, key, length)) return &member.value;
        slot = (slot + 1) & (kSlots - 1);
    }
    return nullptr;
}

DictionaryHelper* DictionaryHelper::instance()
{
    static DictionaryHelper* s_helper = new DictionaryHelper();
    return s_helper;
}

const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, const char* key)
{
    return member(root, key);
}

const rapidjson::Value& DictionaryHelper::getSubDictionaryFromArray(const rapidjson::Value& root, const char* key,
                                                                    int idx)
{
    return element(member(root, key), idx);
}

const rapidjson::Value& DictionaryHelper::getArrayMemberElement(const rapidjson::Value& root, const char* key, int idx)
{
    return getSubDictionaryFromArray(root, key, idx);
}

const rapidjson::Value& DictionaryHelper::getArrayElement(const rapidjson::Value& root, int idx)
{
    return element(root, idx);
}

int DictionaryHelper::getIntValue(const rapidjson::Value& root, const char* key, int def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsInt() ? v.GetInt() : def;
}

float DictionaryHelper::getFloatValue(const rapidjson::Value& root, const char* key, float def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsNumber() ? static_cast<float>(v.GetDouble()) : def;
}

bool DictionaryHelper::getBooleanValue(const rapidjson::Value& root, const char* key, bool def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsBool() ? v.GetBool() : def;
}

const char* DictionaryHelper::getStringValue(const rapidjson::Value& root, const char* key, const char* def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsString() ? v.GetString() : def;
}

std::string DictionaryHelper::getStringBytes(const rapidjson::Value& root, const char* key)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

std::string DictionaryHelper::getStringBytesFromArray(const rapidjson::Value& root, const char* key, int idx)
{
    const rapidjson::Value& v = element(member(root, key), idx);
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

int DictionaryHelper::getArrayCount(const rapidjson::Value& root, const char* key, int def)
{
    const rapidjson::Value& v = member(root, key);
    return v.IsArray() ? static_cast<int>(v.Size()) : def;
}

float DictionaryHelper::getFloatValueFromArray(const rapidjson::Value& root, const char* key, int idx, float def)
{
    const rapidjson::Value& v = element(member(root, key), idx);
    return v.IsNumber() ? static_cast<float>(v.GetDouble()) : def;
}

const char* DictionaryHelper::getStringValueFromArray(const rapidjson::Value& root, const char* key, int idx,
                                                      const char* def)
{
    const rapidjson::Value& v = element(member(root, key), idx);
    return v.IsString() ? v.GetString() : def;
}

bool DictionaryHelper::hasKey(const rapidjson::Value& root, const char* key)
{
    return findMember(root, key) != nullptr;
}

bool DictionaryHelper::isValidArrayIndex(const rapidjson::Value& root, int idx)
{
    return root.IsArray() && idx >= 0 && static_cast<rapidjson::SizeType>(idx) < root.Size();
}

} // namespace ve::extension

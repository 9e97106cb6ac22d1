#include "engine/studio/DictionaryHelper.h"

namespace ve::extension {

namespace {

const rapidjson::Value& nullValue()
{
    static const rapidjson::Value s_null;
    return s_null;
}

// The member named key, or the null value when root is not an object or has no such member.
const rapidjson::Value& member(const rapidjson::Value& root, const char* key)
{
    if (!key || !root.IsObject()) return nullValue();
    auto it = root.FindMember(key);
    return it == root.MemberEnd() ? nullValue() : it->value;
}

// Element idx of an array, or the null value.
const rapidjson::Value& element(const rapidjson::Value& array, int idx)
{
    if (!array.IsArray() || idx < 0 || static_cast<rapidjson::SizeType>(idx) >= array.Size()) return nullValue();
    return array[static_cast<rapidjson::SizeType>(idx)];
}

} // namespace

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
    if (!key || !root.IsObject()) return false;
    return root.HasMember(key);
}

bool DictionaryHelper::isValidArrayIndex(const rapidjson::Value& root, int idx)
{
    return root.IsArray() && idx >= 0 && static_cast<rapidjson::SizeType>(idx) < root.Size();
}

} // namespace ve::extension

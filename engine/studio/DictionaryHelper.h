#pragma once
// The one reader of typed values out of parsed editor JSON: an absent key, a JSON null and a
// null container all give the caller's default. A value of another type than asked for, a keyed
// read on a non-object and an index past the end give the default too: files come from outside.

#include <rapidjson/document.h>

#include <string>

namespace ve::extension {

class DictionaryHelper {
public:
    static DictionaryHelper* instance();

    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, const char* key);
    const rapidjson::Value& getSubDictionaryFromArray(const rapidjson::Value& root, const char* key, int idx);
    const rapidjson::Value& getArrayMemberElement(const rapidjson::Value& root, const char* key, int idx);
    const rapidjson::Value& getArrayElement(const rapidjson::Value& root, int idx);
    int getIntValue(const rapidjson::Value& root, const char* key, int def = 0);
    float getFloatValue(const rapidjson::Value& root, const char* key, float def = 0.0f);
    bool getBooleanValue(const rapidjson::Value& root, const char* key, bool def = false);
    const char* getStringValue(const rapidjson::Value& root, const char* key, const char* def = nullptr);
    // The whole text under key, NUL bytes included (the readers above stop at the first one);
    // empty when absent or not a string. For names that must be checked whole.
    std::string getStringBytes(const rapidjson::Value& root, const char* key);
    std::string getStringBytesFromArray(const rapidjson::Value& root, const char* key, int idx);
    int getArrayCount(const rapidjson::Value& root, const char* key, int def = 0);
    float getFloatValueFromArray(const rapidjson::Value& root, const char* key, int idx, float def = 0.0f);
    const char* getStringValueFromArray(const rapidjson::Value& root, const char* key, int idx,
                                        const char* def = nullptr);
    bool isNotNull(const rapidjson::Value& root) { return !root.IsNull(); }
    bool hasKey(const rapidjson::Value& root, const char* key);
    bool isValidArrayIndex(const rapidjson::Value& root, int idx);

private:
    DictionaryHelper() = default;
};

} // namespace ve::extension

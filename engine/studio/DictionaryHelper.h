#pragma once
// The one reader of typed values out of parsed editor JSON: an absent key, a JSON null and a
// null container all give the caller's default. A value of another type than asked for, a keyed
// read on a non-object and an index past the end give the default too: files come from outside.

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // While one lives, keyed reads of its object on this thread go through a hash index of the
    // object's members, built once: a widget's reader asks its options for dozens of keys. The
    // object must stay unchanged meanwhile. Reads give exactly what they give without it.
    class IndexedObject {
    public:
        explicit IndexedObject(const rapidjson::Value& object);
        ~IndexedObject();
        IndexedObject(const IndexedObject&) = delete;
        IndexedObject& operator=(const IndexedObject&) = delete;

        const rapidjson::Value& object() const { return m_object; }
        // The first member named key, or null.
        const rapidjson::Value* find(const char* key) const;
        // The same, for a key whose length and keyHash are known. Inline: for a key written in
        // the code, the name comparison becomes a few loads.
        const rapidjson::Value* find(const char* key, std::size_t length, std::uint32_t hash) const
        {
            if (!key) return nullptr;
            if (!m_indexed) return findMember(m_object, key, length);
            for (std::size_t slot = hash & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
                const std::uint16_t position = m_slots[slot];
                if (position == 0) return nullptr;
                const auto& member = m_members[position - 1];
                if (sameName(member.name, key, length)) return &member.value;
            }
        }
        // The innermost index alive on this thread, or null.
        static const IndexedObject* current() { return t_current; }

    private:
        static constexpr std::size_t kSlots = 128;  // objects of up to half as many members are indexed

        inline static thread_local const IndexedObject* t_current = nullptr;

        const rapidjson::Value& m_object;
        const IndexedObject* m_previous;
        const rapidjson::Value::Member* m_members = nullptr;
        bool m_indexed = false;
        std::uint16_t m_slots[kSlots] = {};  // member position + 1; 0 is an empty slot
    };

    // The hash the index files names under: from the length and three of the bytes, keys in one
    // object seldom agree on all four, and a collision costs one more comparison only. Inline,
    // so that for a key written in the code it is worked out by the compiler.
    static std::uint32_t keyHash(const char* name, std::size_t length)
    {
        if (length == 0) return 0;
        const auto byte = [name](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])); };
        const std::uint32_t mixed = static_cast<std::uint32_t>(length) * 0x9E3779B1u ^ byte(0) * 0x85EBCA77u ^
                                    byte(length / 2) * 0xC2B2AE3Du ^ byte(length - 1) * 0x27D4EB2Fu;
        return mixed ^ (mixed >> 15);
    }

private:
    DictionaryHelper() = default;

    // Whether a member's name is key (of the given length).
    static bool sameName(const rapidjson::Value& name, const char* key, std::size_t length)
    {
        return name.GetStringLength() == length && std::memcmp(name.GetString(), key, length) == 0;
    }
    // The first member named key (of the given length), found by a scan; null when root is not
    // an object or has none.
    static const rapidjson::Value* findMember(const rapidjson::Value& root, const char* key, std::size_t length);
    // The first member named key: through the index alive for root, else by a scan. Inline, so
    // that a written key's length and hash fold away and a read of the indexed object costs a
    // probe and a comparison of a known length.
    static const rapidjson::Value* lookup(const rapidjson::Value& root, const char* key)
    {
        if (!key) return nullptr;
        const std::size_t length = std::strlen(key);
        const std::uint32_t hash = keyHash(key, length);
        const IndexedObject* indexed = IndexedObject::current();
        if (indexed && &indexed->object() == &root) return indexed->find(key, length, hash);
        return findMember(root, key, length);
    }
};

// The typed reads are inline for the same reason.
inline int DictionaryHelper::getIntValue(const rapidjson::Value& root, const char* key, int def)
{
    const rapidjson::Value* v = lookup(root, key);
    return v && v->IsInt() ? v->GetInt() : def;
}

inline float DictionaryHelper::getFloatValue(const rapidjson::Value& root, const char* key, float def)
{
    const rapidjson::Value* v = lookup(root, key);
    return v && v->IsNumber() ? static_cast<float>(v->GetDouble()) : def;
}

inline bool DictionaryHelper::getBooleanValue(const rapidjson::Value& root, const char* key, bool def)
{
    const rapidjson::Value* v = lookup(root, key);
    return v && v->IsBool() ? v->GetBool() : def;
}

inline const char* DictionaryHelper::getStringValue(const rapidjson::Value& root, const char* key, const char* def)
{
    const rapidjson::Value* v = lookup(root, key);
    return v && v->IsString() ? v->GetString() : def;
}

inline bool DictionaryHelper::hasKey(const rapidjson::Value& root, const char* key) { return lookup(root, key) != nullptr; }

} // namespace ve::extension

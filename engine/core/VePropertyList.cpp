/*
 * Converts between the platform property-list tree and engine containers, in both directions.
 * Reading parses a file or buffer into a PlistValue, checks that the root is of the asked kind,
 * then builds dictionaries, arrays and strings recursively. Writing walks a dictionary, tests each
 * value's type with dynamic_cast and hands the resulting tree to the platform writer. Failures are
 * printed to stderr and come back as null or false. The VeDictionary file constructors resolve a
 * name through VeFileUtils before reading.
 */
#include "engine/core/VePropertyList.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeString.h"
#include "platform/files/Plist.h"

#include <cstdio>

namespace ve {

namespace {

using platform::PlistValue;

// The platform reader caps nesting, so this recursion is bounded.
VeObject* toObject(const PlistValue& value)
{
    // The caller owns the returned object at reference count 1. Any kind not handled by name
    // becomes a string of its text, so an integer 42 reads back as the string "42".
    switch (value.type) {
    case PlistValue::Type::Dict: {
        auto* dict = new VeDictionary();
        for (const auto& [key, child] : value.dict) {
            VeObject* object = toObject(child);
            dict->setObject(object, key);
            // Dropping the creation reference once the child is stored leaves the container as its
            // only holder.
            object->release();
        }
        return dict;
    }
    case PlistValue::Type::Array: {
        auto* array = new VeArray();
        for (const auto& child : value.array) {
            VeObject* object = toObject(child);
            array->addObject(object);
            object->release();
        }
        return array;
    }
    case PlistValue::Type::True: return new VeString("1");
    case PlistValue::Type::False: return new VeString("0");
    default: return new VeString(value.text);
    }
}

VeObject* rootOfKind(const PlistValue& root, PlistValue::Type wanted, const std::string& source)
{
    // The kind is checked before any conversion, so a root of the wrong kind builds nothing.
    if (root.type != wanted) {
        std::fprintf(stderr, "plist: %s: root is not of the expected kind\n", source.c_str());
        return nullptr;
    }
    return toObject(root);
}

VeObject* readRoot(const std::string& fullPath, PlistValue::Type wanted)
{
    PlistValue root;
    std::string error;
    if (!platform::readPlistFile(fullPath, root, error)) {
        std::fprintf(stderr, "plist: %s\n", error.c_str());
        return nullptr;
    }
    return rootOfKind(root, wanted, fullPath);
}

bool toValue(VeObject* object, PlistValue& out);

void dictToValue(VeDictionary* dict, PlistValue& out)
{
    out.type = PlistValue::Type::Dict;
    // Property-list keys are strings, so integer keys are written as decimal text: key 7 becomes
    // "7".
    const bool intKeys = dict->getDictType() == VeDictionary::kVeDictInt;
    VEDICT_FOREACH(dict, element)
    {
        PlistValue child;
        // A value with no property-list form is dropped together with its key.
        if (!toValue(element->getObject(), child)) continue;
        out.dict.emplace_back(intKeys ? std::to_string(element->getIntKey())
                                      : std::string(element->getStrKey()),
                              std::move(child));
    }
}

bool toValue(VeObject* object, PlistValue& out)
{
    // The type tests run in this order and the first match wins.
    if (auto* str = dynamic_cast<VeString*>(object)) {
        out.type = PlistValue::Type::String;
        out.text = str->getString();
    } else if (auto* dict = dynamic_cast<VeDictionary*>(object)) {
        dictToValue(dict, out);
    } else if (auto* array = dynamic_cast<VeArray*>(object)) {
        out.type = PlistValue::Type::Array;
        VeObject* item = nullptr;
        VEARRAY_FOREACH(array, item)
        {
            PlistValue child;
            if (toValue(item, child)) out.array.push_back(std::move(child));
        }
    } else if (auto* integer = dynamic_cast<VeInteger*>(object)) {
        out.type = PlistValue::Type::Integer;
        out.text = std::to_string(integer->getValue());
    } else if (auto* number = dynamic_cast<VeDouble*>(object)) {
        char text[64];
        // 17 significant digits let a double read back as the same value, and 64 bytes holds any
        // %.17g result.
        std::snprintf(text, sizeof(text), "%.17g", number->getValue());
        out.type = PlistValue::Type::Real;
        out.text = text;
    } else if (auto* flag = dynamic_cast<VeBool*>(object)) {
        out.type = flag->getValue() ? PlistValue::Type::True : PlistValue::Type::False;
    } else {
        return false;
    }
    return true;
}

} // namespace

VeDictionary* plistDictionaryFromFile(const std::string& fullPath)
{
    // The cast holds because rootOfKind only converts a Dict root, and toObject turns a Dict into
    // a VeDictionary.
    return static_cast<VeDictionary*>(readRoot(fullPath, PlistValue::Type::Dict));
}

VeArray* plistArrayFromFile(const std::string& fullPath)
{
    return static_cast<VeArray*>(readRoot(fullPath, PlistValue::Type::Array));
}

VeDictionary* plistDictionaryFromData(const char* data, std::size_t size)
{
    PlistValue root;
    std::string error;
    // Null data is reported as "no data" without calling the parser.
    if (!data || !platform::parsePlist(data, size, root, error)) {
        std::fprintf(stderr, "plist: %s\n", data ? error.c_str() : "no data");
        return nullptr;
    }
    return static_cast<VeDictionary*>(rootOfKind(root, PlistValue::Type::Dict, "data in memory"));
}

bool plistWriteDictionary(VeDictionary* dict, const std::string& fullPath)
{
    if (!dict) return false;
    PlistValue root;
    dictToValue(dict, root);
    std::string error;
    if (!platform::writePlistFile(fullPath, root, error)) {
        std::fprintf(stderr, "plist: %s\n", error.c_str());
        return false;
    }
    return true;
}

VeDictionary* VeDictionary::createWithContentsOfFileRetained(const char* pFileName)
{
    if (!pFileName) return nullptr;
    VeFileUtils* utils = VeFileUtils::sharedFileUtils();
    // The file name is first resolved to a full path; the reader's result, null included, is
    // returned as it stands.
    return utils->createDictionaryWithContentsOfFile(utils->fullPathForFilename(pFileName));
}

VeDictionary* VeDictionary::createWithContentsOfFile(const char* pFileName)
{
    VeDictionary* dict = createWithContentsOfFileRetained(pFileName);
    // Autoreleased, so the caller holds no reference of its own and must retain the dictionary to
    // keep it past the pool's next drain.
    if (dict) dict->autorelease();
    return dict;
}

} // namespace ve

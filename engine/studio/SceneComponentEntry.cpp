#include "engine/studio/SceneComponentEntry.h"

#include "engine/core/VeFileUtils.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/support/VeResourceName.h"
#include "engine/support/VeJson.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ve::extension {

namespace {

// The full path of a file named by the entry; false when the name is not a resource name.
bool resolve(const char* name, std::string& fullPath)
{
    fullPath.clear();
    if (!name) return true;
    // Scene files may arrive with a resource update: their names must not lead elsewhere.
    if (!isConfinedResourceName(name)) {
        std::fprintf(stderr, "scene: resource \"%s\" is outside the resource folders\n", name);
        return false;
    }
    fullPath = VeFileUtils::sharedFileUtils()->fullPathForFilename(name);
    return true;
}

} // namespace

bool readSceneComponentEntry(const rapidjson::Value& json, VeComponent* component, bool acceptPlist,
                             SceneComponentEntry& entry)
{
    DictionaryHelper* dic = DictionaryHelper::instance();
    const char* classname = dic->getStringValue(json, "classname");
    if (!classname) return false;
    entry.classname = classname;
    component->setName(dic->getStringValue(json, "name", classname));

    const rapidjson::Value& fileData = dic->getSubDictionary(json, "fileData");
    if (!fileData.IsObject()) return false;
    const char* path = dic->getStringValue(fileData, "path");
    const char* plist = acceptPlist ? dic->getStringValue(fileData, "plistFile") : nullptr;
    if (!path && !plist) return false;
    if (!resolve(path, entry.path) || !resolve(plist, entry.plistFile)) return false;
    entry.resourceType = dic->getIntValue(fileData, "resourceType", -1);
    return true;
}

bool readSceneJson(const std::string& fullPath, rapidjson::Document& doc)
{
    unsigned long size = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> bytes(
        VeFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "r", &size), &std::free);
    if (!bytes || size == 0 || bytes.get()[0] == 0) return false;
    // The text ends at its first NUL, if any.
    const char* text = reinterpret_cast<const char*>(bytes.get());
    return veParseJson(doc, text, strnlen(text, size));
}

} // namespace ve::extension

/*
 * Reads the common part of a scene component's JSON entry and loads scene files. Entry files are
 * resolved relative to the scene file name that SceneReader records, through resolveResourceName,
 * then to full paths. readSceneJson reads a file into a document, bounding the text at its first 0
 * byte.
 */
#include "engine/studio/SceneComponentEntry.h"

#include "engine/core/VeFileUtils.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/SceneReader.h"
#include "engine/support/VeResourceName.h"
#include "engine/support/VeJson.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ve::extension {

namespace {

// The full path of a file named by the entry; false when the name is refused. Names in scene
// files are taken below the resource roots.
bool resolve(const rapidjson::Value& fileData, const char* key, std::string& fullPath)
{
    fullPath.clear();
    DictionaryHelper* dic = DictionaryHelper::instance();
    // An absent key is not an error: the path stays empty and the entry is accepted.
    if (!dic->getStringValue(fileData, key)) return true;
    const std::string name = resolveResourceName(SceneReader::instance()->getFileName(), "",
                                                 dic->getStringBytes(fileData, key));
    // An empty resolved name means the name was refused, which fails the whole entry.
    if (name.empty()) return false;
    fullPath = VeFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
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
    // The component is named before fileData is checked, so a false result can still leave the
    // name and entry.classname set.
    component->setName(dic->getStringValue(json, "name", classname));

    const rapidjson::Value& fileData = dic->getSubDictionary(json, "fileData");
    if (!fileData.IsObject()) return false;
    const char* path = dic->getStringValue(fileData, "path");
    const char* plist = acceptPlist ? dic->getStringValue(fileData, "plistFile") : nullptr;
    if (!path && !plist) return false;
    if (!resolve(fileData, "path", entry.path) || (plist && !resolve(fileData, "plistFile", entry.plistFile)))
        return false;
    // -1 when the entry gives no resource type.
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
    // strnlen keeps parsing inside the read size when the data has no terminating 0.
    return veParseJson(doc, text, strnlen(text, size));
}

} // namespace ve::extension

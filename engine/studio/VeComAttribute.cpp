/*
 * Attribute component registered with the object factory: loadSettings passes its untyped pointer
 * on as a JSON value, and readFromJson checks the scene entry and its resource type, then parses
 * the named file into the document the component keeps.
 */
#include "engine/studio/VeComAttribute.h"

#include "engine/studio/SceneComponentEntry.h"
#include "engine/ui/ObjectFactory.h"

#include <cstdio>

namespace ve::extension {

VE_UI_REGISTER_CLASS(VeComAttribute, "VeComAttribute")

VeComAttribute::VeComAttribute()
{
    m_strName = "VeComAttribute";
}

VeComAttribute::~VeComAttribute()
{
    VE_SAFE_RELEASE(_attributes);
}

bool VeComAttribute::init()
{
    if (!_attributes) {
        _attributes = VeDictionary::create();
        _attributes->retain();
    }
    return true;
}

bool VeComAttribute::loadSettings(void* r)
{
    // A null pointer fails at once, without any reading.
    return r && readFromJson(*static_cast<const rapidjson::Value*>(r));
}

bool VeComAttribute::readFromJson(const rapidjson::Value& json)
{
    SceneComponentEntry entry;
    // Any resource type other than 0 is refused before any file is opened.
    if (!readSceneComponentEntry(json, this, false, entry) || entry.resourceType != 0) return false;
    if (!loadJsonFile(entry.path.c_str())) {
        std::fprintf(stderr, "scene: attribute file %s cannot be read\n", entry.path.c_str());
        return false;
    }
    return true;
}

bool VeComAttribute::loadJsonFile(const char* fullPath)
{
    return fullPath && readSceneJson(fullPath, _doc);
}

} // namespace ve::extension

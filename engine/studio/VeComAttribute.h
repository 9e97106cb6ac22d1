#pragma once
// A JSON attribute file of a scene's game object, parsed into a document the component keeps.

#include "engine/core/VeComponent.h"
#include "engine/studio/SceneComponentEntry.h"
#include "engine/core/VeDictionary.h"

#include <rapidjson/document.h>

#include <string>

namespace ve::extension {

class VeComAttribute : public VeComponent {
public:
    VeComAttribute();
    ~VeComAttribute() override;
    static VeObject* newInstance() { return newSceneComponent<VeComAttribute>(); }

    bool init() override;
    bool loadSettings(void* r) override;
    // False when the entry is unusable or the attribute file cannot be read or parsed: a
    // component without its data is not attached.
    virtual bool readFromJson(const rapidjson::Value& json);

    bool loadJsonFile(const char* fullPath);
    const rapidjson::Document& getDocument() const { return _doc; }

private:
    VeDictionary* _attributes = nullptr;
    rapidjson::Document _doc;
};

} // namespace ve::extension

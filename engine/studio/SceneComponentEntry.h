#pragma once
// What the render, audio and attribute components read first from their entry of a scene file:
// the name (the class name unless the entry gives one), the resource's files resolved to full
// paths, and its resource type.

#include "engine/core/VeComponent.h"

#include <rapidjson/document.h>

#include <string>

namespace ve::extension {

struct SceneComponentEntry {
    std::string classname;
    std::string path;       // full path, or empty when the entry names none
    std::string plistFile;  // full path, or empty
    int resourceType = -1;
};

// Fills entry and names the component; false when the entry lacks its class name, its
// "fileData", or a file (a plist counts only when acceptPlist), or names a file outside the
// resource roots.
bool readSceneComponentEntry(const rapidjson::Value& json, VeComponent* component, bool acceptPlist,
                             SceneComponentEntry& entry);

// The registered create function of a scene component class: made, initialised, autoreleased.
template <class T>
VeObject* newSceneComponent()
{
    auto* component = new T();
    if (!component->init()) {
        component->release();
        return nullptr;
    }
    return component->autorelease();
}

// Reads and parses a JSON file at a full path; false (and nothing logged) when it cannot be read,
// is empty, starts with a NUL byte, nests too deep or does not parse.
bool readSceneJson(const std::string& fullPath, rapidjson::Document& doc);

} // namespace ve::extension

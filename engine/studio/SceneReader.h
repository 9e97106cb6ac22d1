#pragma once
// Builds a scene editor's file into a tree of plain nodes with their components, and hands the
// file's rules to the trigger manager.

#include "engine/core/VeNode.h"

#include <rapidjson/document.h>

#include <string>

namespace ve::extension {

class SceneReader {
public:
    virtual ~SceneReader() = default;
    static SceneReader* instance();

    // The root node (autoreleased), or null when the file cannot be read or parsed or its root
    // is not a "VeNode".
    VeNode* createNodeWithSceneFile(const char* pszFileName);
    bool readJson(const char* pszFileName, rapidjson::Document& doc);
    VeNode* createObject(const rapidjson::Value& root, VeNode* parent);
    void setPropertyFromJsonDict(const rapidjson::Value& root, VeNode* node);
    // The scene file being (or last) read, as it was asked for.
    const std::string& getFileName() const { return m_strFileName; }

private:
    SceneReader();
    VeNode* createObject(const rapidjson::Value& root, VeNode* parent, int depth);

    VeNode* _pNode = nullptr;  // the last root built; not retained
    std::string m_strFileName;
};

} // namespace ve::extension

/*
 * Builds a scene editor's JSON file into a tree of VeNode objects. createNodeWithSceneFile reads
 * the file, records its name, and then calls createObject. createObject recursively applies each
 * object's position, visibility, tag, z-order, scale and rotation, attaches the components that
 * load, and descends into "gameobjects". The recorded file name must be set before building,
 * because component entries resolve their files against it. Afterwards the whole document goes to
 * TriggerMng.
 */
#include "engine/studio/SceneReader.h"

#include "engine/core/VeComponent.h"
#include "engine/core/VeFileUtils.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/SceneComponentEntry.h"
#include "engine/studio/TriggerMng.h"
#include "engine/studio/VeComAttribute.h"
#include "engine/studio/VeComAudio.h"
#include "engine/studio/VeComController.h"
#include "engine/studio/VeComRender.h"
#include "engine/ui/ObjectFactory.h"

#include <cstdio>
#include <string>

namespace ve::extension {

namespace {

// Game objects nest no deeper than this; deeper ones are left out.
constexpr int kMaxSceneDepth = 256;

} // namespace

SceneReader::SceneReader()
{
    // Each record registers itself; a name registered before keeps its first entry.
    const ObjectFactory::TInfo attribute("VeComAttribute", &VeComAttribute::newInstance);
    const ObjectFactory::TInfo render("VeComRender", &VeComRender::newInstance);
    const ObjectFactory::TInfo audio("VeComAudio", &VeComAudio::newInstance);
    const ObjectFactory::TInfo controller("VeComController", &VeComController::newInstance);
}

SceneReader* SceneReader::instance()
{
    static SceneReader* s_reader = new SceneReader();
    return s_reader;
}

VeNode* SceneReader::createNodeWithSceneFile(const char* pszFileName)
{
    rapidjson::Document doc;
    if (!readJson(pszFileName, doc)) return nullptr;
    // Set before building so that component entries, which resolve names through getFileName, see
    // this file.
    m_strFileName = pszFileName;
    VeNode* root = createObject(doc, nullptr);
    // A failed build keeps the previous root; the triggers are parsed either way.
    if (root) _pNode = root;
    TriggerMng::instance()->parse(doc);
    return root;
}

bool SceneReader::readJson(const char* pszFileName, rapidjson::Document& doc)
{
    if (!pszFileName) return false;
    return readSceneJson(VeFileUtils::sharedFileUtils()->fullPathForFilename(pszFileName), doc);
}

VeNode* SceneReader::createObject(const rapidjson::Value& root, VeNode* parent)
{
    return createObject(root, parent, 0);
}

VeNode* SceneReader::createObject(const rapidjson::Value& root, VeNode* parent, int depth)
{
    DictionaryHelper* dic = DictionaryHelper::instance();
    const char* classname = dic->getStringValue(root, "classname");
    // Only objects whose class is "VeNode" are built; any other entry, and its subtree, is left
    // out.
    if (!classname || std::string(classname) != "VeNode") return nullptr;
    // The root is depth 0 and the check is strict, so depths 0 to 256 are built.
    if (depth > kMaxSceneDepth) {
        std::fprintf(stderr, "scene: game objects nest deeper than %d levels; the rest is left out\n",
                     kMaxSceneDepth);
        return nullptr;
    }

    VeNode* node = VeNode::create();
    // The node is attached before its properties are read, so its z-order and tag at attach time
    // are the defaults of a new node.
    if (parent) parent->addChildWithZOrderAndTag(node, node->getZOrder(), node->getTag());
    setPropertyFromJsonDict(root, node);

    const int components = dic->getArrayCount(root, "components");
    for (int i = 0; i < components; ++i) {
        const rapidjson::Value& entry = dic->getSubDictionaryFromArray(root, "components", i);
        // A null entry stops reading the remaining components, while an entry without a class name
        // is only skipped.
        if (entry.IsNull()) break;
        const char* comName = dic->getStringValue(entry, "classname");
        if (!comName) continue;
        std::string name = comName;
        VeComponent* component = ObjectFactory::instance()->createComponent(name);
        if (!component) continue;
        // The component is autoreleased: one that is not attached goes with the pool.
        if (component->loadSettings(const_cast<rapidjson::Value*>(&entry))) node->addComponent(component);
    }

    const int children = dic->getArrayCount(root, "gameobjects");
    for (int j = 0; j < children; ++j) {
        const rapidjson::Value& child = dic->getSubDictionaryFromArray(root, "gameobjects", j);
        if (child.IsNull()) break;
        // The result is not needed here: a built child is already attached to node.
        createObject(child, node, depth + 1);
    }
    return node;
}

void SceneReader::setPropertyFromJsonDict(const rapidjson::Value& root, VeNode* node)
{
    DictionaryHelper* dic = DictionaryHelper::instance();
    node->setPosition(VePoint(dic->getFloatValue(root, "x"), dic->getFloatValue(root, "y")));
    // Defaults: visible, tag -1, z-order 0, scale 1 and rotation 0 when the keys are absent.
    node->setVisible(dic->getIntValue(root, "visible", 1) != 0);
    node->setTag(dic->getIntValue(root, "objecttag", -1));
    node->setZOrder(dic->getIntValue(root, "zorder", 0));
    node->setScaleX(dic->getFloatValue(root, "scalex", 1.0f));
    node->setScaleY(dic->getFloatValue(root, "scaley", 1.0f));
    node->setRotation(dic->getFloatValue(root, "rotation", 0.0f));
}

} // namespace ve::extension

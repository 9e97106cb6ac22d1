/*
 * Builds one display node from a scene component entry and keeps it in m_pRender with its own
 * retain. readFromJson picks the kind of node from the entry's class name, resource type and path,
 * and makes it directly or through a file-local helper. onEnter places the node under the owner.
 * onExit takes it off with cleanup but keeps the retain, so the same node returns on the next
 * enter. The destructor drops that retain. If no node can be made, the failure is logged, false is
 * returned and any earlier node stays.
 */
#include "engine/studio/VeComRender.h"

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/GUIReader.h"
#include "engine/studio/SceneComponentEntry.h"
#include "engine/tilemap/VeTMXTiledMap.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

#include <cstdio>
#include <string>

namespace ve::extension {

VE_UI_REGISTER_CLASS(VeComRender, "VeComRender")

namespace {

// This is a plain substring test, so "hero.png.bak" also passes a ".png" check.
bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Reads the armature export file and takes the name of the first "armature_data" entry. It
// registers the file with the armature data manager, then creates the armature by that name. If
// the entry names a "selectedactionname", that action is started.
VeNode* createArmature(const rapidjson::Value& json, const std::string& path)
{
    rapidjson::Document doc;
    // A file that cannot be read is reported on stdout, not stderr, and gives no node.
    if (!readSceneJson(path, doc)) {
        std::printf("read json file[%s] error!\n", path.c_str());
        return nullptr;
    }
    DictionaryHelper* dic = DictionaryHelper::instance();
    const char* name = dic->getStringValue(dic->getSubDictionaryFromArray(doc, "armature_data", 0), "name");
    if (!name) {
        std::fprintf(stderr, "scene: armature export %s names no armature\n", path.c_str());
        return nullptr;
    }
    // The file is registered before VeArmature::create looks up the name read from it.
    VeArmatureDataManager::instance()->addArmatureFile(path.c_str());
    VeArmature* armature = VeArmature::create(name);
    if (!armature) return nullptr;
    const char* action = dic->getStringValue(json, "selectedactionname");
    // The action plays only when the entry names one and the armature has an animation object.
    if (action && armature->getAnimation()) armature->getAnimation()->play(action, -1, -1, -1, 10000);
    return armature;
}

VeNode* createParticles(const std::string& path)
{
    VeParticleSystemQuad* particles = VeParticleSystemQuad::create(path.c_str());
    // The system is placed at the owner's origin whatever position the particle file holds.
    if (particles) particles->setPosition(VePoint(0, 0));
    return particles;
}

// A layout file's widget tree in a touch group of its own, which gives it touches.
VeNode* createLayoutGroup(const std::string& path)
{
    // A layout that cannot be read gives no node and no group.
    ui::Widget* root = GUIReader::instance()->widgetFromJsonFile(path.c_str());
    if (!root) return nullptr;
    ui::TouchGroup* group = ui::TouchGroup::create();
    group->addWidget(root);
    return group;
}

// A frame of a sprite sheet whose image sits beside its plist.
VeNode* createSheetSprite(const std::string& frameName, const std::string& plist)
{
    // The texture name swaps the first ".plist" for ".png": "ui/hero.plist" becomes "ui/hero.png".
    const size_t at = plist.find(".plist");
    if (at == std::string::npos) return nullptr;
    const std::string texture = plist.substr(0, at) + ".png";
    VeSpriteFrameCache::instance()->addSpriteFramesWithTextureFile(plist.c_str(), texture.c_str());
    // The frame is looked up by name once the sheet's frames are in the cache; a missing frame
    // gives null.
    return VeSprite::createWithSpriteFrameName(frameName.c_str());
}

} // namespace

VeComRender::VeComRender()
{
    m_strName = "VeComRender";
}

VeComRender::~VeComRender()
{
    VE_SAFE_RELEASE(m_pRender);
}

void VeComRender::onEnter()
{
    // The node keeps the z-order and tag it already has.
    if (m_pOwner && m_pRender) m_pOwner->addChildWithZOrderAndTag(m_pRender, m_pRender->getZOrder(), m_pRender->getTag());
}

void VeComRender::onExit()
{
    // Cleanup stops the node's actions, but the component still holds its retain on m_pRender.
    if (m_pOwner && m_pRender) m_pOwner->removeChildWithCleanup(m_pRender, true);
}

// Retaining before releasing keeps the node alive when it is passed in again as the current node.
void VeComRender::setRenderNode(VeNode* node)
{
    if (node) node->retain();
    VE_SAFE_RELEASE(m_pRender);
    m_pRender = node;
}

bool VeComRender::loadSettings(void* r)
{
    return r && readFromJson(*static_cast<const rapidjson::Value*>(r));
}

bool VeComRender::readFromJson(const rapidjson::Value& json)
{
    SceneComponentEntry entry;
    if (!readSceneComponentEntry(json, this, true, entry)) return false;
    const std::string& kind = entry.classname;
    VeNode* node = nullptr;
    bool known = true;
    // The first matching branch wins. Type 0 entries load from entry.path, and only sprites, tile
    // maps and particles also need the file extension; armatures and "GUIComponent" layouts take
    // any path. Type 1 is a sheet sprite whose path is the frame name and whose plistFile names
    // the sheet.
    if (entry.resourceType == 0 && kind == "VeSprite" && contains(entry.path, ".png"))
        node = VeSprite::create(entry.path.c_str());
    else if (entry.resourceType == 0 && kind == "VeTMXTiledMap" && contains(entry.path, ".tmx"))
        node = VeTMXTiledMap::create(entry.path.c_str());
    else if (entry.resourceType == 0 && kind == "VeParticleSystemQuad" && contains(entry.path, ".plist"))
        node = createParticles(entry.path);
    else if (entry.resourceType == 0 && kind == "VeArmature")
        node = createArmature(json, entry.path);
    else if (entry.resourceType == 0 && kind == "GUIComponent")
        node = createLayoutGroup(entry.path);
    else if (entry.resourceType == 1 && kind == "VeSprite" && contains(entry.plistFile, ".plist"))
        node = createSheetSprite(entry.path, entry.plistFile);
    else
        known = false;
    // known tells a kind whose resource failed to load apart from a kind or type this code does
    // not handle.
    if (!node) {
        std::fprintf(stderr, "scene: %s component \"%s\" (%s, type %d) %s\n", kind.c_str(), getName(),
                     entry.path.c_str(), entry.resourceType, known ? "could not be made" : "is not supported");
        return false;
    }
    // The new node replaces any earlier one, which loses this component's retain.
    setRenderNode(node);
    return true;
}

} // namespace ve::extension

/*
 * Finds parts of a scene file's tagged child nodes by component name and returns them typed, or
 * null with a log line. figure and dialogue go through partNode, which takes a render component's
 * node and then casts it. voice returns the audio component itself. Every lookup accepts a null
 * scene, and both play helpers accept a null figure.
 */
#include "Classes/login/SceneParts.h"

#include "Classes/core/GameLogLayer.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/studio/SceneReader.h"
#include "engine/studio/VeComAudio.h"
#include "engine/studio/VeComRender.h"
#include "engine/ui/TouchGroup.h"

namespace {
// Any break in the chain gives null with one log line: no scene, no child with the tag, no
// component of that name, a component that is not a render component, or no render node.
ve::VeNode* partNode(ve::VeNode* scene, int tag, const char* component)
{
    ve::VeNode* node = scene ? scene->getChildByTag(tag) : nullptr;
    auto* render = node ? dynamic_cast<ve::extension::VeComRender*>(node->getComponent(component)) : nullptr;
    ve::VeNode* shown = render ? render->getRenderNode() : nullptr;
    if (!shown)
        GAME_LOG("scene node %d has no %s", tag, component);
    return shown;
}
} // namespace

ve::VeNode* SceneParts::load(const std::string& file)
{
    ve::VeNode* scene = ve::extension::SceneReader::instance()->createNodeWithSceneFile(file.c_str());
    if (!scene)
        GAME_LOG("scene %s cannot be read", file.c_str());
    return scene;
}

// A render node that is not an armature gives null without a log line; dialogue behaves the same
// for a node that is not a touch group.
ve::extension::VeArmature* SceneParts::figure(ve::VeNode* scene, int tag)
{
    return dynamic_cast<ve::extension::VeArmature*>(partNode(scene, tag, "VeArmature"));
}

ve::ui::TouchGroup* SceneParts::dialogue(ve::VeNode* scene, int tag)
{
    return dynamic_cast<ve::ui::TouchGroup*>(partNode(scene, tag, "GUIComponent"));
}

ve::extension::VeComAudio* SceneParts::voice(ve::VeNode* scene, int tag)
{
    ve::VeNode* node = scene ? scene->getChildByTag(tag) : nullptr;
    auto* audio = node ? dynamic_cast<ve::extension::VeComAudio*>(node->getComponent("VeComAudio")) : nullptr;
    if (!audio)
        GAME_LOG("scene node %d has no VeComAudio", tag);
    return audio;
}

void SceneParts::playOnce(ve::extension::VeArmature* figure, const char* movement)
{
    if (figure)
        figure->getAnimation()->play(movement, -1, -1, 0, 10000);
}

void SceneParts::play(ve::extension::VeArmature* figure, const char* movement)
{
    if (figure)
        figure->getAnimation()->play(movement);
}

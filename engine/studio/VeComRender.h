#pragma once
// Shows one node of a scene's game object: a sprite (from a file or a sheet frame), a tile map,
// a particle system, an armature, or a UI layout in a touch group. The node goes under the game
// object when the component is added to it and leaves when the component is removed.

#include "engine/core/VeComponent.h"
#include "engine/studio/SceneComponentEntry.h"
#include "engine/core/VeNode.h"

#include <rapidjson/document.h>

namespace ve::extension {

class VeComRender : public VeComponent {
public:
    VeComRender();
    ~VeComRender() override;
    static VeObject* newInstance() { return newSceneComponent<VeComRender>(); }

    void onEnter() override;
    void onExit() override;
    bool loadSettings(void* r) override;
    // False (nothing attached) when the entry is unusable or its node cannot be made.
    virtual bool readFromJson(const rapidjson::Value& json);
    virtual VeNode* getRenderNode() { return m_pRender; }
    virtual void setRenderNode(VeNode* node);

private:
    VeNode* m_pRender = nullptr;
};

} // namespace ve::extension

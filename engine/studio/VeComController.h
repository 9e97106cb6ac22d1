#pragma once
// An empty scene controller with input switches, for game code to derive from.

#include "engine/core/VeComponent.h"
#include "engine/studio/SceneComponentEntry.h"
#include "engine/studio/VeInputDelegate.h"

namespace ve::extension {

class VeComController : public VeComponent, public VeInputDelegate {
public:
    VeComController() { m_strName = "VeComController"; }
    static VeObject* newInstance() { return newSceneComponent<VeComController>(); }

    void update(float delta) override {}
    bool init() override { return true; }
    void onEnter() override {}
    void onExit() override {}
};

} // namespace ve::extension

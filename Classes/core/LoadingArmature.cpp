/*
 * Registers the loading export with the shared armature data, builds its "loading" armature,
 * starts its first animation looping and attaches it to the given panel at a fixed point. The node
 * is returned so the caller can remove it when the wait ends.
 */
#include "Classes/core/LoadingArmature.h"

#include "Classes/core/GameLogLayer.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/Widget.h"

namespace {
constexpr int Z_LOADING = 10000;
}

ve::extension::VeArmature* addLoadingArmature(ve::ui::Widget* panel)
{
    // The export is registered before create, which looks the armature up by name among the loaded
    // data.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(LOADING_ARMATURE_FILE);
    ve::extension::VeArmature* loading = ve::extension::VeArmature::create("loading");
    // On a missing armature nothing is added to the panel.
    if (!loading) {
        GAME_LOG("armature \"loading\" of %s is missing; the wait shows no animation", LOADING_ARMATURE_FILE);
        return nullptr;
    }
    loading->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
    panel->addNode(loading, Z_LOADING);
    loading->setPosition(ve::VePoint(512, 307));
    return loading;
}

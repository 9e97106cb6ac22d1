/*
 * Both overlays are plain layers made through createNode; registerCommonScreens here fills only
 * the two layer slots of the core's screens.
 */
#include "Classes/common/OverlayLayers.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/Screens.h"

SysTipLayer* SysTipLayer::create() { return createNode<SysTipLayer>(); }
QuitLayer* QuitLayer::create() { return createNode<QuitLayer>(); }

void registerCommonScreens()
{
    screens::SysTipLayer.set([] { return SysTipLayer::create(); });
    screens::QuitLayer.set([] { return QuitLayer::create(); });
}

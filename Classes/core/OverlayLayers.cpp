/*
 * Factory functions for the system-tip and quit overlay layers, each built through createNode.
 */
#include "Classes/core/OverlayLayers.h"

#include "Classes/core/CreateNode.h"

SysTipLayer* SysTipLayer::create() { return createNode<SysTipLayer>(); }
QuitLayer* QuitLayer::create() { return createNode<QuitLayer>(); }

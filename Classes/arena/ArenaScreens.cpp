/*
 * Registers factories that build the arena, trial tower and random checkpoint layers with their
 * screen slots. The tower slot's factory takes a tower id.
 */
#include "Classes/arena/ArenaScreens.h"

#include "Classes/arena/PrepareArenaLayerNew.h"
#include "Classes/arena/RandomCheckPointLayer.h"
#include "Classes/arena/TrialSelTowerLayerNew.h"
#include "Classes/core/Screens.h"

void registerArenaScreens()
{
    screens::PrepareArenaLayerNew.set([] { return PrepareArenaLayerNew::create(); });
    screens::TrialSelTowerLayerNew.set([] { return TrialSelTowerLayerNew::create(); });
    screens::TrialSelTowerLayerNewWithTowerId.set([](int towerId) { return TrialSelTowerLayerNew::createWithTowerId(towerId); });
    screens::RandomCheckPointLayer.set([] { return RandomCheckPointLayer::create(); });
}

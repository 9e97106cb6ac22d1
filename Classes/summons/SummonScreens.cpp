/*
 * Puts a factory into the summon entry slot that builds the type screen for the type it is given.
 */
#include "Classes/summons/SummonScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"

void registerSummonScreens()
{
    screens::YingLingDianTypeLayerNew.set([](int type) { return YingLingDianTypeLayerNew::create(type); });
}

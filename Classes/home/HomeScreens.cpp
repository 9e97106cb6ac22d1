/*
 * Registers the factories that create the main map and money bar screens.
 */
#include "Classes/home/HomeScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/home/MainMapLayer.h"
#include "Classes/home/MainMenuMoney.h"

void registerHomeScreens()
{
    screens::MainMapLayer.set([] { return MainMapLayer::create(); });
    screens::MainMenuMoney.set([] { return MainMenuMoney::create(); });
}

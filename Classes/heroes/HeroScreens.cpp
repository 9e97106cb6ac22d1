#include "Classes/heroes/HeroScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/heroes/BuyCoinTipLayer.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "Classes/heroes/BuyPhysicalTipLayer.h"
#include "Classes/heroes/TeamSelLayer.h"

namespace screens {
ScreenSlot<int> StarterSelLayer("StarterSelLayer");
ScreenSlot<int> AlterSelLayer("AlterSelLayer");
ScreenSlot<int> StoneSelLayer("StoneSelLayer");
} // namespace screens

void registerHeroScreens()
{
    screens::TeamSelLayer.set([] { return TeamSelLayer::create(); });
    screens::BuyDiamondLayer.set([] { return BuyDiamondLayer::create(); });
    screens::BuyCoinTipLayer.set([] { return BuyCoinTipLayer::create(); });
    screens::BuyPhysicalTipLayer.set([] { return BuyPhysicalTipLayer::create(); });
}

/*
 * Defines the three battle-array picker slots and gives every hero-area screen slot a factory. The
 * three picker factories take the array index and pass it to the new screen before returning it.
 * The other factories take no argument and return the screen as created.
 */
#include "Classes/heroes/HeroScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/heroes/AlterSelLayer.h"
#include "Classes/heroes/BuyCoinTipLayer.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "Classes/heroes/BuyPhysicalTipLayer.h"
#include "Classes/heroes/RuneCompoundUILayer.h"
#include "Classes/heroes/RunePromotionUILayer.h"
#include "Classes/heroes/StarterSelLayer.h"
#include "Classes/heroes/StoneSelLayer.h"
#include "Classes/heroes/TeamSelLayer.h"

namespace screens {
ScreenSlot<int> StarterSelLayer("StarterSelLayer");
ScreenSlot<int> AlterSelLayer("AlterSelLayer");
ScreenSlot<int> StoneSelLayer("StoneSelLayer");
} // namespace screens

namespace {
// A picker edits the array it is given from the start.
template <class Picker>
Picker* picker(Picker* screen, int array)
{
    // A null from create is passed through unchanged, so the slot's caller gets null and no index
    // is set.
    if (screen)
        screen->setArrayIndex(array);
    return screen;
}
} // namespace

void registerHeroScreens()
{
    screens::TeamSelLayer.set([] { return TeamSelLayer::create(); });
    screens::BuyDiamondLayer.set([] { return BuyDiamondLayer::create(); });
    screens::BuyCoinTipLayer.set([] { return BuyCoinTipLayer::create(); });
    screens::BuyPhysicalTipLayer.set([] { return BuyPhysicalTipLayer::create(); });
    // The explicit return type turns each picker's own pointer into the ve::VeLayer* the slot
    // stores.
    screens::StarterSelLayer.set([](int array) -> ve::VeLayer* { return picker(StarterSelLayer::create(), array); });
    screens::AlterSelLayer.set([](int array) -> ve::VeLayer* { return picker(AlterSelLayer::create(), array); });
    screens::StoneSelLayer.set([](int array) -> ve::VeLayer* { return picker(StoneSelLayer::create(), array); });
    screens::RuneCompoundUILayer.set([] { return RuneCompoundUILayer::create(); });
    screens::RunePromotionUILayer.set([] { return RunePromotionUILayer::create(); });
}

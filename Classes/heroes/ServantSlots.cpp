/*
 * Range-checks a servant-pack index before the pack is read; an id type of 0 or -1 counts as a
 * slot without hero.
 */
#include "Classes/heroes/ServantSlots.h"

#include "Classes/core/LogicPlayer.h"

bool servantSlotHoldsHero(int packIndex)
{
    if (packIndex < 0 || packIndex >= LogicPlayer::getMaxServantNum())
        return false;
    const int id = LogicPlayer::instance().getServantPack(packIndex).getIdType();
    return id != 0 && id != -1;
}

bool ownsAnyHero()
{
    // The scan stops at the first slot that holds a hero.
    for (int p = 0; p < LogicPlayer::getMaxServantNum(); ++p) {
        if (servantSlotHoldsHero(p))
            return true;
    }
    return false;
}

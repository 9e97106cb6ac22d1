/*
 * Hands a screen its summon result from the egg module's queue. Without a request number each call
 * pops one result. With one, nothing is taken while that request is still waited on, then every
 * queued result is popped and only the last one is kept.
 */
#include "Classes/summons/SummonResultWatch.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/EggModule.h"

bool SummonResultWatch::take(std::vector<unsigned int>& out)
{
    EggModule& eggs = EggModule::instance();
    if (!m_bHasRequest)
        return eggs.popPickServant(out);
    if (WaitRequestLayer::isWaiting(m_seq))
        return false;
    bool found = false;
    std::vector<unsigned int> result;
    // Each pass swaps the newer result into out, so out ends holding the last one popped. Each
    // earlier one is logged and dropped.
    while (eggs.popPickServant(result)) {
        if (found)
            GAME_LOG("an earlier summon's result came late and is not shown");
        out.swap(result);
        found = true;
    }
    return found;
}

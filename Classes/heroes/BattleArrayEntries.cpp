/*
 * Cleans a server battle array to exactly ten entries by padding or cutting it. It then walks the
 * array once and sets to -1 each entry that names no hero or repeats an earlier one. The second
 * overload only supplies servantSlotHoldsHero as the judge.
 */
#include "Classes/heroes/BattleArrayEntries.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/heroes/ServantSlots.h"

#include <set>

namespace battlearray {

std::vector<int> heroEntries(std::vector<int> entries, const std::function<bool(int)>& holdsHero,
                             const std::string& where)
{
    entries.resize(kHeroEntries, -1);
    std::set<int> seen;
    for (size_t i = 0; i < entries.size(); ++i) {
        int& entry = entries[i];
        if (entry == -1)
            continue;
        if (!holdsHero(entry)) {
            GAME_LOG("%s: battle-array entry %zu names servant slot %d, which holds no hero; shown empty", where.c_str(), i,
                     entry);
            entry = -1;
        } else if (!seen.insert(entry).second) {
            GAME_LOG("%s: battle-array entry %zu repeats servant slot %d; shown empty", where.c_str(), i, entry);
            entry = -1;
        }
    }
    return entries;
}

std::vector<int> heroEntries(std::vector<int> entries, const std::string& where)
{
    return heroEntries(std::move(entries), servantSlotHoldsHero, where);
}

} // namespace battlearray

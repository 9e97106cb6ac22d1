#include "Classes/heroes/BattleArrayEntries.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"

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
    return heroEntries(std::move(entries), holdsHero, where);
}

bool holdsHero(int packIndex)
{
    if (packIndex < 0 || packIndex >= LogicPlayer::getMaxServantNum())
        return false;
    const int id = LogicPlayer::instance().getServantPack(packIndex).getIdType();
    return id != 0 && id != -1;
}

bool ownsAnyHero()
{
    for (int p = 0; p < LogicPlayer::getMaxServantNum(); ++p) {
        if (holdsHero(p))
            return true;
    }
    return false;
}

} // namespace battlearray

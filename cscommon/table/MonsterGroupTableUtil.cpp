/*
 * Turns a monster group row into the enemy lineup: formation ids become initial servant records
 * and the four sign columns become a gesture list.
 */
#include "cscommon/table/MonsterGroupTableUtil.h"

#include "cscommon/table/ServantUtil.h"

MonsterGroupTableUtil* MonsterGroupTableUtil::instance() {
    // A plain function-local static built on the first call, not the NeverDestroyed wrapper the
    // tables use.
    static MonsterGroupTableUtil sInstance;
    return &sInstance;
}

std::vector<int> MonsterGroupTableUtil::getMonsterGestures(const MonsterGroupElement& g) const {
    return {g.SIGN1, g.SIGN2, g.SIGN3, g.SIGN4};
}

std::vector<PBPlayerServantCoreWraper> MonsterGroupTableUtil::getMonsterServants(const MonsterGroupElement& g) const {
    std::vector<PBPlayerServantCoreWraper> servants;
    // Always yields ten entries; getInitServant is called with 0 as its second argument for every
    // slot.
    for (int id : {g.FORMATION1, g.FORMATION2, g.FORMATION3, g.FORMATION4, g.FORMATION5, g.FORMATION6, g.FORMATION7,
                   g.FORMATION8, g.FORMATION9, g.FORMATION10})
        servants.push_back(getInitServant(id, 0));
    return servants;
}

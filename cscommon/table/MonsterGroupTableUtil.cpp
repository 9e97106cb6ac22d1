#include "cscommon/table/MonsterGroupTableUtil.h"

MonsterGroupTableUtil* MonsterGroupTableUtil::instance() {
    static MonsterGroupTableUtil sInstance;
    return &sInstance;
}

std::vector<int> MonsterGroupTableUtil::getMonsterGestures(const MonsterGroupElement& g) const {
    return {g.SIGN1, g.SIGN2, g.SIGN3, g.SIGN4};
}

#pragma once
// Enemy side of a monster group met on a cell map.
#include <vector>

#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/table/MonsterGroupTable.h"

class MonsterGroupTableUtil {
public:
    static MonsterGroupTableUtil* instance();
    bool initialize() { return true; }

    // The initial servant of each of FORMATION1..FORMATION10 (a default record for an
    // empty place).
    std::vector<PBPlayerServantCoreWraper> getMonsterServants(const MonsterGroupElement& group) const;
    // SIGN1..SIGN4.
    std::vector<int> getMonsterGestures(const MonsterGroupElement& group) const;

private:
    MonsterGroupTableUtil() = default;
};

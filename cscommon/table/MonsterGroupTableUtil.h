#pragma once
// Enemy side of a monster group met on a cell map.
#include <vector>

#include "cscommon/table/MonsterGroupTable.h"

class MonsterGroupTableUtil {
public:
    static MonsterGroupTableUtil* instance();
    bool initialize() { return true; }

    // SIGN1..SIGN4.
    std::vector<int> getMonsterGestures(const MonsterGroupElement& group) const;

private:
    MonsterGroupTableUtil() = default;
};

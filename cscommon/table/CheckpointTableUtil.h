#pragma once
// Enemy line-up and runes of a campaign section, per star (difficulty) 1..3.
#include <vector>

#include "cscommon/table/CheckpointTable.h"

class CheckpointTableUtil {
public:
    static CheckpointTableUtil* instance();
    bool initialize() { return true; }

    // Ten formation cells: slots 1..9, then the tenth (column FORMATIONs0).
    std::vector<int> getMonsterGroup(const CheckpointElement& checkpoint, int star) const;
    // Four rune ids (SIGNs1..SIGNs4).
    std::vector<int> getMonsterGroupGesture(const CheckpointElement& checkpoint, int star) const;

private:
    CheckpointTableUtil() = default;
};

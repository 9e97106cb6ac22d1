#pragma once
// Test only, until the battle host screens exist: a bare screen that shows one battle the way
// a host does (a battle field layer from a battle-state file, added as its child) and does
// nothing when it ends, so a script can watch the whole battle and its end.
#include "engine/layers/VeLayer.h"

#include <string>

class BattleFieldLayer;

namespace scriptrun {

class BattleTestHost : public ve::VeLayer {
public:
    // Null, with the reason in `error`, when the file or the battle cannot be used.
    static BattleTestHost* create(const std::string& stateFile, std::string& error);
    BattleFieldLayer* field() const { return m_pField; }

private:
    BattleFieldLayer* m_pField = nullptr;
};

// The battle field on stage, or null.
BattleFieldLayer* battleOnStage();
// Whether a backup of the field is running in from the edge of the screen.
bool backupRunningIn(BattleFieldLayer* field);

} // namespace scriptrun

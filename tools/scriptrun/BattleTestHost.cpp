/*
 * Shows a battle for scripted runs and inspects it. create builds a host layer holding a
 * BattleFieldLayer made from a battle-state file. battleOnStage finds such a field among the shown
 * nodes, and backupRunningIn compares the field's role nodes with their places.
 */
#include "tools/scriptrun/BattleTestHost.h"

#include "tools/scriptrun/Stage.h"

#include <algorithm>

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/BattleRoleLayer.h"
#include "tools/battlesim/BattleStateFile.h"

namespace scriptrun {

BattleTestHost* BattleTestHost::create(const std::string& stateFile, std::string& error)
{
    // The player draws the left side's runes; casts the file scripts are the simulator's.
    BattleSetup setup;
    if (!loadBattleStateFile(stateFile, setup, error))
        return nullptr;
    auto* host = new BattleTestHost();
    if (!host->init()) {
        host->release();
        error = "the host layer could not be made";
        return nullptr;
    }
    host->autorelease();
    host->m_pField = BattleFieldLayer::create(setup.state);
    if (!host->m_pField) {
        error = "the battle field refused the state (see velm.log)";
        return nullptr;
    }
    host->addChild(host->m_pField);
    return host;
}

BattleFieldLayer* battleOnStage()
{
    // The first BattleFieldLayer found among shownNodes is returned.
    for (ve::VeNode* node : shownNodes())
        if (auto* field = dynamic_cast<BattleFieldLayer*>(node))
            return field;
    return nullptr;
}

bool backupRunningIn(BattleFieldLayer* field)
{
    BattleRoleLayer* roles = field->getRoleLayer();
    // Casters stay between the outermost places; a backup comes from beyond its side's edge.
    float leftEdge = 1e9f, rightEdge = -1e9f;
    // Positions 0..5 are the left side and 6..11 the right; the edges are the leftmost left place
    // and the rightmost right place.
    for (int p = 0; p < 12; ++p) {
        const float x = roles->getRole(p).position.x;
        if (p < 6)
            leftEdge = std::min(leftEdge, x);
        else
            rightEdge = std::max(rightEdge, x);
    }
    for (int p = 0; p < 12; ++p) {
        const BattleRoleLayer::RoleShowData& role = roles->getRole(p);
        if (!role.root || !role.armature)
            continue;
        const float x = role.root->getPosition().x;
        // A role counts as running in when its node stands more than 10 beyond its side's edge; on
        // the right it must also be at or left of x 1152. Roles without a root node or an armature
        // are skipped.
        if (p < 6 ? x < leftEdge - 10 : (x > rightEdge + 10 && x <= 1152))
            return true;
    }
    return false;
}

} // namespace scriptrun

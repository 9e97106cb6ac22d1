#include "tools/scriptrun/BattleTestHost.h"

#include "tools/scriptrun/Stage.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/BattleRoleLayer.h"
#include "tools/battlesim/BattleStateFile.h"

namespace scriptrun {

BattleTestHost* BattleTestHost::create(const std::string& stateFile, std::string& error)
{
    BattleState state;
    if (!loadBattleStateFile(stateFile, state, error))
        return nullptr;
    auto* host = new BattleTestHost();
    if (!host->init()) {
        host->release();
        error = "the host layer could not be made";
        return nullptr;
    }
    host->autorelease();
    host->m_pField = BattleFieldLayer::create(state);
    if (!host->m_pField) {
        error = "the battle field refused the state (see velm.log)";
        return nullptr;
    }
    host->addChild(host->m_pField);
    return host;
}

BattleFieldLayer* battleOnStage()
{
    for (ve::VeNode* node : shownNodes())
        if (auto* field = dynamic_cast<BattleFieldLayer*>(node))
            return field;
    return nullptr;
}

bool backupRunningIn(BattleFieldLayer* field)
{
    BattleRoleLayer* roles = field->getRoleLayer();
    for (int p = 0; p < 12; ++p) {
        const BattleRoleLayer::RoleShowData& role = roles->getRole(p);
        if (!role.root || !role.armature)
            continue;
        // Casters run towards the other side and back; a backup comes from its own edge.
        const float x = role.root->getPosition().x;
        if (p < 6 ? x < role.position.x : (x > role.position.x && x <= 1152))
            return true;
    }
    return false;
}

} // namespace scriptrun

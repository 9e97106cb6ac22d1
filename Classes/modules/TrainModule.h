#pragma once
// Servant levelling and skill training. Results arrive through the player model's sync
// stream; the module keeps, per training slot, the skills the servant had when it started.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <vector>

class TrainModule : public ModuleShell {
public:
    static constexpr int TRAIN_SLOT_NUM = 5;
    static constexpr unsigned short NOT_SENT = 0xFFFF;

    static TrainModule& instance();

    SendResult upServant(int servantIndex, const std::vector<int>& expServants);
    // Only slots 2 to 4 can be opened; for any other nothing is sent and seq is NOT_SENT.
    SendResult requestOpenTrainSlot(int slot);
    SendResult requestTrainServant(int slot, int servantIndex);
    SendResult requestFinishTrainWithDiamond(int slot);
    SendResult requestTrainCheckResult(int slot);
    SendResult requestForgetSkill(int servantIndex, int skillSlot);
    // Slots outside 0 to 4 are ignored (set) or give an empty list (get).
    void setTrainSlotSkills(const std::vector<int>& skills, int slot);
    std::vector<int> getTrainSlotSkills(int slot) const;

    ErrorCode registerMsg() override;
    TrainModule() : ModuleShell(MODULE_TRAIN) {}

private:
    std::vector<std::vector<int>> m_slotSkills;
};

/*
 * Sends servant upgrade and training-slot requests and keeps, for each of the TRAIN_SLOT_NUM
 * slots, a skill list that the screens set and read back; these lists exist only after registerMsg
 * has sized them.
 */
#include "Classes/modules/TrainModule.h"

namespace {
TrainModule g_module;

// Valid indices are 0 to TRAIN_SLOT_NUM - 1, that is 0 to 4.
bool isSlot(int slot) { return slot >= 0 && slot < TrainModule::TRAIN_SLOT_NUM; }
} // namespace

TrainModule& TrainModule::instance() { return g_module; }

SendResult TrainModule::upServant(int servantIndex, const std::vector<int>& expServants)
{
    VE_ASSERT(expServants.size() < PLAYER_MAX_SERVANT, "expServant.size() < PLAYER_MAX_SERVANT");
    CSUpgradeServantWraper request;
    request.setUpServant(servantIndex);
    // Each exp servant goes to the request position that matches its place in the vector, counting
    // up from 0.
    for (size_t i = 0; i < expServants.size(); ++i)
        request.setExpServants(static_cast<int>(i), expServants[i]);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrainModule::requestOpenTrainSlot(int slot)
{
    // Slots 0 and 1 and anything above 4 are refused before a request is built; NOT_SENT in the
    // result tells the caller that nothing went out.
    if (slot < 2 || slot > 4)
        return SendResult{NOT_SENT, false};
    CSTrainOpenSlotWraper request;
    request.setTrainSlot(slot);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrainModule::requestTrainServant(int slot, int servantIndex)
{
    CSTrainServantWraper request;
    request.setTrainSlot(slot);
    request.setServantIndex(servantIndex);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrainModule::requestFinishTrainWithDiamond(int slot)
{
    CSFinishTrainWraper request;
    request.setTrainSlot(slot);
    // This request always asks to pay with diamonds; 1 is the value it sets.
    request.setUseDiamond(1);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrainModule::requestTrainCheckResult(int slot)
{
    CSTrainCheckResultWraper request;
    request.setTrainSlot(slot);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult TrainModule::requestForgetSkill(int servantIndex, int skillSlot)
{
    CSForgetSkillWraper request;
    request.setServantIndex(servantIndex);
    request.setSkillSlot(skillSlot);
    return LogicPlayer::sendGameMsg(request, true);
}

void TrainModule::setTrainSlotSkills(const std::vector<int>& skills, int slot)
{
    // The size check also matters: before registerMsg has sized the lists, a set is ignored and a
    // get returns an empty list.
    if (isSlot(slot) && slot < static_cast<int>(m_slotSkills.size()))
        m_slotSkills[static_cast<size_t>(slot)] = skills;
}

std::vector<int> TrainModule::getTrainSlotSkills(int slot) const
{
    if (!isSlot(slot) || slot >= static_cast<int>(m_slotSkills.size()))
        return {};
    return m_slotSkills[static_cast<size_t>(slot)];
}

ErrorCode TrainModule::registerMsg()
{
    // No message is connected here. Each slot starts with five zero entries, and calling this
    // again resets every slot's list.
    m_slotSkills.assign(TRAIN_SLOT_NUM, std::vector<int>(5, 0));
    return EC_SUCCESS;
}

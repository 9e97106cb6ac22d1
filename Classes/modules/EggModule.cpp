/*
 * Sends summon requests and keeps two kinds of answer. The counts left per egg type go in
 * m_groups, which registerMsg sizes. The hero ids of each draw go in a capped queue that is read
 * oldest first.
 */
#include "Classes/modules/EggModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"
#include "Classes/net/Signal.h"

namespace {
EggModule g_module;

// Entering and leaving share one message, told apart by the data field, EGG_ENTER 21 or EGG_LEAVE
// 22, with the egg type beside it.
SendResult sendEgg(int type, int data)
{
    CSEggWraper request;
    request.setType(type);
    request.setData(data);
    return LogicPlayer::sendGameMsg(request, true);
}
} // namespace

EggModule& EggModule::instance() { return g_module; }

SendResult EggModule::sendEggEnter(int type) { return sendEgg(type, EGG_ENTER); }

SendResult EggModule::sendEggLeave(int type) { return sendEgg(type, EGG_LEAVE); }

SendResult EggModule::requestPickEgg(int pickType, int picknumType)
{
    CSPickEggWraper request;
    request.setPickType(pickType);
    request.setPicknumType(picknumType);
    return LogicPlayer::sendGameMsg(request, true);
}

std::vector<int> EggModule::getEggLeft(int type) const
{
    // An out-of-range type, or any type asked for before registerMsg has sized m_groups, gives an
    // empty vector. Type 0 does too, as its counts are never assigned.
    if (type < 0 || type >= static_cast<int>(m_groups.size()))
        return {};
    return m_groups[static_cast<size_t>(type)].left;
}

bool EggModule::popPickServant(std::vector<unsigned int>& out) { return qx::popOldest(m_picked, out); }

// Only egg types 1 to 3 keep counts; any other type has nowhere to go.
ErrorCode EggModule::msgEggLeft(const SCEggLeftWraper& msg)
{
    const int type = msg.getType();
    if (type < 1 || type >= static_cast<int>(m_groups.size())) {
        qx::countFault("egg counts", "of unknown egg types dropped");
        return EC_SUCCESS;
    }
    std::vector<int>& left = m_groups[static_cast<size_t>(type)].left;
    for (int i = 0; i < EGG_LEFT_NUM; ++i)
        left[static_cast<size_t>(i)] = msg.getLeft(i);
    // Signalled only after all EGG_LEFT_NUM counts are written, so a listener reading getEggLeft
    // sees the whole update.
    Signal::instance().triggerSignal(SIGNAL_EGG_LEFT, 0);
    return EC_SUCCESS;
}

ErrorCode EggModule::msgPickServant(const SCPickServantWraper& msg)
{
    std::vector<unsigned int> ids;
    // Ten slots are read and -1 marks an empty one, e.g. 5, -1, 7 with the rest -1 queues the ids
    // 5 and 7.
    for (int i = 0; i < 10; ++i) {
        const int id = msg.getServantTypeId(i);
        if (id != -1)
            ids.push_back(static_cast<unsigned int>(id));
    }
    // An answer naming no hero is queued as well (empty): the result screen waiting for it
    // says that no hero came and goes back, where it would otherwise wait forever.
    qx::pushCapped(m_picked, std::move(ids), "picked servants");
    return EC_SUCCESS;
}

ErrorCode EggModule::registerMsg()
{
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    mgr.msgConnect(*this, &EggModule::msgEggLeft);
    mgr.msgConnect(*this, &EggModule::msgPickServant);
    m_groups.assign(EGG_TYPE_NUM, EggGroup{});
    for (int t = 1; t < EGG_TYPE_NUM; ++t)
        m_groups[static_cast<size_t>(t)].left.assign(EGG_LEFT_NUM, 0);
    return EC_SUCCESS;
}

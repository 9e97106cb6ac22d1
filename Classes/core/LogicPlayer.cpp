#include "Classes/core/LogicPlayer.h"

#include "Classes/net/Signal.h"

LogicPlayer& LogicPlayer::instance()
{
    static LogicPlayer s_instance;
    return s_instance;
}

void LogicPlayer::setRequestSeqNum(int seq)
{
    m_requestSeqNum = static_cast<unsigned short>(seq);
    onDataChange(KEY_REQUEST_SEQ_NUM);
}

unsigned short LogicPlayer::nextRequestSeqNum()
{
    unsigned short next = static_cast<unsigned short>(m_requestSeqNum + 1);
    if (next == 0)
        next = 1;
    setRequestSeqNum(next);
    return next;
}

void LogicPlayer::setBaseNickName(const std::string& name) { m_baseNickName = name; }

void LogicPlayer::setSysTime(int64_t time) { m_sysTime = time; }

void LogicPlayer::setSyncDataFlushOver(int value) { m_syncDataFlushOver = value; }

void LogicPlayer::onDataChange(int key, int index)
{
    if (key == KEY_REQUEST_SEQ_NUM)
        WaitRequestLayer::removeWaitRequest(m_requestSeqNum);
    else if (key == KEY_SERVANT_PACK)
        Signal::instance().triggerSignal(SIGNAL_SERVANT_PACK, index);
}

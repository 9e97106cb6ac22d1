/*
 * Builds outgoing rune, shop, task and chat requests, and reads the replies about rune
 * compounding, task completion, module task prizes and chat. Request wrappers store fields through
 * setters. toPB copies them into a new protobuf message, and toString serializes it with
 * netsync_detail::serialize. Reply wrappers take raw bytes in fromArray, which returns
 * netsync_detail::parseInto's result, then expose the fields copied by init through getters.
 */
#pragma once
// Wrappers of rune compounding and promotion, item buying, tasks and chat.

#include "cscommon/msg/PlayerRecordWrapers.h"

class CSRuneCompondWraper {
public:
    void setRuneTypeId(int v) { m_RuneTypeId = v; }
    CSRuneCompond toPB() const
    {
        CSRuneCompond pb;
        pb.set_runetypeid(m_RuneTypeId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_RuneTypeId = -1;
};

class CSRuneUpLevelWraper {
public:
    // Exactly two rune slots, each -1 until written. toPB sends both, so setting only index 0
    // sends the second slot as -1.
    CSRuneUpLevelWraper() : m_RuneIndex(2, -1) {}
    // Writes one slot at a time. WRAPER_CHECK_INDEX checks the index against the two slots first.
    void setRuneIndex(int index, int value)
    {
        WRAPER_CHECK_INDEX(index, m_RuneIndex);
        m_RuneIndex[index] = value;
    }
    int sizeRuneIndex() const { return static_cast<int>(m_RuneIndex.size()); }
    CSRuneUpLevel toPB() const
    {
        CSRuneUpLevel pb;
        netsync_detail::appendAll(pb.mutable_runeindex(), m_RuneIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::vector<int32_t> m_RuneIndex;
};

class SCRuneCompondWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCRuneCompond>(*this, data, length);
    }
    void init(const SCRuneCompond& pb)
    {
        // Both fields read -1 until init runs.
        m_Success = pb.success();
        m_RuneTypeID = pb.runetypeid();
    }
    int getSuccess() const { return m_Success; }
    int getRuneTypeID() const { return m_RuneTypeID; }

private:
    int32_t m_Success = -1;
    int32_t m_RuneTypeID = -1;
};

class CSBuyItemWraper {
public:
    void setItemType(int v) { m_ItemType = v; }
    void setPara1(int v) { m_Para1 = v; }
    CSBuyItem toPB() const
    {
        CSBuyItem pb;
        pb.set_itemtype(m_ItemType);
        pb.set_para1(m_Para1);
        // Para2 has no setter, so every request carries it as -1.
        pb.set_para2(m_Para2);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_ItemType = -1;
    int32_t m_Para1 = -1;
    int32_t m_Para2 = -1;
};

class CSTaskGetRewardWraper {
public:
    void setTaskID(int v) { m_TaskID = v; }
    CSTaskGetReward toPB() const
    {
        CSTaskGetReward pb;
        pb.set_taskid(m_TaskID);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // The task id defaults to 0, unlike the -1 defaults of most request fields.
    int32_t m_TaskID = 0;
};

class CSTaskIsFinishedWraper {
public:
    void setTaskID(int v) { m_TaskID = v; }
    CSTaskIsFinished toPB() const
    {
        CSTaskIsFinished pb;
        pb.set_taskid(m_TaskID);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TaskID = 0;
};

class SCIsTaskFinishedWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCIsTaskFinished>(*this, data, length);
    }
    void init(const SCIsTaskFinished& pb) { m_IsFinished = pb.isfinished(); }
    int getIsFinished() const { return m_IsFinished; }

private:
    int32_t m_IsFinished = 0;
};

class SCNoticeModuleTaskPrizeWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCNoticeModuleTaskPrize>(*this, data, length);
    }
    void init(const SCNoticeModuleTaskPrize& pb)
    {
        // An absent prize resets the stored prize to a default wrapper, so an earlier reply's
        // prize does not carry over.
        if (pb.has_prize()) m_Prize.init(pb.prize());
        else m_Prize = PBBattlePrizeWraper();
    }
    const PBBattlePrizeWraper& getPrize() const { return m_Prize; }

private:
    PBBattlePrizeWraper m_Prize;
};

class CSTalkMsgWraper {
public:
    void setToPlayer(int64_t v) { m_ToPlayer = v; }
    void setMsg(const std::string& v) { m_Msg = v; }
    CSTalkMsg toPB() const
    {
        CSTalkMsg pb;
        pb.set_toplayer(m_ToPlayer);
        pb.set_msg(m_Msg);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // The target player is sent as -1 when setToPlayer is never called.
    int64_t m_ToPlayer = -1;
    std::string m_Msg;
};

class SCTalkWraper {
public:
    bool fromArray(const void* data, int length) { return netsync_detail::parseInto<SCTalk>(*this, data, length); }
    void init(const SCTalk& pb)
    {
        m_FromPlayer = pb.fromplayer();
        m_ToPlayer = pb.toplayer();
        m_NickName = pb.nickname();
        m_Msg = pb.msg();
    }
    int64_t getFromPlayer() const { return m_FromPlayer; }
    int64_t getToPlayer() const { return m_ToPlayer; }
    const std::string& getNickName() const { return m_NickName; }
    const std::string& getMsg() const { return m_Msg; }
    // Replace the nickname or text copied by init; a later init overwrites them again.
    void setNickName(const std::string& v) { m_NickName = v; }
    void setMsg(const std::string& v) { m_Msg = v; }

private:
    int64_t m_FromPlayer = -1;
    int64_t m_ToPlayer = -1;
    std::string m_NickName;
    std::string m_Msg;
};

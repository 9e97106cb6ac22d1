/*
 * Builds outgoing protobuf messages for the player's own actions and reads the matching replies.
 * The wrappers with setters, toPB and toString work fill-then-send. Each setter stores one field,
 * toPB copies every stored field into a fresh message, and toString serializes that message
 * through netsync_detail::serialize, so setters must run before toString. The wrappers with
 * fromArray, init and getters work the other way. fromArray hands the raw bytes and the wrapper to
 * netsync_detail::parseInto and returns its result, init copies fields out of a parsed message,
 * and getters read those copies.
 */
#pragma once
// Wrappers of the player's own state: battle arrays, main task, tutorial steps,
// renaming and store receipts, with the server's answers.

#include "cscommon/msg/PlayerRecordWrapers.h"

class CSBattleArrayWraper {
public:
    // The ten slots start at -1, so a request sent without setBattleCharIndex carries ten -1
    // entries after the array and captain indexes.
    CSBattleArrayWraper() : m_BattleCharIndex(10, -1) {}
    void setArrayIndex(int v) { m_ArrayIndex = v; }
    void setCaptainIndex(int v) { m_CaptainIndex = v; }
    void setBattleCharIndex(const std::vector<int32_t>& v)
    {
        // The whole vector is replaced at once, and its size must match the ten slots the
        // constructor made. A nine-entry vector trips the assertion instead of shortening the
        // message.
        VE_ASSERT(v.size() == m_BattleCharIndex.size(), "battle array request needs exactly 10 heroes");
        m_BattleCharIndex = v;
    }
    CSBattleArray toPB() const
    {
        CSBattleArray pb;
        pb.set_arrayindex(m_ArrayIndex);
        pb.set_captainindex(m_CaptainIndex);
        // Every slot goes to appendAll in order, including any still at -1.
        netsync_detail::appendAll(pb.mutable_battlecharindex(), m_BattleCharIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_ArrayIndex = -1;
    int32_t m_CaptainIndex = -1;
    std::vector<int32_t> m_BattleCharIndex;
};

class CSBattleRuneWraper {
public:
    // Four rune slots, all -1 until setBattleRuneIndex replaces them together under the same size
    // assertion.
    CSBattleRuneWraper() : m_BattleRuneIndex(4, -1) {}
    void setArrayIndex(int v) { m_ArrayIndex = v; }
    void setBattleRuneIndex(const std::vector<int32_t>& v)
    {
        VE_ASSERT(v.size() == m_BattleRuneIndex.size(), "rune request needs exactly 4 runes");
        m_BattleRuneIndex = v;
    }
    CSBattleRune toPB() const
    {
        CSBattleRune pb;
        pb.set_arrayindex(m_ArrayIndex);
        netsync_detail::appendAll(pb.mutable_battleruneindex(), m_BattleRuneIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_ArrayIndex = -1;
    std::vector<int32_t> m_BattleRuneIndex;
};

class CSActiveBattleArrayWraper {
public:
    void setArrayIndex(int v) { m_ArrayIndex = v; }
    CSActiveBattleArray toPB() const
    {
        CSActiveBattleArray pb;
        pb.set_arrayindex(m_ArrayIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Unlike the other indexes in this file, an unset active array goes out as 0, not -1.
    int32_t m_ArrayIndex = 0;
};

class CSMainTaskFinishWraper {
public:
    void setChapter(int v) { m_Chapter = v; }
    void setSection(int v) { m_Section = v; }
    void setAssistPlayer(int64_t v) { m_AssistPlayer = v; }
    void setStar(int v) { m_Star = v; }
    CSMainTaskFinish toPB() const
    {
        CSMainTaskFinish pb;
        pb.set_chapter(m_Chapter);
        pb.set_section(m_Section);
        pb.set_assistplayer(m_AssistPlayer);
        pb.set_star(m_Star);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Every field defaults to -1, so any field left unset is sent as -1. For example, setting only
    // chapter 3 and section 2 sends star -1 and assist player -1.
    int32_t m_Chapter = -1;
    int32_t m_Section = -1;
    int64_t m_AssistPlayer = -1;
    int32_t m_Star = -1;
};

class CSMainTaskSweepWraper {
public:
    void setChapter(int v) { m_Chapter = v; }
    void setSection(int v) { m_Section = v; }
    void setAssistPlayer(int64_t v) { m_AssistPlayer = v; }
    void setStar(int v) { m_Star = v; }
    // Same four fields and defaults as CSMainTaskFinishWraper, but copied into a CSMainTaskSweep.
    CSMainTaskSweep toPB() const
    {
        CSMainTaskSweep pb;
        pb.set_chapter(m_Chapter);
        pb.set_section(m_Section);
        pb.set_assistplayer(m_AssistPlayer);
        pb.set_star(m_Star);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Chapter = -1;
    int32_t m_Section = -1;
    int64_t m_AssistPlayer = -1;
    int32_t m_Star = -1;
};

class CSFetchMainTaskPrizeWraper {
public:
    // Carries no fields: toPB returns a default-constructed message, so toString serializes an
    // empty request.
    CSFetchMainTaskPrize toPB() const { return CSFetchMainTaskPrize(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class CSGuideStepFinishWraper {
public:
    void setModule(int v) { m_Module = v; }
    void setStep(int v) { m_Step = v; }
    CSGuideStepFinish toPB() const
    {
        CSGuideStepFinish pb;
        pb.set_module(m_Module);
        pb.set_step(m_Step);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Module = -1;
    int32_t m_Step = -1;
};

class CSRenameNicknameWraper {
public:
    void setNickName(const std::string& v) { m_NickName = v; }
    void setSex(int v) { m_Sex = v; }
    CSRenameNickname toPB() const
    {
        CSRenameNickname pb;
        pb.set_nickname(m_NickName);
        pb.set_sex(m_Sex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_NickName;
    // Sex defaults to 0 rather than -1.
    int32_t m_Sex = 0;
};

class CSChargeReceiptDataWraper {
public:
    void setreceiptData(const std::string& v) { m_receiptData = v; }
    CSChargeReceiptData toPB() const
    {
        CSChargeReceiptData pb;
        pb.set_receiptdata(m_receiptData);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    std::string m_receiptData;
};

class SCRenameDuplicateWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCRenameDuplicate>(*this, data, length);
    }
    // init overwrites the single stored result. Until a parse succeeds, getResult returns 1.
    void init(const SCRenameDuplicate& pb) { m_Result = pb.result(); }
    int getResult() const { return m_Result; }

private:
    int32_t m_Result = 1;
};

class SCAppleChargeResultWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCAppleChargeResult>(*this, data, length);
    }
    // Before any init, getResult returns 0 here, unlike the rename reply's 1.
    void init(const SCAppleChargeResult& pb) { m_Result = pb.result(); }
    int getResult() const { return m_Result; }

private:
    int32_t m_Result = 0;
};

class SCNoticeMainTaskPrizeWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCNoticeMainTaskPrize>(*this, data, length);
    }
    void init(const SCNoticeMainTaskPrize& pb)
    {
        // A message without a prize resets the stored prize to a default wrapper. This keeps a
        // prize from an earlier init from surviving into a reply that has none.
        if (pb.has_prize()) m_Prize.init(pb.prize());
        else m_Prize = PBBattlePrizeWraper();
    }
    const PBBattlePrizeWraper& getPrize() const { return m_Prize; }

private:
    PBBattlePrizeWraper m_Prize;
};

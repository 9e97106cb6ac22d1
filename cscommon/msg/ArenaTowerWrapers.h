/*
 * Request and reply wrappers for the arena, dan and trial-tower messages. Each CS wrapper keeps
 * its fields as plain ints set one by one; toPB copies every one of them into a fresh protobuf
 * message, and toString serialises that message with netsync_detail::serialize. Each SC wrapper
 * hands raw bytes and itself to netsync_detail::parseInto through fromArray, and init takes the
 * nested report or prize from a decoded message. Getters return references into the wrapper, so
 * they stay valid only while it lives.
 */
#pragma once
// Wrappers of the arena, the challenge ladder (dan) and the trial tower.

#include "cscommon/msg/ReportRecordWrapers.h"

class CSArenaEhanceWraper {
public:
    void setNewRound(int v) { m_NewRound = v; }
    void setType(int v) { m_Type = v; }
    // Both fields are written even if never set, so an untouched wrapper sends round 0 and type
    // -1.
    CSArenaEhance toPB() const
    {
        CSArenaEhance pb;
        pb.set_newround(m_NewRound);
        pb.set_type(m_Type);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_NewRound = 0;
    // -1 is the default of most ids and types in these wrappers; m_NewRound and m_Monster below
    // start at 0 instead.
    int32_t m_Type = -1;
};

class CSArenaChallengeWraper {
public:
    void setType(int v) { m_Type = v; }
    void setBattleArray(const PBBattleArrayWraper& v) { m_BattleArray = v; }
    // The nested array goes through its own wrapper's toPB and is copied into the message's battle
    // array field.
    CSArenaChallenge toPB() const
    {
        CSArenaChallenge pb;
        pb.set_type(m_Type);
        *pb.mutable_battlearray() = m_BattleArray.toPB();
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Type = -1;
    // Held by value, so later changes to the caller's array do not reach this request.
    PBBattleArrayWraper m_BattleArray;
};

class CSArenaFetchScorePrizeWraper {
public:
    void setIndex(int v) { m_Index = v; }
    CSArenaFetchScorePrize toPB() const
    {
        CSArenaFetchScorePrize pb;
        pb.set_index(m_Index);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Index = -1;
};

class CSArenaCheckoutHoldPrizeWraper {
public:
    // Some requests carry no fields: sending the message type alone is the request.
    CSArenaCheckoutHoldPrize toPB() const { return CSArenaCheckoutHoldPrize(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class CSDanUpLevelWraper {
public:
    CSDanUpLevel toPB() const { return CSDanUpLevel(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class CSDanFetchPrizeWraper {
public:
    void setType(int v) { m_Type = v; }
    CSDanFetchPrize toPB() const
    {
        CSDanFetchPrize pb;
        pb.set_type(m_Type);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Type = -1;
};

class CSDanClearChallengeCDWraper {
public:
    CSDanClearChallengeCD toPB() const { return CSDanClearChallengeCD(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class CSDanChallengeResetWraper {
public:
    CSDanChallengeReset toPB() const { return CSDanChallengeReset(); }
    std::string toString() const { return netsync_detail::serialize(toPB()); }
};

class CSChallengeFinishMonsterWraper {
public:
    void setMonster(int v) { m_Monster = v; }
    CSChallengeFinishMonster toPB() const
    {
        CSChallengeFinishMonster pb;
        pb.set_monster(m_Monster);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Starts at 0, while the trial tower's monster below starts at -1.
    int32_t m_Monster = 0;
};

class CSTrialTowerResetWraper {
public:
    void setTowerIndex(int v) { m_TowerIndex = v; }
    CSTrialTowerReset toPB() const
    {
        CSTrialTowerReset pb;
        pb.set_towerindex(m_TowerIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TowerIndex = -1;
};

class CSTrialTowerFinishMonsterWraper {
public:
    void setTower(int v) { m_Tower = v; }
    void setLevel(int v) { m_Level = v; }
    void setMonster(int v) { m_Monster = v; }
    // Tower, level and monster are all sent each time; any left unset goes out as -1.
    CSTrialTowerFinishMonster toPB() const
    {
        CSTrialTowerFinishMonster pb;
        pb.set_tower(m_Tower);
        pb.set_level(m_Level);
        pb.set_monster(m_Monster);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Tower = -1;
    int32_t m_Level = -1;
    int32_t m_Monster = -1;
};

class CSTrialTowerFinishTowerWraper {
public:
    void setTowerId(int v) { m_TowerId = v; }
    CSTrialTowerFinishTower toPB() const
    {
        CSTrialTowerFinishTower pb;
        pb.set_towerid(m_TowerId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TowerId = -1;
};

class SCArenaChallengeResultWraper {
public:
    // The result of parseInto is passed straight back to the caller.
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCArenaChallengeResult>(*this, data, length);
    }
    void init(const SCArenaChallengeResult& pb)
    {
        // Resetting when the report is absent keeps a reused wrapper from still showing the report
        // of an earlier reply.
        if (pb.has_report()) m_Report.init(pb.report());
        else m_Report = PBBattleReportWraper();
    }
    const PBBattleReportWraper& getReport() const { return m_Report; }

private:
    PBBattleReportWraper m_Report;
};

class SCBattleReportDetailWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCBattleReportDetail>(*this, data, length);
    }
    void init(const SCBattleReportDetail& pb)
    {
        // As in the arena result: an absent report leaves an empty wrapper, not the previous one.
        if (pb.has_report()) m_Report.init(pb.report());
        else m_Report = PBBattleReportWraper();
    }
    const PBBattleReportWraper& getReport() const { return m_Report; }

private:
    PBBattleReportWraper m_Report;
};

class SCNoticeTrialTowerPrizeWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCNoticeTrialTowerPrize>(*this, data, length);
    }
    void init(const SCNoticeTrialTowerPrize& pb)
    {
        // An absent prize resets m_Prize to a default wrapper, so getPrize never returns the prize
        // of an earlier notice.
        if (pb.has_prize()) m_Prize.init(pb.prize());
        else m_Prize = PBBattlePrizeWraper();
    }
    const PBBattlePrizeWraper& getPrize() const { return m_Prize; }

private:
    PBBattlePrizeWraper m_Prize;
};

class SCNoticeDanChallengePrizeWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCNoticeDanChallengePrize>(*this, data, length);
    }
    void init(const SCNoticeDanChallengePrize& pb)
    {
        // Same reset rule as the tower prize notice above.
        if (pb.has_prize()) m_Prize.init(pb.prize());
        else m_Prize = PBBattlePrizeWraper();
    }
    const PBBattlePrizeWraper& getPrize() const { return m_Prize; }

private:
    PBBattlePrizeWraper m_Prize;
};

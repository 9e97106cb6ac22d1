/*
 * Sends player-profile, friend and assist requests and reads the matching replies. Each request
 * wrapper holds one id, plus an action for CSFriendActionWraper, and turns it into a protobuf
 * message in toPB and into bytes in toString. SCPlayerInfoWraper copies a profile into
 * fixed-length rune and servant lists. SCFriendAssistInfoWraper wraps one
 * PBPlayerSummaryInfoWraper. Both reply wrappers parse from raw bytes through fromArray.
 */
#pragma once
// Wrappers of player profiles, friend actions and friend assistance.

#include "cscommon/msg/PlayerRecordWrapers.h"

class CSRequestPlayerInfoWraper {
public:
    void setPlayerId(int64_t v) { m_PlayerId = v; }
    CSRequestPlayerInfo toPB() const
    {
        CSRequestPlayerInfo pb;
        pb.set_playerid(m_PlayerId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Sent as -1 if setPlayerId is never called.
    int64_t m_PlayerId = -1;
};

class CSFriendActionWraper {
public:
    void setFriendId(int64_t v) { m_FriendId = v; }
    void setAction(int v) { m_Action = v; }
    CSFriendAction toPB() const
    {
        CSFriendAction pb;
        pb.set_friendid(m_FriendId);
        pb.set_action(m_Action);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int64_t m_FriendId = -1;
    // The action is sent as 0 unless setAction is called.
    int32_t m_Action = 0;
};

class CSFriendAssistRequestWraper {
public:
    void setPlayerId(int64_t v) { m_PlayerId = v; }
    CSFriendAssistRequest toPB() const
    {
        CSFriendAssistRequest pb;
        pb.set_playerid(m_PlayerId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int64_t m_PlayerId = -1;
};

class CSChooseAssistFriendWraper {
public:
    void setfriendPlayerId(int64_t v) { m_friendPlayerId = v; }
    CSChooseAssistFriend toPB() const
    {
        CSChooseAssistFriend pb;
        pb.set_friendplayerid(m_friendPlayerId);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    // Unlike the other ids here, this one defaults to 0 rather than -1, so an unset choice sends
    // 0.
    int64_t m_friendPlayerId = 0;
};

class SCPlayerInfoWraper {
public:
    // Runes start as kRuneSlots entries of -1 and servants as kHeroSlots default servants, so
    // empty slots read as -1 before a reply.
    SCPlayerInfoWraper() : m_Runes(kRuneSlots, -1), m_Servant(kHeroSlots) {}
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCPlayerInfo>(*this, data, length);
    }
    void init(const SCPlayerInfo& pb)
    {
        m_PlayerID = pb.playerid();
        m_PlayerLevel = pb.playerlevel();
        m_OfflineTime = pb.offlinetime();
        m_NickName = pb.nickname();
        m_CaptainIndex = pb.captainindex();
        // Both copies are given the same slot counts the constructor used, so the list lengths do
        // not change when a reply is read.
        netsync_detail::copyFixed(m_Runes, kRuneSlots, pb.runes());
        netsync_detail::copyFixedRecords(m_Servant, kHeroSlots, pb.servant());
    }
    int64_t getPlayerID() const { return m_PlayerID; }
    int getPlayerLevel() const { return m_PlayerLevel; }
    const std::string& getNickName() const { return m_NickName; }
    int getCaptainIndex() const { return m_CaptainIndex; }
    void setNickName(const std::string& v) { m_NickName = v; }
    // Returns a copy of the servant after an index check. Edits to it do not reach this wrapper.
    PBPlayerServantCoreWraper getServant(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_Servant);
        return m_Servant[index];
    }
    int sizeServant() const { return static_cast<int>(m_Servant.size()); }

private:
    // One battle array's runes and heroes.
    static constexpr std::size_t kRuneSlots = 4;
    // Ten heroes and four runes match the literal sizes PBBattleArrayWraper uses for its hero and
    // rune lists.
    static constexpr std::size_t kHeroSlots = 10;

    int64_t m_PlayerID = -1;
    int32_t m_PlayerLevel = -1;
    int32_t m_OfflineTime = -1;
    std::string m_NickName;
    int32_t m_CaptainIndex = -1;
    std::vector<int32_t> m_Runes;
    std::vector<PBPlayerServantCoreWraper> m_Servant;
};

class SCFriendAssistInfoWraper {
public:
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCFriendAssistInfo>(*this, data, length);
    }
    void init(const SCFriendAssistInfo& pb)
    {
        // A reply without info resets the summary to defaults instead of keeping an earlier
        // player's data.
        if (pb.has_info()) m_Info.init(pb.info());
        else m_Info = PBPlayerSummaryInfoWraper();
    }
    const PBPlayerSummaryInfoWraper& getInfo() const { return m_Info; }

private:
    PBPlayerSummaryInfoWraper m_Info;
};

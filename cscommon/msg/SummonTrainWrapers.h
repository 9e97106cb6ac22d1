/*
 * Builds outgoing summoning and training requests and reads the egg and summon replies. Request
 * wrappers keep their fields at -1 until a setter runs. toPB copies them into a new protobuf
 * message, and toString serializes it through netsync_detail::serialize. Reply wrappers parse raw
 * bytes through fromArray and netsync_detail::parseInto, and init copies the message into place.
 * Indexed getters and setters go through WRAPER_CHECK_INDEX. The vectors have fixed slot counts:
 * five egg counts, ten summoned hero types and four hundred experience heroes.
 */
#pragma once
// Wrappers of hero summoning (eggs) and hero training.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/netmsg.pb.h"

class CSPickEggWraper {
public:
    void setPickType(int v) { m_PickType = v; }
    void setPicknumType(int v) { m_PicknumType = v; }
    CSPickEgg toPB() const
    {
        CSPickEgg pb;
        pb.set_picktype(m_PickType);
        pb.set_picknumtype(m_PicknumType);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_PickType = -1;
    int32_t m_PicknumType = -1;
};

class CSEggWraper {
public:
    void setData(int v) { m_Data = v; }
    void setType(int v) { m_Type = v; }
    CSEgg toPB() const
    {
        CSEgg pb;
        pb.set_data(m_Data);
        pb.set_type(m_Type);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_Data = -1;
    int32_t m_Type = -1;
};

class SCEggLeftWraper {
public:
    // Five slots of -1, so sizeLeft returns 5 even before init.
    SCEggLeftWraper() : m_Left(5, -1) {}
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCEggLeft>(*this, data, length);
    }
    void init(const SCEggLeft& pb)
    {
        m_Type = pb.type();
        // The counts are copied with the same five slots the constructor made, not the message's
        // own length.
        netsync_detail::copyFixed(m_Left, 5, pb.left());
    }
    int getType() const { return m_Type; }
    int getLeft(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_Left);
        return m_Left[index];
    }
    int sizeLeft() const { return static_cast<int>(m_Left.size()); }

private:
    int32_t m_Type = -1;
    std::vector<int32_t> m_Left;
};

class SCPickServantWraper {
public:
    // Ten type ids, each -1 until init copies the reply into them using the same count of ten.
    SCPickServantWraper() : m_ServantTypeId(10, -1) {}
    bool fromArray(const void* data, int length)
    {
        return netsync_detail::parseInto<SCPickServant>(*this, data, length);
    }
    void init(const SCPickServant& pb) { netsync_detail::copyFixed(m_ServantTypeId, 10, pb.servanttypeid()); }
    int getServantTypeId(int index) const
    {
        WRAPER_CHECK_INDEX(index, m_ServantTypeId);
        return m_ServantTypeId[index];
    }
    int sizeServantTypeId() const { return static_cast<int>(m_ServantTypeId.size()); }

private:
    std::vector<int32_t> m_ServantTypeId;
};

class CSUpgradeServantWraper {
public:
    // Four hundred slots of -1 are made up front and filled by index. toPB passes the whole vector
    // to appendAll, so a request naming two heroes still carries 398 entries of -1.
    CSUpgradeServantWraper() : m_ExpServants(400, -1) {}
    void setUpServant(int v) { m_UpServant = v; }
    // WRAPER_CHECK_INDEX checks the index against the 400 slots before the write.
    void setExpServants(int index, int value)
    {
        WRAPER_CHECK_INDEX(index, m_ExpServants);
        m_ExpServants[index] = value;
    }
    int sizeExpServants() const { return static_cast<int>(m_ExpServants.size()); }
    CSUpgradeServant toPB() const
    {
        CSUpgradeServant pb;
        pb.set_upservant(m_UpServant);
        netsync_detail::appendAll(pb.mutable_expservants(), m_ExpServants);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_UpServant = -1;
    std::vector<int32_t> m_ExpServants;
};

class CSTrainOpenSlotWraper {
public:
    void setTrainSlot(int v) { m_TrainSlot = v; }
    CSTrainOpenSlot toPB() const
    {
        CSTrainOpenSlot pb;
        pb.set_trainslot(m_TrainSlot);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TrainSlot = -1;
};

class CSTrainServantWraper {
public:
    void setTrainSlot(int v) { m_TrainSlot = v; }
    void setServantIndex(int v) { m_ServantIndex = v; }
    CSTrainServant toPB() const
    {
        CSTrainServant pb;
        pb.set_trainslot(m_TrainSlot);
        pb.set_servantindex(m_ServantIndex);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TrainSlot = -1;
    int32_t m_ServantIndex = -1;
};

class CSFinishTrainWraper {
public:
    void setTrainSlot(int v) { m_TrainSlot = v; }
    void setUseDiamond(int v) { m_UseDiamond = v; }
    CSFinishTrain toPB() const
    {
        CSFinishTrain pb;
        pb.set_trainslot(m_TrainSlot);
        pb.set_usediamond(m_UseDiamond);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TrainSlot = -1;
    // Use-diamond is sent as -1 unless setUseDiamond runs.
    int32_t m_UseDiamond = -1;
};

class CSTrainCheckResultWraper {
public:
    void setTrainSlot(int v) { m_TrainSlot = v; }
    CSTrainCheckResult toPB() const
    {
        CSTrainCheckResult pb;
        pb.set_trainslot(m_TrainSlot);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_TrainSlot = -1;
};

class CSForgetSkillWraper {
public:
    void setServantIndex(int v) { m_ServantIndex = v; }
    void setSkillSlot(int v) { m_SkillSlot = v; }
    CSForgetSkill toPB() const
    {
        CSForgetSkill pb;
        pb.set_servantindex(m_ServantIndex);
        pb.set_skillslot(m_SkillSlot);
        return pb;
    }
    std::string toString() const { return netsync_detail::serialize(toPB()); }

private:
    int32_t m_ServantIndex = -1;
    int32_t m_SkillSlot = -1;
};

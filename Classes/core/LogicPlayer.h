#pragma once
// The player model: the client's copy of the player's data, kept in step by the sync stream,
// and the request counter that every waiting request draws from. Every field has a getter and
// a setter; every setter reports the field's sync key to onDataChange, which owns the few
// reactions of the model itself.
#include "Classes/core/LogicServant.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"
#include "cscommon/NonCopyable.h"
#include "cscommon/battle/BattleDefines.h"
#include "cscommon/msg/MsgCatalogue.h"
#include "cscommon/msg/netsync.h"
#include "cscommon/table/RuneTable.h"
#include "platform/base/VeAssert.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

constexpr int BATTLE_ARRAY_NUM = 5;
constexpr int PLAYER_MAX_SERVANT = 400;
constexpr int PLAYER_MAX_RUNE = 200;
constexpr int MAINTASK_CHAPTER_NUM = 200;
constexpr int MAINTASK_SECTION_NUM = 16;
constexpr int GUIDE_MODULE_MAX_COUNT = 256;
constexpr int INVALID_ID = -1;
// Added to a collection's key for the key of one of its elements in the sync stream.
constexpr int PLAYER_ELEMENT_KEY = 32768;

// What a request send did: the sequence number it used (0 when not waiting) and whether the
// request was handed to the connection. A request that was not sent is never waited for.
struct SendResult {
    unsigned short seq = 0;
    bool sent = false;
};

class LogicPlayer : public qx::NonCopyable {
public:
    // Sync keys the change hook reacts to.
    static constexpr int KEY_REQUEST_SEQ_NUM = 2;
    static constexpr int KEY_TRAIN = 303;
    static constexpr int KEY_SERVANT_PACK = 305;
    static constexpr int KEY_BATTLE_ARRAY_GROUP = 307;
    static constexpr int KEY_BATTLE_ARRAY_ACTIVE = 308;
    static constexpr int KEY_TASK_DOING_LIST = 312;
    static constexpr int KEY_SYS_TIME = 3002;
    static constexpr int SIGNAL_SERVANT_PACK = 6;

    static LogicPlayer& instance();

    // What the model asks of the feature modules above it. The modules register themselves
    // when they are made (the first of a kind stays registered), so the model names none of
    // them; without one the command is logged and dropped.
    class BattleArrayRequests {
    public:
        virtual ~BattleArrayRequests() = default;
        // Sends a battle array and keeps it in the model.
        virtual SendResult setBattleArray(int index, int nCaptainIndex, const std::vector<int>& ba) = 0;
        virtual SendResult requestActiveBattleArray(int index) = 0;
    };
    class TaskListListener {
    public:
        virtual ~TaskListListener() = default;
        // A slot of the running tasks was set.
        virtual void updateList() = 0;
    };
    static void registerBattleArrayRequests(BattleArrayRequests* requests);
    static void unregisterBattleArrayRequests(BattleArrayRequests* requests);
    static void registerTaskListListener(TaskListListener* listener);
    static void unregisterTaskListListener(TaskListListener* listener);

#define PLAYER_VALUE(Name, Type, key)                                                             \
    Type get##Name() const { return m_##Name; }                                                   \
    void set##Name(const Type& value)                                                             \
    {                                                                                             \
        m_##Name = value;                                                                         \
        onDataChange(key, -1);                                                                    \
    }
#define PLAYER_INT(Name, key, initial) PLAYER_VALUE(Name, int, key)
#define PLAYER_I64(Name, key) PLAYER_VALUE(Name, int64_t, key)
#define PLAYER_TEXT(Name, key) PLAYER_VALUE(Name, std::string, key)
#define PLAYER_RECORD(Name, Type, key) PLAYER_VALUE(Name, Type, key)
// Slots are read in place: screens scan whole packs of records.
#define PLAYER_ANY_SLOTS(Name, Type, count, key)                                                  \
    static constexpr int size##Name() { return count; }                                           \
    const Type& get##Name(int index) const                                                        \
    {                                                                                             \
        VE_ASSERT(index >= 0 && index < count, #Name " index out of range");                     \
        return m_##Name[static_cast<size_t>(index)];                                              \
    }                                                                                             \
    void set##Name(int index, const Type& value)                                                  \
    {                                                                                             \
        VE_ASSERT(index >= 0 && index < count, #Name " index out of range");                     \
        m_##Name[static_cast<size_t>(index)] = value;                                             \
        onDataChange(key, index);                                                                 \
    }
#define PLAYER_SLOTS(Name, Type, count, key) PLAYER_ANY_SLOTS(Name, Type, count, key)
#define PLAYER_INT_SLOTS(Name, count, key) PLAYER_ANY_SLOTS(Name, int, count, key)
#define PLAYER_I64_SLOTS(Name, count, key) PLAYER_ANY_SLOTS(Name, int64_t, count, key)
#include "Classes/core/LogicPlayerFields.h"
#undef PLAYER_VALUE
#undef PLAYER_ANY_SLOTS

    // Whole collections, copied.
    std::vector<PBItemDataWraper> getItemPack() const { return {m_ItemPack.begin(), m_ItemPack.end()}; }
    std::vector<PBDoingTaskWraper> getTaskDoingList() const
    {
        return {m_TaskDoingList.begin(), m_TaskDoingList.end()};
    }
    std::vector<int> getLimitedPurchaseID() const { return {m_LimitedPurchaseID.begin(), m_LimitedPurchaseID.end()}; }

    static constexpr int getMaxServantNum() { return PLAYER_MAX_SERVANT; }
    static constexpr int getMaxRuneNum() { return PLAYER_MAX_RUNE; }
    // A view of servant slot `index`, joined with its hero and model rows.
    LogicServant getLogicServant(int index) const;
    // The rune table's row for the rune in a rune slot; a negative index asks for id -1.
    RuneElement getRunePackElement(int index) const;

    // Battle arrays: servant-slot and rune-slot indexes, -1 for an empty position.
    void setBattleArray(int baIndex, int nCaptainIndex, const std::vector<int>& battleArray);
    std::vector<int> getBattleArray(int index) const;
    int getBattleArrayCaptainIndex(int index) const;
    std::vector<int> getBattleRune(int index) const;
    std::vector<int> getActiveBattleRuneIds() const;
    bool isBattleArrayEmpty(int index) const;
    void changeBattleArrayActive(int index);
    std::vector<PBPlayerServantCoreWraper> getActiveBattleServants() const;

    bool isMainTaskFinish(short chapter, short section, int star) const;
    // Whether the bit of (chapter, section, star) is set in a main-task progress string, and
    // where it lives; both shared with the player module's local updates.
    static bool taskBit(const std::string& state, int chapter, int section, int star);
    static size_t taskBitByte(int chapter, int section) { return static_cast<size_t>(chapter * 8 + section / 2); }
    static int taskBitShift(int section, int star) { return section % 2 == 0 ? star - 1 : star + 3; }
    // The section number of a chapter's last checkpoint; 0 when the chapter has none.
    static int lastSectionOf(int chapter);

    // Times the server sends are 32-bit; sums and differences of them are taken in 64 bits, so
    // no value a server sends can overflow them.
    int64_t getServerTime() const;
    // Where the local time of day (seconds) that the server time runs on comes from; an empty
    // function restores the system clock. Runs on a virtual clock point it there.
    static void setLocalClock(std::function<int64_t()> clock);
    int64_t getPickCardCoinFreeLeftTime() const { return int64_t{m_PickCardCoinFreeTime} + 14400 - getServerTime(); }
    int64_t getPickCardDiamondFreeLeftTime() const
    {
        return int64_t{m_PickCardDiamondFreeTime} + 43200 - getServerTime();
    }

    bool isServantBusy(int index) const;
    std::set<int> getBusyServantIndexes() const;
    static bool isSameDay(int64_t a, int64_t b) { return a / 86400 == b / 86400; }
    // A sum or difference of server values taken in 64 bits (seconds, a balance), held within
    // int for the model's fields and the clocks screens show.
    static int clampToInt(int64_t value);

    unsigned short nextRequestSeqNum();

    // The change hook: key is the field's sync key, index the slot or -1.
    void onDataChange(unsigned short key, int index);

    template <class W>
    static SendResult sendGameMsg(const W& request, bool wait)
    {
        return send(request, wait, [](unsigned short seq, const W& r) {
            return GameServer::instance().sendMsg(seq, r);
        });
    }

    template <class W>
    static SendResult sendLoginMsg(const W& request, bool wait)
    {
        return send(request, wait, [](unsigned short seq, const W& r) {
            return LoginServer::instance().sendMsg(seq, r);
        });
    }

    LogicPlayer();

private:
    template <class W, class Sender>
    static SendResult send(const W& request, bool wait, Sender sender)
    {
        SendResult result;
        result.seq = wait ? instance().nextRequestSeqNum() : 0;
        result.sent = sender(result.seq, request);
        if (result.sent && wait)
            WaitRequestLayer::addWaitRequest(result.seq);
        if (!result.sent)
            reportUnsent(RequestMsg<W>::id, RequestMsg<W>::connection, result.seq);
        return result;
    }

    // A request the connection refused is dropped, never silently: the log names it.
    static void reportUnsent(unsigned short id, MsgConnection connection, unsigned short seq);
    void recomputeBusyServants();

#undef PLAYER_INT
#undef PLAYER_I64
#undef PLAYER_TEXT
#undef PLAYER_RECORD
#undef PLAYER_SLOTS
#undef PLAYER_INT_SLOTS
#undef PLAYER_I64_SLOTS
#define PLAYER_INT(Name, key, initial) int m_##Name = initial;
#define PLAYER_I64(Name, key) int64_t m_##Name = -1;
#define PLAYER_TEXT(Name, key) std::string m_##Name;
#define PLAYER_RECORD(Name, Type, key) Type m_##Name;
#define PLAYER_SLOTS(Name, Type, count, key) std::array<Type, count> m_##Name;
#define PLAYER_INT_SLOTS(Name, count, key) std::array<int, count> m_##Name{};
#define PLAYER_I64_SLOTS(Name, count, key) std::array<int64_t, count> m_##Name;
#include "Classes/core/LogicPlayerFields.h"
#undef PLAYER_INT
#undef PLAYER_I64
#undef PLAYER_TEXT
#undef PLAYER_RECORD
#undef PLAYER_SLOTS
#undef PLAYER_INT_SLOTS
#undef PLAYER_I64_SLOTS

    std::vector<int> m_servantBusy;   // per servant slot: 1 in a battle array, 2 in training
    int64_t m_serverTimeAnchor = 0;   // local clock when SysTime was last set
};

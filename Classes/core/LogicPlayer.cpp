/*
 * Implements the player model's behaviour beyond its generated getters and setters: battle-array
 * reads and commands, main-task progress bits, server time, busy servants, request sequence
 * numbers and the change hook. Commands that need the network go to the registered battle-array
 * module, and task-list changes to the registered listener; both pointers live in function-local
 * statics. Server time is the last synced SysTime plus the local seconds since then, so the anchor
 * is taken in onDataChange whenever SysTime is set. The busy flags are rebuilt from the battle
 * arrays and training slots whenever either is synced.
 */
#include "Classes/core/LogicPlayer.h"

#include "Classes/core/ModuleSlot.h"
#include "Classes/core/Screens.h"
#include "Classes/net/NetLog.h"
#include "Classes/net/Signal.h"
#include "cscommon/table/TableUtil.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeTouchDispatcher.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <utility>

namespace {
// Function-local statics give each holder one instance, made on first use whatever the order of
// static initialization.
std::function<int64_t()>& localClockSource()
{
    static std::function<int64_t()> source;
    return source;
}

// The clock countdowns of server time run on: one set for scripted runs, else the clock the
// frames run on (a test's clock is virtual), else the time of day where there is no director.
int64_t localClock()
{
    const std::function<int64_t()>& source = localClockSource();
    if (source)
        return source();
    if (ve::VeDirector::hasSharedDirector())
        return static_cast<int64_t>(ve::VeDirector::sharedDirector()->now().tv_sec);
    return static_cast<int64_t>(std::time(nullptr));
}

// Returned by reference so the register helpers can write the slot itself.
LogicPlayer::BattleArrayRequests*& battleArrayRequests()
{
    static LogicPlayer::BattleArrayRequests* s_requests = nullptr;
    return s_requests;
}

LogicPlayer::TaskListListener*& taskListListener()
{
    static LogicPlayer::TaskListListener* s_listener = nullptr;
    return s_listener;
}
} // namespace

void LogicPlayer::registerBattleArrayRequests(BattleArrayRequests* requests)
{
    registerFirst(battleArrayRequests(), requests);
}

void LogicPlayer::unregisterBattleArrayRequests(BattleArrayRequests* requests)
{
    unregisterSelf(battleArrayRequests(), requests);
}

void LogicPlayer::registerTaskListListener(TaskListListener* listener) { registerFirst(taskListListener(), listener); }

void LogicPlayer::unregisterTaskListListener(TaskListListener* listener)
{
    unregisterSelf(taskListListener(), listener);
}

void LogicPlayer::setLocalClock(std::function<int64_t()> clock) { localClockSource() = std::move(clock); }

int LogicPlayer::lastSectionOf(int chapter)
{
    const std::vector<CheckpointElement> points = TableUtil::instance()->getChapterCheckpoints(chapter);
    // The last entry's Section is taken, so the table's order decides; with sections 1 to 6 in
    // order the answer is 6.
    return points.empty() ? 0 : points.back().Section;
}

LogicPlayer& LogicPlayer::instance()
{
    static LogicPlayer s_instance;
    return s_instance;
}

LogicPlayer::LogicPlayer()
{
    // Filled with INVALID_ID so an unused request slot reads -1, not 0.
    m_FriendRequest.fill(INVALID_ID);
    m_CorpsRequestJoin.fill(INVALID_ID);
}

void LogicPlayer::setBattleArray(int baIndex, int nCaptainIndex, const std::vector<int>& battleArray)
{
    // Negative entries pass the checks, -1 marking an empty position; the captain must be one of
    // the first BATTLE_HERO_NUM positions.
    VE_ASSERT(baIndex >= 0 && baIndex < BATTLE_ARRAY_NUM, "battle array index out of range");
    VE_ASSERT(battleArray.size() == INBATTLE_HERO_NUM, "a battle array holds 10 entries");
    VE_ASSERT(nCaptainIndex >= 0 && nCaptainIndex < BATTLE_HERO_NUM, "captain must be a fighting position");
    for (int entry : battleArray)
        VE_ASSERT(entry < PLAYER_MAX_SERVANT, "battle array entry beyond the servant pack");
    // Nothing here writes the model; without a registered module the call only logs.
    if (BattleArrayRequests* requests = battleArrayRequests())
        requests->setBattleArray(baIndex, nCaptainIndex, battleArray);
    else
        net::log("battle array %d not sent: no module sends battle arrays", baIndex);
}

std::vector<int> LogicPlayer::getBattleArray(int index) const
{
    VE_ASSERT(index >= 0 && index < BATTLE_ARRAY_NUM, "battle array index out of range");
    const PBBattleArrayWraper& ba = m_BattleArrayGroup[static_cast<size_t>(index)];
    std::vector<int> out;
    for (int i = 0; i < ba.sizeBattleChar(); ++i)
        out.push_back(ba.getBattleChar(i));
    return out;
}

int LogicPlayer::getBattleArrayCaptainIndex(int index) const
{
    return getBattleArrayGroup(index).getCaptainIndex();
}

std::vector<int> LogicPlayer::getBattleRune(int index) const
{
    VE_ASSERT(index >= 0 && index < BATTLE_ARRAY_NUM, "battle array index out of range");
    const PBBattleArrayWraper& ba = m_BattleArrayGroup[static_cast<size_t>(index)];
    std::vector<int> out;
    for (int i = 0; i < ba.sizeBattleRune(); ++i)
        out.push_back(ba.getBattleRune(i));
    return out;
}

std::vector<int> LogicPlayer::getActiveBattleRuneIds() const
{
    std::vector<int> ids;
    // A rune slot outside 0..PLAYER_MAX_RUNE-1 gives -1, so the result keeps one entry per
    // position: slots {3, -1} give {id of rune slot 3, -1}.
    for (int slot : getBattleRune(m_BattleArrayActive))
        ids.push_back(slot >= 0 && slot < PLAYER_MAX_RUNE ? m_RunePack[static_cast<size_t>(slot)].getId() : -1);
    return ids;
}

LogicServant LogicPlayer::getLogicServant(int index) const
{
    LogicServant servant;
    servant.init(getServantPack(index), index);
    return servant;
}

RuneElement LogicPlayer::getRunePackElement(int index) const
{
    return RuneTable::instance()->getRuneElement(index < 0 ? -1 : getRunePack(index).getId());
}

bool LogicPlayer::isBattleArrayEmpty(int index) const
{
    const std::vector<int> entries = getBattleArray(index);
    // Only the fighting positions count; entries after the first BATTLE_HERO_NUM are ignored.
    for (int i = 0; i < BATTLE_HERO_NUM; ++i) {
        if (entries[static_cast<size_t>(i)] != INVALID_ID)
            return false;
    }
    return true;
}

void LogicPlayer::changeBattleArrayActive(int index)
{
    // The active index changes locally first; without a module that change stays and only the send
    // is logged.
    setBattleArrayActive(index);
    if (BattleArrayRequests* requests = battleArrayRequests())
        requests->requestActiveBattleArray(index);
    else
        net::log("active battle array %d not sent: no module sends battle arrays", index);
}

std::vector<PBPlayerServantCoreWraper> LogicPlayer::getActiveBattleServants() const
{
    std::vector<PBPlayerServantCoreWraper> out;
    for (int entry : getBattleArray(m_BattleArrayActive)) {
        // An out-of-range entry becomes a record with IdType -1, so the result keeps one entry per
        // position.
        if (entry >= 0 && entry < PLAYER_MAX_SERVANT) {
            out.push_back(m_ServantPack[static_cast<size_t>(entry)]);
        } else {
            PBPlayerServantCoreWraper empty;
            empty.setIdType(INVALID_ID);
            out.push_back(empty);
        }
    }
    return out;
}

bool LogicPlayer::taskBit(const std::string& state, int chapter, int section, int star)
{
    // Each byte holds two sections: an even section's stars 1 to 3 in bits 0 to 2, an odd
    // section's in bits 4 to 6. Example: chapter 2, section 3, star 2 reads byte 17, bit 5. Star 0
    // would give shift -1 for an even section, hence the star < 1 check; a byte past the string's
    // end reads as unfinished.
    const size_t byte = taskBitByte(chapter, section);
    if (star < 1 || byte >= state.size())
        return false;
    return (static_cast<unsigned char>(state[byte]) >> taskBitShift(section, star)) & 1;
}

bool LogicPlayer::isMainTaskFinish(short chapter, short section, int star) const
{
    VE_ASSERT(chapter > 0 && chapter < MAINTASK_CHAPTER_NUM, "chapter>0 && chapter<MAINTASK_CHAPTER_NUM");
    VE_ASSERT(section > 0 && section < MAINTASK_SECTION_NUM, "section>0 && section<MAINTASK_SECTION_NUM");
    VE_ASSERT(star >= 0 && star < 4, "star>=0 && star<4");
    int c = chapter;
    int s = section;
    // The first section of the first chapter is always open.
    if (c == 1 && s == 1 && star == 0)
        return true;
    if (star == 0) {
        // Open means the section before it is finished at star 1.
        star = 1;
        // Example: (3, 4, 0) checks (3, 3, 1); (3, 1, 0) crosses back to chapter 2 and checks its
        // last checkpoint section at star 1.
        if (--s == 0) {
            --c;
            s = lastSectionOf(c);
        }
    }
    return taskBit(m_TaskState, c, s, star);
}

int64_t LogicPlayer::getServerTime() const
{
    // Example: SysTime 1000 synced when the local clock read 500; at local 530 this gives 1030.
    // SysTime is widened before the sum.
    return int64_t{m_SysTime} + (localClock() - m_serverTimeAnchor);
}

int LogicPlayer::clampToInt(int64_t value)
{
    // Example: 3,000,000,000 becomes 2,147,483,647; values inside int pass unchanged.
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool LogicPlayer::isServantBusy(int index) const
{
    // An index outside the flag vector counts as busy. The vector stays empty until the first
    // recompute, so until a battle-array or training sync every slot reads busy.
    if (index < 0 || index >= static_cast<int>(m_servantBusy.size()))
        return true;
    return m_servantBusy[static_cast<size_t>(index)] != 0;
}

std::set<int> LogicPlayer::getBusyServantIndexes() const
{
    std::set<int> busy;
    for (int i = 0; i < PLAYER_MAX_SERVANT; ++i) {
        if (isServantBusy(i))
            busy.insert(i);
    }
    return busy;
}

void LogicPlayer::recomputeBusyServants()
{
    // Every slot is reset before the bits are set; a servant both in an array and in training gets
    // 3.
    m_servantBusy.assign(PLAYER_MAX_SERVANT, 0);
    for (const PBBattleArrayWraper& ba : m_BattleArrayGroup) {
        for (int i = 0; i < ba.sizeBattleChar(); ++i) {
            const int e = ba.getBattleChar(i);
            if (e >= 0 && e < PLAYER_MAX_SERVANT)
                m_servantBusy[static_cast<size_t>(e)] |= 1;
        }
    }
    for (const PBTrainSlotWraper& slot : m_Train) {
        const int t = slot.getTrainServantIndex();
        if (t >= 0 && t < PLAYER_MAX_SERVANT)
            m_servantBusy[static_cast<size_t>(t)] |= 2;
    }
}

void LogicPlayer::reportUnsent(unsigned short id, MsgConnection connection, unsigned short seq)
{
    net::log("request %u (sequence %u) not sent: the %s connection refused it", id, seq,
             connection == MsgConnection::Game ? "game" : "login");
    // What a press asked for did not go because the game connection is gone or being restored:
    // the player is told so. The login road names its own failures, and what screens send on
    // their own he did not ask for.
    if (connection != MsgConnection::Game || id == GameServer::LOGIN_ID_MSG)
        return;
    // The tip shows only for a send made while the touch dispatcher reports it is dispatching.
    if (!ve::VeDirector::hasSharedDirector() || !ve::VeDirector::sharedDirector()->getTouchDispatcher()->isDispatching())
        return;
    // When the game connection can still take requests the refusal had another cause, and no tip
    // is shown.
    if (GameServer::instance().canTakeRequests())
        return;
    screens::showSysTip(WaitRequestLayer::LOST_CONNECTION_TIP);
}

unsigned short LogicPlayer::nextRequestSeqNum()
{
    // The stored number comes from the server: any int it sends gives the next 16-bit number.
    // A late or repeated acknowledgement moves it back, so the numbers after it may still be
    // awaiting their answers: those are passed over, for a request keeps its number until it is
    // answered (taking it again would end its wait and give its answer to the new request).
    unsigned short next = static_cast<unsigned short>(m_RequestSeqNum);
    // Zero is skipped because a seq of 0 means "not waiting" in SendResult. Example: stored 65535
    // with 1 still awaited steps to 0, then 1, then 2. At most 65536 tries: if every number is
    // awaited the loop stops on the last one it reached.
    for (unsigned tries = 0; tries < 0x10000u; ++tries) {
        next = static_cast<unsigned short>(next + 1u);
        if (next == 0)
            next = 1;
        if (!WaitRequestLayer::isWaiting(next))
            break;
    }
    // Stored through the setter, so the change hook sees the new number.
    setRequestSeqNum(next);
    return next;
}

void LogicPlayer::onDataChange(unsigned short key, int index)
{
    switch (key) {
    // When the server's number is synced, the wait holding that number ends, and the counter
    // continues from it.
    case KEY_REQUEST_SEQ_NUM: WaitRequestLayer::removeWaitRequest(static_cast<unsigned short>(m_RequestSeqNum)); break;
    case KEY_TRAIN:
    case KEY_BATTLE_ARRAY_GROUP: recomputeBusyServants(); break;
    case KEY_SERVANT_PACK: Signal::instance().triggerSignal(SIGNAL_SERVANT_PACK, index); break;
    case KEY_TASK_DOING_LIST:
        if (TaskListListener* listener = taskListListener())
            listener->updateList();
        break;
    // The anchor pairs with getServerTime: local seconds are counted from the moment SysTime last
    // changed.
    case KEY_SYS_TIME: m_serverTimeAnchor = localClock(); break;
    default: break;
    }
}

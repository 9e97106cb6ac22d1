/*
 * Handles the player's own messages. It decodes the sync stream key by key into the LogicPlayer
 * model, passes notices and tips on, and keeps the rename result, the charge result and the main
 * task prizes until screens fetch them. It also sends the player's requests, and several of them
 * write the model before sending, so screens see the change before the server answers. The decode
 * buffer is made in registerMsg and freed in shutdown, and a sync body that arrives outside that
 * window is refused. The per-key decoding is generated by macros from the field list in
 * LogicPlayerFields.h.
 */
#include "Classes/modules/PlayerModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"
#include "Classes/net/NetLog.h"
#include "Classes/net/Signal.h"
#include "cscommon/msg/SyncStream.h"

#include <new>

namespace {
PlayerModule g_playerModule;

// Reads the pieces of one sync body; every read is bounded by what is left of it.
class SyncReader {
public:
    // data and len are the body being read; buffer and capacity are scratch space shared by every
    // text and record read, so each such read overwrites what the previous one left there.
    SyncReader(const char* data, int len, char* buffer, int capacity)
        : m_data(data), m_left(len), m_buffer(buffer), m_capacity(capacity)
    {
    }

    int left() const { return m_left; }
    // Byte offset of the read position from the body's start, used only in log lines.
    int pos(const char* start) const { return static_cast<int>(m_data - start); }

    // readSyncVarint reports in used how many bytes it consumed. advance refuses zero, or more
    // than is left, so a cut-off varint fails instead of moving past the end.
    bool varint(int64_t& value)
    {
        int used = 0;
        value = readSyncVarint(used, m_data, m_left);
        return advance(used);
    }
    bool int32(int& value)
    {
        int64_t v = 0;
        if (!varint(v))
            return false;
        // Keeps only the low 32 bits as a signed int: a varint of 4294967295 becomes -1, and
        // 4294967296 becomes 0.
        value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
        return true;
    }
    bool text(std::string& value)
    {
        // size goes in as the scratch capacity and is afterwards used as the byte count of the
        // field just read.
        int size = m_capacity;
        if (!advance(readSyncBytes(m_buffer, size, m_data, m_left)))
            return false;
        value.assign(m_buffer, static_cast<size_t>(size));
        return true;
    }
    template <class Record>
    bool record(Record& value)
    {
        int size = m_capacity;
        if (!advance(readSyncBytes(m_buffer, size, m_data, m_left)))
            return false;
        // The record is parsed from the scratch copy, and fromArray's answer decides whether the
        // read counts as good.
        return value.fromArray(m_buffer, size);
    }
    // An index outside 0..count-1 fails the read: with count 3, indexes 0, 1 and 2 pass, while 3
    // and -1 fail.
    bool index(int& value, int count) { return int32(value) && value >= 0 && value < count; }
    // These overloads let each generated case read its field with in.value(v), whatever the
    // field's type.
    bool value(int& v) { return int32(v); }
    bool value(int64_t& v) { return varint(v); }
    bool value(std::string& v) { return text(v); }
    template <class Record>
    bool value(Record& v)
    {
        return record(v);
    }

private:
    bool advance(int used)
    {
        // Any failed advance leaves the position where it was, and the caller then abandons the
        // body.
        if (used <= 0 || used > m_left)
            return false;
        m_data += used;
        m_left -= used;
        return true;
    }

    const char* m_data;
    int m_left;
    char* m_buffer;
    int m_capacity;
};

// Values that read well but that the model's queries cannot hold: the active battle array
// must name one of the arrays, and a battle array's rune positions hold rune-pack slots (or -1).
template <class T>
bool fitsModel(int, const T&)
{
    // Any value type without an overload below is accepted as read.
    return true;
}

bool fitsModel(int key, const int& value)
{
    // Of all int keys, only the active battle array is range-checked, so an index equal to
    // BATTLE_ARRAY_NUM is refused while other int keys pass with any value.
    return key != LogicPlayer::KEY_BATTLE_ARRAY_ACTIVE || (value >= 0 && value < BATTLE_ARRAY_NUM);
}

bool fitsModel(int, const PBBattleArrayWraper& value)
{
    for (int i = 0; i < value.sizeBattleRune(); ++i) {
        const int slot = value.getBattleRune(i);
        // Each rune position must lie from INVALID_ID up to PLAYER_MAX_RUNE - 1; a single position
        // outside that range refuses the whole array.
        if (slot < INVALID_ID || slot >= PLAYER_MAX_RUNE)
            return false;
    }
    return true;
}

// A value the model cannot hold is left out with a log line; the stream reads on after it.
template <class T>
bool refused(int key, const T& value)
{
    // A refused value still counts as read, so the stream goes on with the next record and only
    // the store is skipped.
    if (fitsModel(key, value))
        return false;
    net::log("sync stream: value of key %d out of range; ignored", key);
    return true;
}

// Reads one record's value for `key` and stores it; false when the key is unknown (`known`
// false) or its value cannot be read.
bool applyRecord(LogicPlayer& player, int key, SyncReader& in, bool& known)
{
    // Every listed key leaves known true; only the default case clears it.
    known = true;
    switch (key) {
// Each macro expands to one case per field listed in LogicPlayerFields.h: read the value, store it
// unless refused, return true. PLAYER_INT's initial argument is not used here.
#define PLAYER_VALUE(Name, Type, k)                                                               \
    case k: {                                                                                     \
        Type v{};                                                                                 \
        if (!in.value(v))                                                                         \
            return false;                                                                         \
        if (!refused(k, v))                                                                       \
            player.set##Name(v);                                                                  \
        return true;                                                                              \
    }
#define PLAYER_INT(Name, k, initial) PLAYER_VALUE(Name, int, k)
#define PLAYER_I64(Name, k) PLAYER_VALUE(Name, int64_t, k)
#define PLAYER_TEXT(Name, k) PLAYER_VALUE(Name, std::string, k)
#define PLAYER_RECORD(Name, Type, k) PLAYER_VALUE(Name, Type, k)
// Element keys sit at PLAYER_ELEMENT_KEY + k and carry an index before the value. The range check
// runs under the plain key k, so fitsModel's key test matches plain keys here too.
#define PLAYER_ANY_SLOTS(Name, Type, count, k)                                                    \
    case PLAYER_ELEMENT_KEY + k: {                                                                \
        int index = 0;                                                                            \
        Type v{};                                                                                 \
        if (!in.index(index, count) || !in.value(v))                                              \
            return false;                                                                         \
        if (!refused(k, v))                                                                       \
            player.set##Name(index, v);                                                           \
        return true;                                                                              \
    }
#define PLAYER_SLOTS(Name, Type, count, k) PLAYER_ANY_SLOTS(Name, Type, count, k)
#define PLAYER_INT_SLOTS(Name, count, k) PLAYER_ANY_SLOTS(Name, int, count, k)
#define PLAYER_I64_SLOTS(Name, count, k) PLAYER_ANY_SLOTS(Name, int64_t, count, k)
#include "Classes/core/LogicPlayerFields.h"
#undef PLAYER_VALUE
#undef PLAYER_INT
#undef PLAYER_I64
#undef PLAYER_TEXT
#undef PLAYER_RECORD
#undef PLAYER_ANY_SLOTS
#undef PLAYER_SLOTS
#undef PLAYER_INT_SLOTS
#undef PLAYER_I64_SLOTS
    // How a value is read depends on its key, so an unknown key gives no way past its value, and
    // the body stops there.
    default: known = false; return false;
    }
}
} // namespace

PlayerModule& PlayerModule::instance() { return g_playerModule; }

// A body is a run of key-value records back to back, read until no bytes are left. Records are
// stored as they are read, so those before a failing record stay in the model.
ErrorCode PlayerModule::msgSyncData(const char* data, unsigned short len)
{
    // The buffer exists only from a successful registerMsg until shutdown.
    if (!m_decodeBuffer) {
        net::log("sync stream: body of %u bytes arrived before the player module started", len);
        return EC_FAILURE;
    }
    if (len == 0) {
        net::log("sync stream: empty body");
        return EC_FAILURE;
    }
    LogicPlayer& player = LogicPlayer::instance();
    SyncReader in(data, len, m_decodeBuffer.get(), m_decodeBufferSize);
    while (in.left() > 0) {
        // The record's starting offset is taken before the key is read, so that the logs point at
        // the record's start.
        const int at = in.pos(data);
        int key = 0;
        if (!in.int32(key)) {
            net::log("sync stream: key cut off at byte %d", at);
            return EC_FAILURE;
        }
        bool known = true;
        // The first record that fails ends the whole body with EC_FAILURE, and any bytes after it
        // are not read.
        if (!applyRecord(player, key, in, known)) {
            if (known)
                net::log("sync stream: bad value of key %d at byte %d", key, at);
            else
                net::log("sync stream: unknown key %d at byte %d", key, at);
            return EC_FAILURE;
        }
    }
    return EC_SUCCESS;
}

ErrorCode PlayerModule::msgNotice(const SCNoticeWraper& msg)
{
    // The signal id is type + 8 in 16 bits, summed unsigned: any type the server sends is defined.
    const unsigned signal = static_cast<unsigned>(msg.getType()) + SIGNAL_NOTICE_BASE;
    // A sum above 65535 wraps when cut to 16 bits.
    Signal::instance().triggerSignal(static_cast<unsigned short>(signal), msg.getData());
    return EC_SUCCESS;
}

ErrorCode PlayerModule::msgRenameDuplicate(const SCRenameDuplicateWraper& msg)
{
    // The result is kept until GetIsDupName reads and clears it; a newer answer overwrites an
    // unread one.
    m_renameResult = msg.getResult();
    return EC_SUCCESS;
}

ErrorCode PlayerModule::msgTip(const SCTipWraper& msg)
{
    // With no handler installed, the tip is dropped.
    if (m_showTipById)
        m_showTipById(msg.getTip());
    return EC_SUCCESS;
}

ErrorCode PlayerModule::msgNoticeMainTaskPrize(const SCNoticeMainTaskPrizeWraper& msg)
{
    qx::pushCapped(m_mainTaskPrizes, msg.getPrize(), "main task prizes");
    return EC_SUCCESS;
}

ErrorCode PlayerModule::msgAppleChargeResult(const SCAppleChargeResultWraper& msg)
{
    // The result is kept for fetchChargeResult and is also handed to the callback, when one is
    // set.
    m_chargeResult = msg.getResult();
    if (m_onChargeResult)
        m_onChargeResult(m_chargeResult);
    return EC_SUCCESS;
}

int PlayerModule::GetIsDupName()
{
    // Read-and-clear: a second call returns 0 until the next answer arrives.
    const int result = m_renameResult;
    m_renameResult = 0;
    return result;
}

int PlayerModule::fetchChargeResult()
{
    const int result = m_chargeResult;
    // -1 marks that no charge result is pending.
    m_chargeResult = -1;
    return result;
}

bool PlayerModule::popMainTaskPrize(PBBattlePrizeWraper& out)
{
    // Same contract as qx::popOldest, but the prize is copied rather than moved.
    if (m_mainTaskPrizes.empty())
        return false;
    out = m_mainTaskPrizes.front();
    m_mainTaskPrizes.pop_front();
    return true;
}

int PlayerModule::getCopyFightTimes(int chapter, int section, bool elite) const
{
    const LogicPlayer& player = LogicPlayer::instance();
    const std::string times = elite ? player.getArrEliteCopyFightTimes() : player.getArrNormalCopyFightTimes();
    // One byte per section, chapter-major: chapter 2 section 3 reads byte MAINTASK_SECTION_NUM +
    // 2. An index before the start or past the stored string reads as 0.
    const long index = (static_cast<long>(chapter) - 1) * MAINTASK_SECTION_NUM + (section - 1);
    if (index < 0 || index >= static_cast<long>(times.size()))
        return 0;
    // The byte is read as signed char, so a stored 0xFF gives -1.
    return static_cast<signed char>(times[static_cast<size_t>(index)]);
}

bool PlayerModule::canChanllengeMainTask(short chapter, short section, int star) const
{
    VE_ASSERT(chapter > 0 && chapter < MAINTASK_CHAPTER_NUM, "chapter>0 && chapter<MAINTASK_CHAPTER_NUM");
    VE_ASSERT(section > 0 && section < MAINTASK_SECTION_NUM, "section>0 && section<MAINTASK_SECTION_NUM");
    VE_ASSERT(star > 0 && star < 4, "star>0 && star<4");
    // The first step has no predecessor and is always open; any other step needs its predecessor's
    // bit in the task state.
    const MainTaskStep before = previousMainTask(chapter, section, star);
    if (before.chapter == 0)
        return true;
    return LogicPlayer::taskBit(LogicPlayer::instance().getTaskState(), before.chapter, before.section, before.star);
}

// Within one star, sections run through each chapter in turn. Traces: (2,3,2) gives (2,2,2);
// (2,1,1) gives (1, lastSectionOf(1), 1); (2,1,2) gives (2, lastSectionOf(2), 1).
PlayerModule::MainTaskStep PlayerModule::previousMainTask(int chapter, int section, int star)
{
    // Chapter 1, section 1, star 1 has no predecessor; the caller reads a chapter of 0 as none.
    if (chapter == 1 && section == 1 && star == 1)
        return {};
    MainTaskStep before{chapter, section - 1, star};
    if (before.section == 0) {
        if (star == 1)
            --before.chapter;
        else
            --before.star;
        before.section = LogicPlayer::lastSectionOf(before.chapter);
    }
    return before;
}

bool PlayerModule::requestIsGuideStepFinish(int nModule, int nStep) const
{
    VE_ASSERT(nModule > 0 && nModule <= GUIDE_MODULE_MAX_COUNT, "nModule>0&&nModule<=GUIDE_MODULE_MAX_COUNT");
    VE_ASSERT(nStep > 0 && nStep < 256, "nStep>0&&nStep<256");
    // Guide steps are packed four modules to an int, one byte each: module 6 gives m 5, which is
    // word 1, bits 8 to 15. A step is finished when the stored byte is at least nStep.
    const int m = nModule - 1;
    const int word = LogicPlayer::instance().getGuideStepArray(m / 4);
    return ((word >> ((m % 4) * 8)) & 255) >= nStep;
}

SendResult PlayerModule::setBattleArray(int index, int nCaptainIndex, const std::vector<int>& ba)
{
    VE_ASSERT(ba.size() == BATTLE_HERO_NUM + BAK_HERO_NUM, "ba.size() == BATTLE_HERO_NUM+BAK_HERO_NUM");
    VE_ASSERT(index >= 0 && index < BATTLE_ARRAY_NUM, "index>=0 && index<BATTLE_ARRAY_NUM");
    // A negative captain index passes without naming a hero; a non-negative one must point at a
    // filled position.
    VE_ASSERT(nCaptainIndex < 0 || (nCaptainIndex < static_cast<int>(ba.size()) &&
                                    ba[static_cast<size_t>(nCaptainIndex)] != INVALID_ID),
              "nCaptainIndex < 0 || ba[nCaptainIndex] != INVALID_ID");
    LogicPlayer& player = LogicPlayer::instance();
    PBBattleArrayWraper array = player.getBattleArrayGroup(index);
    array.setCaptainIndex(nCaptainIndex);
    array.setBattleChar(ba);
    CSBattleArrayWraper request;
    request.setArrayIndex(index);
    request.setCaptainIndex(nCaptainIndex);
    request.setBattleCharIndex(ba);
    const SendResult sent = LogicPlayer::sendGameMsg(request, true);
    // The model is written after the send and whatever its result, with the captain and heroes
    // just sent.
    player.setBattleArrayGroup(index, array);
    return sent;
}

SendResult PlayerModule::setBattleRune(int index, const std::vector<int>& rune)
{
    VE_ASSERT(rune.size() == BATTLE_RUNE_NUM, "rune.size() == BATTLE_RUNE_NUM");
    LogicPlayer& player = LogicPlayer::instance();
    PBBattleArrayWraper array = player.getBattleArrayGroup(index);
    // Unlike setBattleArray, the model is written before the send and is kept even when the send
    // fails.
    array.setBattleRune(rune);
    player.setBattleArrayGroup(index, array);
    CSBattleRuneWraper request;
    request.setArrayIndex(index);
    request.setBattleRuneIndex(rune);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult PlayerModule::requestActiveBattleArray(int index)
{
    CSActiveBattleArrayWraper request;
    request.setArrayIndex(index);
    return LogicPlayer::sendGameMsg(request, true);
}

template <class W>
SendResult PlayerModule::sendMainTask(short chapter, short section, int star, int64_t assistPlayer)
{
    int c = chapter;
    int s = section;
    // Star 0 at chapter 1, section 1 sends nothing. Any other star 0 is sent as star 1 of section
    // 1 of the chapter before: (3,4,0) becomes (2,1,1).
    if (c == 1 && s == 1 && star == 0)
        return SendResult{};
    if (star == 0) {
        c -= 1;
        s = 1;
        star = 1;
    }
    LogicPlayer& player = LogicPlayer::instance();
    std::string state = player.getTaskState();
    // The task state is grown with zero bytes up to the step's byte, and the step's bit is set
    // before the send goes out.
    const size_t byte = LogicPlayer::taskBitByte(c, s);
    if (state.size() <= byte)
        state.resize(byte + 1, '\0');
    state[byte] = static_cast<char>(static_cast<unsigned char>(state[byte]) | (1u << LogicPlayer::taskBitShift(s, star)));
    player.setTaskState(state);
    W request;
    request.setChapter(c);
    request.setSection(s);
    request.setStar(star);
    request.setAssistPlayer(assistPlayer);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult PlayerModule::requestMainTaskSweep(short chapter, short section, int star, int64_t assistPlayer)
{
    VE_ASSERT(chapter > 0 && chapter < MAINTASK_CHAPTER_NUM, "chapter>0 && chapter<MAINTASK_CHAPTER_NUM");
    VE_ASSERT(section > 0 && section < MAINTASK_SECTION_NUM, "section>0 && section<MAINTASK_SECTION_NUM");
    VE_ASSERT(star >= 0 && star < 4, "star>=0 && star<4");
    return sendMainTask<CSMainTaskSweepWraper>(chapter, section, star, assistPlayer);
}

SendResult PlayerModule::requestMainTaskFinish(short chapter, short section, int star, int64_t assistPlayer)
{
    VE_ASSERT(chapter > 0 && chapter < MAINTASK_CHAPTER_NUM, "chapter>0 && chapter<MAINTASK_CHAPTER_NUM");
    VE_ASSERT(section > 0 && section < MAINTASK_SECTION_NUM, "section>0 && section<MAINTASK_SECTION_NUM");
    VE_ASSERT(star >= 0 && star < 4, "star>=0 && star<4");
    return sendMainTask<CSMainTaskFinishWraper>(chapter, section, star, assistPlayer);
}

SendResult PlayerModule::requestFetchMainTaskPrize()
{
    // With no fetches left today, nothing is sent and an empty SendResult is returned.
    if (LogicPlayer::instance().getDayLimitMainTaskPrizeLeftTimes() <= 0)
        return SendResult{};
    return LogicPlayer::sendGameMsg(CSFetchMainTaskPrizeWraper(), true);
}

SendResult PlayerModule::requestSetGuideStepFinish(int nModule, int nStep)
{
    VE_ASSERT(nModule > 0 && nModule <= GUIDE_MODULE_MAX_COUNT, "nModule>0&&nModule<=GUIDE_MODULE_MAX_COUNT");
    VE_ASSERT(nStep > 0 && nStep < 256, "nStep>0&&nStep<256");
    LogicPlayer& player = LogicPlayer::instance();
    const int m = nModule - 1;
    const unsigned shift = static_cast<unsigned>((m % 4) * 8);
    uint32_t word = static_cast<uint32_t>(player.getGuideStepArray(m / 4));
    word = (word & ~(0xFFu << shift)) | (static_cast<uint32_t>(nStep) << shift);
    player.setGuideStepArray(m / 4, static_cast<int>(word));
    CSGuideStepFinishWraper request;
    request.setModule(nModule);
    request.setStep(nStep);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult PlayerModule::requestChargeReceipt(const std::string& receipt)
{
    CSChargeReceiptDataWraper request;
    request.setreceiptData(receipt);
    return LogicPlayer::sendGameMsg(request, true);
}

bool PlayerModule::carriesChargeReceipt(const std::string& receipt) const
{
    CSChargeReceiptDataWraper request;
    request.setreceiptData(receipt);
    // Builds the same message that requestChargeReceipt sends and asks GameServer::carries about
    // it, without sending anything.
    return GameServer::carries(request);
}

SendResult PlayerModule::requestRenameNickName(const std::string& name, int sex)
{
    // The name is typed by the player; the screen shows the tip for a refusal.
    if (name.empty() || name.size() > MAX_NICKNAME_BYTES) {
        net::log("rename: a name of %zu bytes refused (1 to %d allowed)", name.size(), MAX_NICKNAME_BYTES);
        return SendResult{};
    }
    // The sex is written to the model before the send and stays even when the send fails.
    LogicPlayer::instance().setSex(sex);
    CSRenameNicknameWraper request;
    request.setNickName(name);
    request.setSex(sex);
    return LogicPlayer::sendGameMsg(request, true);
}

ErrorCode PlayerModule::initialize() { return EC_SUCCESS; }

ErrorCode PlayerModule::registerMsg()
{
    // The nothrow allocation turns a failed allocation into EC_FAILURE, and then no handler is
    // connected.
    m_decodeBuffer.reset(new (std::nothrow) char[SYNC_BYTES_CAPACITY]);
    if (!m_decodeBuffer)
        return EC_FAILURE;
    m_decodeBufferSize = SYNC_BYTES_CAPACITY;
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    // The sync body is connected by its message id and arrives as raw bytes, which msgSyncData
    // decodes itself.
    mgr.msgConnect(SC_SYNC_PLAYER_DATA_ID, *this, &PlayerModule::msgSyncData);
    mgr.msgConnect(*this, &PlayerModule::msgNotice);
    mgr.msgConnect(*this, &PlayerModule::msgRenameDuplicate);
    mgr.msgConnect(*this, &PlayerModule::msgTip);
    mgr.msgConnect(*this, &PlayerModule::msgNoticeMainTaskPrize);
    mgr.msgConnect(*this, &PlayerModule::msgAppleChargeResult);
    return EC_SUCCESS;
}

void PlayerModule::shutdown()
{
    // After this, msgSyncData refuses every body until registerMsg runs again.
    m_decodeBuffer.reset();
    m_decodeBufferSize = 0;
}

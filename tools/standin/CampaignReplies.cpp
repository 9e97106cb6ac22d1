// The campaign: a won checkpoint (with its assisting player), a sweep, the daily star prize and
// the assisting players' summaries.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"
#include "tools/standin/WorldReplies.h"

#include "cscommon/msg/SyncStream.h"

#include <algorithm>

namespace standin {

namespace {

constexpr int kFriendPointsForAssist = 5;
// optional.csv: stamina of an easy, normal and elite fight; fights a day at normal and elite;
// coins of the daily prize per star.
constexpr int kStaminaRow[] = {0, 1, 3, 5};
constexpr int kNormalFightsRow = 2, kEliteFightsRow = 4, kStarCoinRow = 19;
constexpr int kChapters = 200, kSections = 16;

const TableRow* checkpoint(const StandinWorld& world, int chapter, int section)
{
    for (const TableRow& row : world.tables()["checkpoint"].rows())
        if (row.num("CHAPTER") == chapter && row.num("POINT") == section)
            return &row;
    return nullptr;
}

int lastSection(const StandinWorld& world, int chapter)
{
    int last = 0;
    for (const TableRow& row : world.tables()["checkpoint"].rows())
        if (row.num("CHAPTER") == chapter)
            last = std::max(last, row.num("POINT"));
    return last;
}

// The task-state bit of (chapter, section, star): byte chapter × 8 + section / 2, the even
// section in bits 0..2 and the odd one in bits 4..6.
bool cleared(const StandinWorld& world, int chapter, int section, int star)
{
    const std::string& state = world.db().taskstate();
    const size_t byte = static_cast<size_t>(chapter * 8 + section / 2);
    const int bit = star - 1 + 4 * (section % 2);
    return byte < state.size() && (static_cast<unsigned char>(state[byte]) >> bit & 1);
}

void markCleared(StandinWorld& world, int chapter, int section, int star)
{
    std::string state = world.db().taskstate();
    const size_t byte = static_cast<size_t>(chapter * 8 + section / 2);
    if (state.size() <= byte)
        state.resize(byte + 1, '\0');
    state[byte] = static_cast<char>(state[byte] | 1 << (star - 1 + 4 * (section % 2)));
    world.db().set_taskstate(state);
}

// Star 1 of a section opens when star 1 of the one before it is cleared (across chapters); a
// higher star of a chapter's first section when the star below is cleared on its last section.
bool open(const StandinWorld& world, int chapter, int section, int star)
{
    if (chapter == 1 && section == 1 && star == 1)
        return true;
    if (section > 1)
        return cleared(world, chapter, section - 1, star);
    if (star == 1)
        return chapter > 1 && cleared(world, chapter - 1, lastSection(world, chapter - 1), 1);
    return cleared(world, chapter, lastSection(world, chapter), star - 1);
}

// Fights used today at a normal or elite checkpoint: one byte per section.
int fightsUsed(const std::string& counts, int chapter, int section)
{
    const size_t at = static_cast<size_t>((chapter - 1) * 16 + section - 1);
    return at < counts.size() ? static_cast<signed char>(counts[at]) : 0;
}

std::string countedFight(std::string counts, int chapter, int section)
{
    const size_t at = static_cast<size_t>((chapter - 1) * 16 + section - 1);
    if (counts.size() <= at)
        counts.resize(at + 1, '\0');
    counts[at] = static_cast<char>(counts[at] + 1);
    return counts;
}

// The fight's cost and prize: stamina, the day's fight, experience, coins and the rewards the
// checkpoint row's rates grant. False (nothing changed) when the player cannot pay.
bool fight(StandinWorld& world, const TableRow& row, int chapter, int section, int star, Reply& reply,
           PBBattlePrize& prize)
{
    PBPlayerDB& db = world.db();
    if (star > 1) {
        const bool elite = star == 3;
        const std::string& counts = elite ? db.arrelitecopyfighttimes() : db.arrnormalcopyfighttimes();
        const int allowed = world.optional(elite ? kEliteFightsRow : kNormalFightsRow);
        if (fightsUsed(counts, chapter, section) >= allowed) {
            reply.refuse("no fights left today at " + std::to_string(chapter) + "-" + std::to_string(section));
            return false;
        }
    }
    if (!world.payStamina(world.optional(kStaminaRow[star]))) {
        reply.refuse("not enough stamina", TIP_NO_STAMINA);
        return false;
    }
    if (star == 2)
        db.set_arrnormalcopyfighttimes(countedFight(db.arrnormalcopyfighttimes(), chapter, section));
    else if (star == 3)
        db.set_arrelitecopyfighttimes(countedFight(db.arrelitecopyfighttimes(), chapter, section));
    const std::string k = std::to_string(star);
    prize.set_exp(row.num("EXP" + k));
    prize.set_coin(row.num("MONEY" + k));
    prize.set_diamond(0);
    prize.set_friendpoint(0);
    for (int n = 1; n <= 4; ++n) {
        const std::string col = k + std::to_string(n);
        const int id = row.num("REWARD" + col);
        const bool won = id > 0 && world.chance(StandinWorld::Dice::Prize, row.num("REWARDRATE" + col));
        prize.add_prize(won ? id : -1);
        prize.add_prizecount(won ? row.num("REWARDNUM" + col) : 0);
        if (won)
            world.givePrize(id, row.num("REWARDNUM" + col));
    }
    db.set_moneycoin(saturatingAdd(db.moneycoin(), prize.coin()));
    world.gainPlayerExp(prize.exp());
    return true;
}

// A won fight clears the checkpoint; a friend who helped earns the player friend points and
// counts one more assistance today.
void won(StandinWorld& world, int chapter, int section, int star, int64_t assist, PBBattlePrize& prize)
{
    markCleared(world, chapter, section, star);
    for (PBFriendData& f : *world.persistence().mutable_friendpack()) {
        if (f.id() != -1 && static_cast<uint32_t>(f.id()) == static_cast<uint32_t>(assist)) {
            f.set_assisttime(saturatingAdd(f.assisttime(), 1));
            prize.set_friendpoint(kFriendPointsForAssist);
            world.db().set_moneyfriendpoint(saturatingAdd(world.db().moneyfriendpoint(), kFriendPointsForAssist));
            return;
        }
    }
}

bool checkpointArgs(const StandinWorld& world, int chapter, int section, int star, Reply& reply)
{
    if (chapter < 1 || chapter >= kChapters || section < 1 || section >= kSections || star < 1 || star > 3) {
        reply.refuse("checkpoint " + std::to_string(chapter) + "-" + std::to_string(section) + " star " +
                     std::to_string(star));
        return false;
    }
    if (!checkpoint(world, chapter, section)) {
        reply.refuse("checkpoint.csv has no " + std::to_string(chapter) + "-" + std::to_string(section));
        return false;
    }
    return true;
}

// A checkpoint fought (won) or swept: the checks, the fight's cost and prize, the prize notice.
// The client marks the checkpoint cleared as it sends; a refusal takes the mark back. A won
// fight needs the checkpoint open and clears it; a sweep needs it cleared before, and no
// player helps.
template <class Msg>
void playCheckpoint(StandinWorld& world, Reply& reply, bool sweep)
{
    const auto takeBack = [&] { reply.restore(SYNC_BASE_PLAYER_DB, world.db(), PBPlayerDB::kTaskStateFieldNumber); };
    Msg msg;
    if (!reply.parse(msg) || !checkpointArgs(world, msg.chapter(), msg.section(), msg.star(), reply))
        return takeBack();
    if (!(sweep ? cleared(world, msg.chapter(), msg.section(), msg.star())
                : open(world, msg.chapter(), msg.section(), msg.star()))) {
        reply.refuse("checkpoint " + std::to_string(msg.chapter()) + "-" + std::to_string(msg.section()) +
                     (sweep ? " was never cleared" : " is not open yet"));
        return takeBack();
    }
    PBBattlePrize prize;
    if (!fight(world, *checkpoint(world, msg.chapter(), msg.section()), msg.chapter(), msg.section(), msg.star(),
               reply, prize))
        return takeBack();
    if (!sweep)
        won(world, msg.chapter(), msg.section(), msg.star(), msg.assistplayer(), prize);
    countPlay(world, Play::Checkpoint, 1, msg.chapter() * 100 + msg.section(), msg.star());
    SCNoticeMainTaskPrize notice;
    *notice.mutable_prize() = prize;
    reply.send(SCMsg::kNoticeMainTaskPrizeFieldNumber, notice);
}

void finish(StandinWorld& world, const Request&, Reply& reply) { playCheckpoint<CSMainTaskFinish>(world, reply, false); }

void sweep(StandinWorld& world, const Request&, Reply& reply) { playCheckpoint<CSMainTaskSweep>(world, reply, true); }

// The daily prize: coins for every star earned over the campaign.
void dailyPrize(StandinWorld& world, const Request&, Reply& reply)
{
    CSFetchMainTaskPrize msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    if (db.daylimitmaintaskprizelefttimes() < 1)
        return reply.refuse("today's prize was fetched");
    int stars = 0;
    for (const TableRow& row : world.tables()["checkpoint"].rows())
        for (int star = 1; star <= 3; ++star)
            stars += cleared(world, row.num("CHAPTER"), row.num("POINT"), star) ? 1 : 0;
    db.set_daylimitmaintaskprizelefttimes(db.daylimitmaintaskprizelefttimes() - 1);
    db.set_moneycoin(saturatingAdd(db.moneycoin(), int64_t{stars} * world.optional(kStarCoinRow)));
}

void assistInfo(StandinWorld& world, const Request&, Reply& reply)
{
    CSFriendAssistRequest msg;
    if (!reply.parse(msg))
        return;
    SCFriendAssistInfo info;
    if (const OtherPlayer* other = world.other(msg.playerid())) {
        *info.mutable_info() = world.summaryOf(*other);
    } else {
        // The screen waits for an answer per player asked: an unknown one answers with no captain.
        reply.refuse("player " + std::to_string(msg.playerid()) + " is unknown; answered without a captain");
        info.mutable_info()->set_playerid(msg.playerid());
    }
    reply.send(SCMsg::kFriendAssistInfoFieldNumber, info);
}

// The finish that follows names the assisting player itself; the choice only has to read.
void chooseAssist(StandinWorld&, const Request&, Reply& reply)
{
    CSChooseAssistFriend msg;
    reply.parse(msg);
}

} // namespace

void addCampaignHandlers(HandlerTable& table)
{
    table[CSMsg::kMainTaskFinishFieldNumber] = finish;
    table[CSMsg::kMainTaskSweepFieldNumber] = sweep;
    table[CSMsg::kFetchMainTaskPrizeFieldNumber] = dailyPrize;
    table[CSMsg::kFriendAssistRequestFieldNumber] = assistInfo;
    table[CSMsg::kChooseAssistFriendFieldNumber] = chooseAssist;
}

} // namespace standin

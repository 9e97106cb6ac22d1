// The arena: challenges fought against the world's opponents (the report carries both line-ups
// and the seed the client replays), inspirations, score prizes and the held ring's earnings.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"
#include "tools/standin/WorldReplies.h"

#include <algorithm>

namespace standin {

namespace {

// The challenge type picks the opponent: kWeak fights kWeakOpponent, kStrong fights
// kStrongOpponent, and any other type is refused before anything changes.
constexpr int kWeak = 2, kStrong = 3;
constexpr int64_t kWeakOpponent = 2401, kStrongOpponent = 2402;
// Row keys of money.csv: row 1 prices a life inspiration and row 2 an attack inspiration.
constexpr int kLifeInspireRow = 1, kAtkInspireRow = 2;   // money.csv NUMBER: diamonds per inspire
// Each paid inspiration adds kInspireStep. A value already at kInspireMax is refused, so the
// values run 0, 10, … 100.
constexpr int kInspireStep = 10, kInspireMax = 100;      // percent
// The period starts only when a new round starts, and later inspirations in the same period do not
// extend it.
constexpr int kInspireSeconds = 3600;
// A jfshop row is read in columns REWARD1 to REWARD3.
constexpr int kScorePrizes = 3;

// Strength is attack times life, worked in 64 bits so large stats cannot overflow an int. For
// example, atk 120 and life 500 give 60000. An empty slot (idtype 0 or below) adds nothing.
int64_t power(const PBPlayerServantCore& s) { return s.idtype() > 0 ? static_cast<int64_t>(s.atk()) * s.life() : 0; }

// The arena.csv row the rewards are read from: the first (the lowest ring).
const TableRow* arenaRow(const StandinWorld& world)
{
    // Returns null when arena.csv has no rows, and challenge then grants no score or prestige.
    const auto& rows = world.tables()["arena"].rows();
    return rows.empty() ? nullptr : &rows.front();
}

void challenge(StandinWorld& world, const Request&, Reply& reply)
{
    CSArenaChallenge msg;
    if (!reply.parse(msg))
        return;
    PBPlayerDB& db = world.db();
    if (msg.type() != kWeak && msg.type() != kStrong)
        return reply.refuse("challenge type " + std::to_string(msg.type()));
    if (db.daylimitarenaleftchallengetimes() < 1)
        return reply.refuse("no challenges left today");
    // The opponent may be missing. The loop still runs, and the refusal after it discards the
    // report before anything is spent.
    const OtherPlayer* opponent = world.other(msg.type() == kWeak ? kWeakOpponent : kStrongOpponent);
    const PBBattleArray& array = msg.battlearray();
    PBBattleReport report;
    int64_t attack = 0, defence = 0;
    bool anyone = false;
    // Both sides always get kArrayEntries entries, so the line-ups stay the same length. A slot
    // with no servant is marked by idtype -1.
    for (int i = 0; i < StandinWorld::kArrayEntries; ++i) {
        // Entries past the end of the sent array count as empty (-1). A valid entry is an index
        // into the player's servant pack.
        const int c = i < array.battlechar_size() ? array.battlechar(i) : -1;
        PBPlayerServantCore* s = report.add_atkservant();
        if (c != -1 && world.isServantSlot(c)) {
            *s = db.servantpack(c);
            s->set_iscaptain(i == array.captainindex() ? 1 : 0);
            // Only a hero in the first six entries counts as being on the field. Later entries add
            // strength but cannot make the array valid alone.
            anyone = anyone || i < 6;
            attack += power(*s);
        } else {
            s->set_idtype(-1);
        }
        PBPlayerServantCore* d = report.add_defservant();
        // The opponent's team fills the entries in order, and its first servant is the captain. A
        // team shorter than the array leaves the rest empty.
        if (opponent && i < static_cast<int>(opponent->team.size())) {
            *d = opponent->team[static_cast<size_t>(i)];
            d->set_iscaptain(i == 0 ? 1 : 0);
            defence += power(*d);
        } else {
            d->set_idtype(-1);
        }
    }
    // This refusal and the two that follow come before the day's count drops, so none of them
    // costs a challenge.
    if (!anyone || !opponent)
        return reply.refuse("the array has no hero on the field");
    for (int i = 0; i < StandinWorld::kArrayRunes; ++i) {
        const int r = i < array.battlerune_size() ? array.battlerune(i) : -1;
        // The sent rune is an index into the player's rune pack. The report carries that rune's
        // id, or -1 when the index is out of range.
        report.add_atkrune(r >= 0 && r < db.runepack_size() ? db.runepack(r).id() : -1);
        report.add_defrune(opponent->runes[static_cast<size_t>(i)]);
    }
    const std::optional<int> reportId = world.nextReportId();
    if (!reportId)
        return reply.refuse("no battle report id is left");
    // The fight is judged by the sides' strength: the world runs no battle of its own.
    const bool won = attack >= defence;
    report.set_reportid(*reportId);
    report.set_starttime(world.now());
    report.set_atkid(world.db().baseid());
    report.set_atkername(world.nickname());
    // The attacker's current inspiration values go into the report. The defender always gets 0.
    report.set_atkenhancelife(db.arenaehancelife());
    report.set_atkenhanceatk(db.arenaehanceatk());
    report.set_defid(opponent->id);
    report.set_defername(opponent->nickname);
    report.set_defenhancelife(0);
    report.set_defenhanceatk(0);
    report.set_win(won ? 1 : 0);
    report.set_seed(world.roll(StandinWorld::Dice::Arena, 1, 0x7FFFFFFF));
    db.set_daylimitarenaleftchallengetimes(db.daylimitarenaleftchallengetimes() - 1);
    const TableRow* row = arenaRow(world);
    // The suffix picks the table columns. A win over the weak opponent reads SCORE1 and PRESTIGE1,
    // a win over the strong one reads SCORE2 and PRESTIGE2, and any loss reads SCORE3 and
    // PRESTIGE3.
    const std::string k = won ? (msg.type() == kWeak ? "1" : "2") : "3";
    if (row) {
        db.set_arenaintegral(saturatingAdd(db.arenaintegral(), row->num("SCORE" + k)));
        db.set_arenaprestige(saturatingAdd(db.arenaprestige(), row->num("PRESTIGE" + k)));
    }
    // Wins count in the player record, while losses count in the persistence record.
    if (won)
        db.set_arenarecord(saturatingAdd(db.arenarecord(), 1));
    else
        world.persistence().set_arenafailedround(saturatingAdd(world.persistence().arenafailedround(), 1));
    countPlay(world, Play::Arena);
    SCArenaChallengeResult result;
    *result.mutable_report() = report;
    reply.send(SCMsg::kArenaChallengeResultFieldNumber, result);
}

// An inspiration adds to life or attack until its period ends; a new period starts from nothing.
void inspire(StandinWorld& world, const Request&, Reply& reply)
{
    CSArenaEhance msg;
    if (!reply.parse(msg))
        return;
    if (msg.type() != 0 && msg.type() != 1)
        return reply.refuse("inspiration type " + std::to_string(msg.type()));
    // A missing price row makes the inspiration cost 0 diamonds.
    const TableRow* price = world.tables()["money"].find(msg.type() == 0 ? kLifeInspireRow : kAtkInspireRow);
    PBPlayerDB& db = world.db();
    // Once the end time has passed, the stored values are ignored and count as 0. For example, a
    // stored life of 40 from an old period gives now 0, and the new value is 10.
    const bool newRound = db.arenaehanceendtime() < world.now();
    const int now = msg.type() == 0 ? (newRound ? 0 : db.arenaehancelife()) : (newRound ? 0 : db.arenaehanceatk());
    if (now >= kInspireMax)
        return reply.refuse("the inspiration is at its top");
    // Payment comes before the reset, so a refusal leaves the old period's values untouched.
    if (!world.payDiamonds(price ? price->num("NUMBER") : 0))
        return reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
    // A new round clears both life and attack, not just the type bought, and sets the end time an
    // hour from now.
    if (newRound) {
        db.set_arenaehancelife(0);
        db.set_arenaehanceatk(0);
        db.set_arenaehanceendtime(world.now() + kInspireSeconds);
    }
    if (msg.type() == 0)
        db.set_arenaehancelife(now + kInspireStep);
    else
        db.set_arenaehanceatk(now + kInspireStep);
}

// A jfshop row's prize once the score reaches its MONEY; its ID is the bit of the fetched mask.
void scorePrize(StandinWorld& world, const Request&, Reply& reply)
{
    CSArenaFetchScorePrize msg;
    if (!reply.parse(msg))
        return;
    // The index is both the jfshop row key and the bit number in the fetched mask.
    const TableRow* row = world.tables()["jfshop"].find(msg.index());
    PBPlayerDB& db = world.db();
    // Indexes are limited to 0..30 so the shifted bit stays inside a positive signed int. For
    // example, index 3 gives bit 8.
    if (!row || msg.index() < 0 || msg.index() > 30)
        return reply.refuse("there is no score prize " + std::to_string(msg.index()));
    const unsigned bit = 1u << msg.index();
    if (static_cast<unsigned>(db.arenascoreprize()) & bit)
        return reply.refuse("score prize " + std::to_string(msg.index()) + " was fetched");
    // The score only has to reach MONEY and is not spent.
    if (db.arenaintegral() < row->num("MONEY"))
        return reply.refuse("the score is below " + std::to_string(row->num("MONEY")));
    // The bit is set before the rewards are given. Each REWARD column above 0 gives one of that
    // prize.
    db.set_arenascoreprize(static_cast<int>(static_cast<unsigned>(db.arenascoreprize()) | bit));
    for (int k = 1; k <= kScorePrizes; ++k)
        if (row->num("REWARD" + std::to_string(k)) > 0)
            world.givePrize(row->num("REWARD" + std::to_string(k)), 1);
}

// The held ring pays its row's MONEY1 coins an hour held.
void checkoutRing(StandinWorld& world, const Request&, Reply& reply)
{
    CSArenaCheckoutHoldPrize msg;
    if (!reply.parse(msg))
        return;
    PBPersistenceDB& p = world.persistence();
    // A begin time of 0 means no ring is held.
    if (p.arenaholdbegintime() == 0)
        return reply.refuse("no ring is held");
    const auto& rows = world.tables()["arena"].rows();
    // The platform is a position in arena.csv's rows, not a row key. A position out of range pays
    // 0 coins but still ends the hold.
    const int platform = p.arenaholdplatform();
    const int perHour = platform >= 0 && platform < static_cast<int>(rows.size())
                            ? rows[static_cast<size_t>(platform)].num("MONEY1") : 0;
    // A kick time, when set, ends the earnings. Otherwise they stop at whichever comes first, now
    // or the hold's end time.
    const int end = p.arenaholdkicktime() ? p.arenaholdkicktime() : std::min(world.now(), p.arenaholdendtime());
    // Only whole hours pay, and negative spans count as 0. For example, begin 1000 and end 8500
    // give 7500 seconds, which is 2 hours; at a MONEY1 of 50 that pays 100 coins.
    const int64_t hours = std::max<int64_t>(0, int64_t{end} - p.arenaholdbegintime()) / 3600;
    world.db().set_moneycoin(saturatingAdd(world.db().moneycoin(), hours * perHour));
    // All three times are cleared, so a second checkout is refused and any part hour is lost.
    p.set_arenaholdbegintime(0);
    p.set_arenaholdendtime(0);
    p.set_arenaholdkicktime(0);
}

} // namespace

// Each handler is registered under its client message's field number.
void addArenaHandlers(HandlerTable& table)
{
    table[CSMsg::kArenaChallengeFieldNumber] = challenge;
    table[CSMsg::kArenaEhanceFieldNumber] = inspire;
    table[CSMsg::kArenaFetchScorePrizeFieldNumber] = scorePrize;
    table[CSMsg::kArenaCheckoutHoldPrizeFieldNumber] = checkoutRing;
}

} // namespace standin

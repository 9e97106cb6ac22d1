// Corps: the list's pages (the world's other corps), a corps's details with its members, founding
// one, the leader's changes of jobs, and donations to a science branch.
#include "tools/standin/StandinTasks.h"
#include "tools/standin/Saturating.h"
#include "tools/standin/WorldReplies.h"

#include "cscommon/msg/SyncStream.h"

#include <algorithm>

namespace standin {

namespace {

// The id a founded corps gets, stored both in the corps data and in the player's persistence
// record.
constexpr int64_t kFoundedCorps = 501;
// The list holds kCorpsPages pages of kCorpsPerPage made-up corps each.
constexpr int kCorpsPages = 20;
constexpr int kCorpsPerPage = 3;
constexpr int kBranches = 10;
constexpr int kShopOffers = 3;
constexpr int kMemberSlots = 100;   // member index 0..99, join requests 100..149
// kDropDeputy and kMember share the value 3, so in setJob a job of 3 turns a deputy back into a
// member.
constexpr int kLeader = 1, kDeputy = 2, kMember = 3, kKick = 0, kDropDeputy = 3;
// Donations: 10 coins, 20 or 100 diamonds; the day's limit is money.csv row kind + 7, LIMIT.
constexpr int kDonation[] = {0, 10, 20, 100};
constexpr int kCorpsBranch = 0;   // the corps itself: its level is the corps level
// Donations stop raising a branch once it reaches this level.
constexpr int kTopBranchLevel = 10;
// Founding a corps under this name is refused as taken.
const char* const kTakenName = "Taken";

// A new member has no contribution and no offline time. Join time is the absolute time now, and
// sendMember later turns it into elapsed time.
PBCorpsMember member(int64_t id, const std::string& name, int job, int level, int now)
{
    PBCorpsMember m;
    m.set_playerid(id);
    m.set_nickname(name);
    m.set_job(job);
    m.set_level(level);
    m.set_contribute(0);
    m.set_jointime(now);
    m.set_offlinetime(0);
    return m;
}

// A member as the member list shows it: the corps keeps when each member joined and the list
// carries the time since then (as it carries the time since last seen); a member's level is the
// player's own today.
void sendMember(StandinWorld& world, int index, Reply& reply)
{
    const PBCorpsData& corps = world.corps();
    SCCorpsMember m;
    m.set_memberindex(index);
    m.set_corpsid(corps.basedata().corpsid());
    PBCorpsMember& shown = *m.mutable_member();
    // Indexes from kMemberSlots on read the join requests. For example, index 102 shows request 2.
    shown = index < kMemberSlots ? corps.member(index) : corps.requestjoinmember(index - kMemberSlots);
    // The elapsed time is clamped at 0. For example, now 5000 and joined 3200 show 1800.
    shown.set_jointime(std::max(0, saturatingSub(world.now(), shown.jointime())));
    // The player's own level comes from its record, and a known other player's level comes from
    // the world. An unknown player keeps the stored level.
    if (shown.playerid() == world.db().baseid())
        shown.set_level(world.db().baselevel());
    else if (const OtherPlayer* other = world.other(shown.playerid()))
        shown.set_level(other->level);
    reply.send(SCMsg::kCorpsMemberFieldNumber, m);
}

// The legion.csv column of the experience a branch needs at its level.
std::string levelExpColumn(int branch) { return "LV" + std::to_string(branch + 1); }

// The player's view of the corps in the cached record.
void syncCorpsCache(StandinWorld& world)
{
    // Called after each change to the corps data so the cached copy matches it.
    const PBCorpsData& corps = world.corps();
    PBPlayerCacheData& cache = world.cache();
    cache.set_corpsname(corps.basedata().name());
    cache.set_corpslevel(corps.basedata().level());
    cache.set_corpsexp(corps.basedata().exp());
    cache.set_corpsranking(corps.basedata().rank());
    cache.set_corpsmembernum(corps.basedata().member());
    *cache.mutable_corpsskills() = corps.skill();
    *cache.mutable_corpsshopservants() = corps.shopservant();
}

void listPage(StandinWorld&, const Request&, Reply& reply)
{
    CSCorpsRequestDataHead msg;
    if (!reply.parse(msg))
        return;
    // A negative page is refused. A page from kCorpsPages on is answered with its number and no
    // corps.
    if (msg.pageindex() < 0)
        return reply.refuse("page " + std::to_string(msg.pageindex()));
    SCCorpsDataHead head;
    head.set_page(msg.pageindex());
    // The list ends after kCorpsPages pages: later pages come back empty.
    for (int i = 0; msg.pageindex() < kCorpsPages && i < kCorpsPerPage; ++i) {
        PBCorpsDataBase* corps = head.add_data();
        // For example, page 2 lists ids 20, 21 and 22, with levels 1 to 3, 5 to 7 members and
        // ranks 21 to 23.
        const int id = msg.pageindex() * 10 + i;
        corps->set_corpsid(id);
        corps->set_name("Corps " + std::to_string(id));
        corps->set_level(1 + i);
        corps->set_member(5 + i);
        corps->set_rank(id + 1);
    }
    reply.send(SCMsg::kCorpsDataHeadFieldNumber, head);
}

void detail(StandinWorld& world, const Request&, Reply& reply)
{
    CSCorpsRequestDataDetail msg;
    if (!reply.parse(msg))
        return;
    const PBCorpsData& corps = world.corps();
    SCCorpsDataDetail answer;
    // Only the player's own corps (an id other than -1) gets full details. After the detail
    // message, one member message follows for each occupied member slot and each join request.
    if (corps.basedata().corpsid() != -1 && msg.corpsid() == corps.basedata().corpsid()) {
        *answer.mutable_head() = corps.basedata();
        *answer.mutable_skill() = corps.skill();
        *answer.mutable_shopservant() = corps.shopservant();
        reply.send(SCMsg::kCorpsDataDetailFieldNumber, answer);
        // Slots with player id -1 are skipped.
        for (int i = 0; i < corps.member_size(); ++i)
            if (corps.member(i).playerid() != -1)
                sendMember(world, i, reply);
        for (int i = 0; i < corps.requestjoinmember_size(); ++i)
            if (corps.requestjoinmember(i).playerid() != -1)
                sendMember(world, kMemberSlots + i, reply);
        return;
    }
    // Another corps of the list: its head only.
    answer.mutable_head()->set_corpsid(msg.corpsid());
    answer.mutable_head()->set_name("Corps " + std::to_string(msg.corpsid()));
    answer.mutable_head()->set_level(1);
    reply.send(SCMsg::kCorpsDataDetailFieldNumber, answer);
}

// A corps founded by the player: the player leads it, two friends join, and one player asks to.
void create(StandinWorld& world, const Request&, Reply& reply)
{
    CSCorpsOptCreate msg;
    if (!reply.parse(msg))
        return;
    // The stored corps id is compared as a 32-bit value against -1.
    if (static_cast<int32_t>(world.persistence().corpsid()) != -1)
        return reply.refuse("the player is in a corps");
    // An empty name is also refused as taken.
    if (msg.name().empty() || msg.name() == kTakenName)
        return reply.refuse("the corps name \"" + msg.name() + "\" is taken");
    PBCorpsData& corps = world.corps();
    // Whatever corps data was held before is wiped.
    corps.Clear();
    PBCorpsDataBase* base = corps.mutable_basedata();
    base->set_corpsid(kFoundedCorps);
    base->set_name(msg.name());
    base->set_level(1);
    base->set_exp(0);
    base->set_coin(0);
    base->set_rank(1);
    // Every branch starts at the first level the corps table has; the corps branch is the corps.
    for (int i = 0; i < kBranches; ++i) {
        PBCorpsSkill* skill = corps.add_skill();
        // Every branch starts at the corps level, which is 1.
        skill->set_level(base->level());
        skill->set_exp(0);
    }
    const auto& heroes = world.tables()["hero"].rows();
    // Offers cycle through the hero table's rows by position. With two heroes, the offers use rows
    // 0, 1 and 0 at prices 100, 200 and 300. An empty hero table gives no offers.
    for (int i = 0; i < kShopOffers && !heroes.empty(); ++i) {
        PBCorpsShopServant* offer = corps.add_shopservant();
        offer->set_servanttypeid(heroes[static_cast<size_t>(i) % heroes.size()].key());
        offer->set_price(100 * (i + 1));
    }
    *corps.add_member() = member(world.db().baseid(), world.nickname(), kLeader, world.db().baselevel(), world.now());
    // Only friends the world knows join; unknown ids are skipped. Friend requests become join
    // requests with job 0.
    for (const PBFriendData& f : world.persistence().friendpack())
        if (const OtherPlayer* o = world.other(f.id()))
            *corps.add_member() = member(o->id, o->nickname, kMember, o->level, world.now());
    for (int64_t id : world.persistence().friendrequest())
        if (const OtherPlayer* o = world.other(id))
            *corps.add_requestjoinmember() = member(o->id, o->nickname, 0, o->level, world.now());
    // The member count includes members only, not join requests.
    base->set_member(corps.member_size());
    world.persistence().set_corpsid(kFoundedCorps);
    world.cache().set_corpsnum(saturatingAdd(world.cache().corpsnum(), 1));
    syncCorpsCache(world);
    countPlay(world, Play::CorpsJoined);
}

// Member ids travel widened from 32 bits.
bool sameLow32(int64_t a, int64_t b) { return static_cast<uint32_t>(a) == static_cast<uint32_t>(b); }

// Returns the first occupied slot whose id matches in its low 32 bits, or -1 if none does.
int memberIndex(const PBCorpsData& corps, int64_t id)
{
    for (int i = 0; i < corps.member_size(); ++i)
        if (corps.member(i).playerid() != -1 && sameLow32(corps.member(i).playerid(), id))
            return i;
    return -1;
}

void setJob(StandinWorld& world, const Request&, Reply& reply)
{
    CSCorpsOptSetJob msg;
    if (!reply.parse(msg))
        return;
    PBCorpsData& corps = world.corps();
    const int self = memberIndex(corps, world.db().baseid());
    const int index = memberIndex(corps, msg.memberid());
    // The caller must lead the corps, and the target must be a different member.
    if (self < 0 || corps.member(self).job() != kLeader)
        return reply.refuse("only the corps leader changes jobs");
    if (index < 0 || index == self)
        return reply.refuse("player " + std::to_string(msg.memberid()) + " is no other member");
    PBCorpsMember& m = *corps.mutable_member(index);
    // A kick resets the slot in place so the other members keep their indexes. The member count
    // drops but never below 0.
    if (msg.job() == kKick) {
        m = PBCorpsMember();
        corps.mutable_basedata()->set_member(std::max(0, saturatingSub(corps.basedata().member(), 1)));
        syncCorpsCache(world);
    } else if (msg.job() == kDeputy || msg.job() == kDropDeputy) {
        m.set_job(msg.job() == kDeputy ? kDeputy : kMember);
    } else {
        return reply.refuse("job " + std::to_string(msg.job()));
    }
    // The changed slot, emptied by a kick, is sent back to the client.
    sendMember(world, index, reply);
}

void donate(StandinWorld& world, const Request&, Reply& reply)
{
    CSCorpsOptUpSkill msg;
    if (!reply.parse(msg))
        return;
    PBCorpsData& corps = world.corps();
    PBPlayerDB& db = world.db();
    const int kind = msg.contributetype();
    // Donating needs a corps, a branch that exists and a kind from 1 to 3.
    if (corps.basedata().corpsid() == -1 || msg.skilltype() < 0 || msg.skilltype() >= corps.skill_size() || kind < 1 ||
        kind > 3)
        return reply.refuse("branch " + std::to_string(msg.skilltype()) + " kind " + std::to_string(kind));
    // Each kind has its own daily count.
    const int done = kind == 1 ? db.daylimitcorpscontribute10times()
                               : kind == 2 ? db.daylimitcorpscontribute20times() : db.daylimitcorpscontribute100times();
    // Each kind's daily limit is the LIMIT of money.csv row kind + 7; for example, coins use row
    // 8. A missing row refuses every donation of that kind.
    const TableRow* limit = world.tables()["money"].find(kind + 7);
    if (!limit || done >= limit->num("LIMIT"))
        return reply.refuse("today's donations are used up");
    // Kind 1 pays 10 coins, kind 2 pays 20 diamonds and kind 3 pays 100 diamonds.
    const bool paid = kind == 1 ? world.payCoins(kDonation[kind]) : world.payDiamonds(kDonation[kind]);
    if (!paid)
        return kind == 1 ? reply.refuse("not enough coins", TIP_NO_COINS)
                         : reply.refuse("not enough diamonds", TIP_NO_DIAMONDS);
    if (kind == 1)
        db.set_daylimitcorpscontribute10times(done + 1);
    else if (kind == 2)
        db.set_daylimitcorpscontribute20times(done + 1);
    else
        db.set_daylimitcorpscontribute100times(done + 1);
    // The player's total contribution and the member's contribution rise by the same amount.
    db.set_corpscontribute(saturatingAdd(db.corpscontribute(), kDonation[kind]));
    const int self = memberIndex(corps, db.baseid());
    if (self >= 0)
        corps.mutable_member(self)->set_contribute(saturatingAdd(corps.member(self).contribute(), kDonation[kind]));
    // The branch gains the donation as experience and rises while it holds what its level asks.
    const int branch = msg.skilltype();
    // Each step reads the legion.csv row keyed by the branch's current level, in column
    // LV(branch+1). For example, branch 0 at level 1 with 95 exp gains 10 to reach 105. Against a
    // threshold of 100, it moves to level 2 with 5 exp left, and then row 2 is checked. A missing
    // row or a zero threshold stops the rise.
    PBCorpsSkill& skill = *corps.mutable_skill(branch);
    skill.set_exp(saturatingAdd(skill.exp(), kDonation[kind]));
    for (const TableRow* row = world.tables()["legion"].find(skill.level());
         row && skill.level() < kTopBranchLevel && row->num(levelExpColumn(branch)) > 0 &&
         skill.exp() >= row->num(levelExpColumn(branch));
         row = world.tables()["legion"].find(skill.level())) {
        skill.set_exp(saturatingSub(skill.exp(), row->num(levelExpColumn(branch))));
        skill.set_level(skill.level() + 1);
    }
    PBCorpsDataBase& base = *corps.mutable_basedata();
    // Branch 0's level and experience are copied into the corps's own head.
    if (branch == kCorpsBranch) {
        base.set_level(skill.level());
        base.set_exp(skill.exp());
    }
    // Coins go to the corps' purse.
    if (kind == 1)
        base.set_coin(saturatingAdd(base.coin(), kDonation[kind]));
    // Every accepted donation refreshes the cached corps record, including the branch levels.
    syncCorpsCache(world);
}

} // namespace

// Each handler is registered under its client message's field number.
void addCorpsHandlers(HandlerTable& table)
{
    table[CSMsg::kCorpsRequestDataHeadFieldNumber] = listPage;
    table[CSMsg::kCorpsRequestDataDetailFieldNumber] = detail;
    table[CSMsg::kCorpsOptCreateFieldNumber] = create;
    table[CSMsg::kCorpsOptSetJobFieldNumber] = setJob;
    table[CSMsg::kCorpsOptUpSkillFieldNumber] = donate;
}

} // namespace standin

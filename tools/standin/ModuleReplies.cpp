/*
 * Scripted replies for the bare player of the screen tests. moduleReplies switches on the
 * game-port request id and parses the body where the reply needs it. It updates the caller's
 * StandinPlayer in place and appends sync-stream records for every field it changes to
 * `syncRecords`. It returns pushed frames in the order they are built. An id with no case, or a
 * body that does not parse, leaves the player unchanged; most such cases push nothing.
 */
#include "tools/standin/ModuleReplies.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/netmsg.pb.h"

#include <iterator>

namespace standin {

namespace {
template <class Msg>
bool parsed(Msg& msg, const Request& request)
{
    return msg.ParseFromString(request.body);
}

// Wraps the serialized message in a frame under a push id, which is the server message's number
// and not the request id it answers.
template <class Msg>
std::string push(uint16_t id, const Msg& msg)
{
    return frame(id, msg.SerializeAsString());
}

// Ten experience and `coin` coins, nothing else. Most callers pass their request id as the coin
// count, so case 45 yields 45 coins and the prize shows which request earned it.
PBBattlePrize prize(int coin)
{
    PBBattlePrize p;
    p.set_exp(10);
    p.set_coin(coin);
    p.set_diamond(0);
    p.set_friendpoint(0);
    return p;
}

// A fresh writer on each call gives one self-contained record, so records can be appended one
// after another to `syncRecords`.
std::string syncRecord(int key, int64_t value)
{
    SyncStreamWriter w;
    w.addValue(key, value);
    return w.data();
}

std::string syncText(int key, const std::string& text)
{
    SyncStreamWriter w;
    w.addBytes(key, text);
    return w.data();
}

// The derived fields scale with level. Level 12 gives contribute 480, jointime 1036800 and
// offlinetime 0 (12 % 4 is 0). Level 9 gives 360, 777600 and 14400.
PBCorpsMember corpsMember(int64_t id, const std::string& name, int job, int level)
{
    PBCorpsMember m;
    m.set_playerid(id);
    m.set_nickname(name);
    m.set_job(job);
    m.set_level(level);
    m.set_contribute(level * 40);
    m.set_jointime(86400 * level);
    m.set_offlinetime(14400 * (level % 4));
    return m;
}

// The player's own corps: the player leads it, with a deputy and three members, and two players
// ask to join. Join requests follow the member slots in the member index.
void corpsRecord(const StandinPlayer& player, std::vector<std::string>& out)
{
    // Member slots take indexes 0 to 99; join requests start at 100.
    constexpr int kMemberSlots = 100;
    SCCorpsDataDetail detail;
    PBCorpsDataBase* head = detail.mutable_head();
    head->set_corpsid(player.corpsId);
    head->set_name(player.corpsName);
    head->set_level(3);
    head->set_exp(600);
    head->set_coin(1200);
    // Five matches the leader, deputy and three members pushed below; the applicants are not
    // counted.
    head->set_member(5);
    head->set_rank(7);
    for (int i = 0; i < 10; ++i) {
        PBCorpsSkill* skill = detail.add_skill();
        skill->set_level(i % 4);
        skill->set_exp(i * 10);
    }
    for (int i = 0; i < 3; ++i) {
        PBCorpsShopServant* offer = detail.add_shopservant();
        offer->set_servanttypeid(900001 + i);
        offer->set_price(100 * (i + 1));
    }
    out.push_back(push(13, detail));
    const PBCorpsMember members[] = {
        corpsMember(player.playerId, player.nickname, 1, 12),   corpsMember(2001, "Deputy Dara", 2, 9),
        corpsMember(2002, "Member Cato", 3, 7),                  corpsMember(2003, "Member Edric", 3, 5),
        corpsMember(2004, "Member Brynn", 3, 3),                 corpsMember(3001, "Applicant Fenn", 0, 4),
        corpsMember(3002, "Applicant Gale", 0, 6)};
    // Parallel to `members`: the five members sit at 0 to 4 and the two applicants at 100 and 101.
    const int indexes[] = {0, 1, 2, 3, 4, kMemberSlots, kMemberSlots + 1};
    for (size_t i = 0; i < std::size(members); ++i) {
        SCCorpsMember m;
        m.set_memberindex(indexes[i]);
        m.set_corpsid(player.corpsId);
        *m.mutable_member() = members[i];
        out.push_back(push(14, m));
    }
}
} // namespace

std::vector<std::string> moduleReplies(const Request& request, StandinPlayer& player, std::string& syncRecords)
{
    std::vector<std::string> out;
    switch (request.id) {
    // The chosen array index is kept and synced under key 308; a body that fails to parse changes
    // nothing.
    case 8: {   // CSActiveBattleArray
        CSActiveBattleArray msg;
        if (parsed(msg, request)) {
            player.battleArrayActive = msg.arrayindex();
            syncRecords += syncRecord(308, player.battleArrayActive);
        }
        break;
    }
    case 9:      // CSMainTaskFinish
    case 77: {   // CSMainTaskSweep: an item, a hero and another item, with their counts
        SCNoticeMainTaskPrize msg;
        // Request 9 gives 90 coins and request 77 gives 77, each with 5 friend points on top of
        // prize().
        PBBattlePrize p = prize(request.id == 9 ? 90 : 77);
        p.set_friendpoint(5);
        // prize and prizecount are parallel lists of equal length; the (-1, 0) pair stays in as an
        // empty slot between real entries.
        for (auto [id, count] : {std::pair{1000002, 3}, {900002, 1}, {-1, 0}, {1000005, 12}}) {
            p.add_prize(id);
            p.add_prizecount(count);
        }
        *msg.mutable_prize() = p;
        out.push_back(push(15, msg));
        break;
    }
    case 16: {   // CSRenameNickname: a name already in use is refused
        CSRenameNickname msg;
        SCRenameDuplicate answer;
        // Result 1 accepts the name and syncs it under key 4. Result 2 is sent both for the
        // player's current name and for a body that does not parse. The check compares only
        // against the player's own name.
        if (parsed(msg, request) && msg.nickname() != player.nickname) {
            player.nickname = msg.nickname();
            syncRecords += syncText(4, player.nickname);
            answer.set_result(1);
        } else {
            answer.set_result(2);
        }
        out.push_back(push(26, answer));
        break;
    }
    case 17: {   // CSTalkMsg: delivered back as the player's own line
        CSTalkMsg msg;
        if (parsed(msg, request)) {
            SCTalk talk;
            talk.set_fromplayer(player.playerId);
            talk.set_toplayer(msg.toplayer());
            talk.set_nickname(player.nickname);
            talk.set_msg(msg.msg());
            out.push_back(push(8, talk));
        }
        break;
    }
    case 18: {   // CSPickEgg: one hero, or ten for a ten-summon
        CSPickEgg msg;
        if (parsed(msg, request)) {
            // The answer names servant-pack slots: the first ones, which scripts fill with the
            // heroes they want summoned.
            SCPickServant picked;
            // Pick type 11 names slots 0 to 9; any other type names slot 0 alone.
            const int count = msg.picknumtype() == 11 ? 10 : 1;
            for (int i = 0; i < count; ++i)
                picked.add_servanttypeid(i);
            out.push_back(push(20, picked));
        }
        break;
    }
    case 19: {   // CSEgg: entering a summon screen shows the counts left
        CSEgg msg;
        // Only data 21 is answered. The five counts step down from eggLeft, so an eggLeft of 10
        // gives 10, 9, 8, 7, 6.
        if (parsed(msg, request) && msg.data() == 21) {
            SCEggLeft left;
            left.set_type(msg.type());
            for (int i = 0; i < 5; ++i)
                left.add_left(player.eggLeft - i);
            out.push_back(push(9, left));
        }
        break;
    }
    case 33: {   // CSArenaChallenge
        CSArenaChallenge msg;
        if (parsed(msg, request)) {
            SCArenaChallengeResult result;
            // The report id encodes the challenge type: type 2 gives report 2001.
            result.mutable_report()->set_reportid(msg.type() * 1000 + 1);
            result.mutable_report()->set_atkid(player.playerId);
            out.push_back(push(10, result));
        }
        break;
    }
    case 45: {   // CSChallengeFinishMonster
        SCNoticeDanChallengePrize msg;
        *msg.mutable_prize() = prize(45);
        out.push_back(push(17, msg));
        break;
    }
    case 46: {   // CSRequestPlayerInfo
        CSRequestPlayerInfo msg;
        if (parsed(msg, request)) {
            SCPlayerInfo info;
            info.set_playerid(msg.playerid());
            info.set_nickname("Player " + std::to_string(msg.playerid()));
            // Every derived field follows from the asked id. Id 47 gives level 18, captain 900003,
            // stone 4 and atk 429.
            info.set_playerlevel(static_cast<int>(msg.playerid() % 30) + 1);
            info.set_captainindex(0);
            PBPlayerServantCore* captain = info.add_servant();
            captain->set_idtype(900001 + static_cast<int>(msg.playerid() % 5));
            captain->set_stone(static_cast<int>(msg.playerid() % 4) + 1);
            captain->set_atk(100 + static_cast<int>(msg.playerid() % 50) * 7);
            out.push_back(push(7, info));
        }
        break;
    }
    case 48: {   // CSCorpsRequestDataHead: three corps on every page
        CSCorpsRequestDataHead msg;
        if (parsed(msg, request)) {
            SCCorpsDataHead head;
            head.set_page(msg.pageindex());
            for (int i = 0; i < 3; ++i) {
                PBCorpsDataBase* corps = head.add_data();
                // Page p lists corps 10p to 10p+2, so page 2 lists corps 20, 21 and 22.
                corps->set_corpsid(msg.pageindex() * 10 + i);
                corps->set_name("Corps " + std::to_string(msg.pageindex() * 10 + i));
            }
            out.push_back(push(12, head));
        }
        break;
    }
    case 49: {   // CSCorpsRequestDataDetail
        CSCorpsRequestDataDetail msg;
        // The full record is sent only for the player's own corps (-1 means none). Any other
        // parsed id gets a bare head at level 3. The else branch parses the body again because the
        // first condition can fail on the corps check alone.
        if (parsed(msg, request) && player.corpsId != -1 && msg.corpsid() == player.corpsId) {
            corpsRecord(player, out);
        } else if (parsed(msg, request)) {
            SCCorpsDataDetail detail;
            detail.mutable_head()->set_corpsid(msg.corpsid());
            detail.mutable_head()->set_level(3);
            out.push_back(push(13, detail));
        }
        break;
    }
    case 51: {   // CSCorpsOptCreate: any name but a taken one founds corps 501 led by the player
        CSCorpsOptCreate msg;
        // A refused creation pushes nothing, so the client sees no corps id change. A founded
        // corps is synced under key 2016.
        if (parsed(msg, request) && player.corpsId == -1 && !msg.name().empty() && msg.name() != kTakenCorpsName) {
            player.corpsId = 501;
            player.corpsName = msg.name();
            syncRecords += syncRecord(2016, player.corpsId);
        }
        break;
    }
    case 59: {   // CSBuyItem: item type 5 is a pack of five friend places
        CSBuyItem msg;
        // Each pack adds five places synced under key 2010; other item types change nothing.
        if (parsed(msg, request) && msg.itemtype() == 5) {
            player.friendBuyNum += 5;
            syncRecords += syncRecord(2010, player.friendBuyNum);
        }
        break;
    }
    case 60: {   // CSMailGetContent
        CSMailGetContent msg;
        if (parsed(msg, request)) {
            SCMail mail;
            mail.set_id(msg.mailid());
            mail.set_subject("Welcome");
            mail.set_content("Mail " + std::to_string(msg.mailid()));
            mail.set_coin(100);
            out.push_back(push(25, mail));
        }
        break;
    }
    case 68: {   // CSFriendAssistRequest
        CSFriendAssistRequest msg;
        if (parsed(msg, request)) {
            SCFriendAssistInfo info;
            // A helper whose captain is one of the sample heroes, told apart by the id.
            PBPlayerSummaryInfo* summary = info.mutable_info();
            summary->set_playerid(msg.playerid());
            // The name uses the low 16 bits of the id, so id 65537 becomes "Helper 1".
            summary->set_nickname("Helper " + std::to_string(msg.playerid() & 0xFFFF));
            PBPlayerServantCore* captain = summary->mutable_captain();
            // Id 8 gives hero 2: captain 900003, stone 3 and skills 1011, 1012, -1, 1013, where -1
            // is kept as an empty skill slot.
            const int hero = static_cast<int>(msg.playerid() % 6);   // the sample heroes' skills
            captain->set_idtype(900001 + hero);
            captain->set_level(10);
            captain->set_stone(1 + hero % 4);
            captain->set_atk(60);
            captain->set_life(400);
            for (int k : {1, 2, -1, 3})
                captain->add_skillid(k < 0 ? -1 : 1000 + hero * 5 + k);
            out.push_back(push(29, info));
        }
        break;
    }
    case 70: {   // CSTrialTowerFinishMonster
        SCNoticeTrialTowerPrize msg;
        *msg.mutable_prize() = prize(70);
        out.push_back(push(16, msg));
        break;
    }
    case 71: {   // CSRuneCompond: always succeeds
        CSRuneCompond msg;
        if (parsed(msg, request)) {
            SCRuneCompond result;
            result.set_success(1);
            result.set_runetypeid(msg.runetypeid());
            out.push_back(push(19, result));
        }
        break;
    }
    case 72: {   // CSRuneUpLevel: always succeeds (the result names no rune: the pack is the player's)
        CSRuneUpLevel msg;
        if (parsed(msg, request)) {
            SCRuneCompond result;
            result.set_success(1);
            // -1 because the upgraded rune is found in the player's pack, not in the answer.
            result.set_runetypeid(-1);
            out.push_back(push(19, result));
        }
        break;
    }
    case 73: {   // CSTaskGetReward
        SCNoticeModuleTaskPrize msg;
        *msg.mutable_prize() = prize(73);
        out.push_back(push(27, msg));
        break;
    }
    case 78: {   // CSTaskIsFinished: every task counts as finished
        SCIsTaskFinished msg;
        msg.set_isfinished(1);
        out.push_back(push(28, msg));
        break;
    }
    case 79: {   // CSChargeReceiptData
        SCAppleChargeResult msg;
        // Result 1 whatever the receipt holds; the body is not parsed.
        msg.set_result(1);
        out.push_back(push(30, msg));
        break;
    }
    // Unknown ids return an empty list and leave the player and `syncRecords` untouched.
    default: break;
    }
    return out;
}

} // namespace standin

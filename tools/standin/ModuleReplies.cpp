#include "tools/standin/ModuleReplies.h"

#include "tools/standin/ReturningPlayer.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/netmsg.pb.h"

namespace standin {

namespace {
template <class Msg>
bool parsed(Msg& msg, const Request& request)
{
    return msg.ParseFromString(request.body);
}

template <class Msg>
std::string push(uint16_t id, const Msg& msg)
{
    return frame(id, msg.SerializeAsString());
}

PBBattlePrize prize(int coin)
{
    PBBattlePrize p;
    p.set_exp(10);
    p.set_coin(coin);
    p.set_diamond(0);
    p.set_friendpoint(0);
    return p;
}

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
} // namespace

std::vector<std::string> moduleReplies(const Request& request, StandinPlayer& player, std::string& syncRecords)
{
    std::vector<std::string> out;
    if (player.returning && returningReplies(request, player, out, syncRecords))
        return out;
    switch (request.id) {
    case 8: {   // CSActiveBattleArray
        CSActiveBattleArray msg;
        if (parsed(msg, request)) {
            player.battleArrayActive = msg.arrayindex();
            syncRecords += syncRecord(308, player.battleArrayActive);
        }
        break;
    }
    case 9: {   // CSMainTaskFinish
        SCNoticeMainTaskPrize msg;
        *msg.mutable_prize() = prize(90);
        out.push_back(push(15, msg));
        break;
    }
    case 16: {   // CSRenameNickname: a name already in use is refused
        CSRenameNickname msg;
        SCRenameDuplicate answer;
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
            SCPickServant picked;
            const int count = msg.picknumtype() == 11 ? 10 : 1;
            for (int i = 0; i < count; ++i)
                picked.add_servanttypeid(msg.picktype() * 100 + i + 1);
            out.push_back(push(20, picked));
        }
        break;
    }
    case 19: {   // CSEgg: entering a summon screen shows the counts left
        CSEgg msg;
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
                corps->set_corpsid(msg.pageindex() * 10 + i);
                corps->set_name("Corps " + std::to_string(msg.pageindex() * 10 + i));
            }
            out.push_back(push(12, head));
        }
        break;
    }
    case 49: {   // CSCorpsRequestDataDetail
        CSCorpsRequestDataDetail msg;
        if (parsed(msg, request)) {
            SCCorpsDataDetail detail;
            detail.mutable_head()->set_corpsid(msg.corpsid());
            detail.mutable_head()->set_level(3);
            out.push_back(push(13, detail));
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
            info.mutable_info()->set_playerid(msg.playerid());
            info.mutable_info()->set_nickname("Helper");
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
        msg.set_result(1);
        out.push_back(push(30, msg));
        break;
    }
    default: break;
    }
    return out;
}

} // namespace standin

/*
 * Sets up a player who has played before and then answers their mail, task-reward and dan requests
 * against that record. makeReturning fills db, persistence and an attachment map keyed by mail id,
 * and returningRecords sends the whole record as sync roots. returningReplies updates the record
 * for each request, adds any reply frames to out, and appends sync records holding only the fields
 * it changed. It returns false for any other request id. A request it cannot parse, or whose mail
 * or task is not found, is still claimed with true and no frame.
 */
#include "tools/standin/ReturningPlayer.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/netmsg.pb.h"

namespace standin {

namespace {

constexpr uint16_t kCSDanUpLevel = 36;
constexpr uint16_t kCSDanFetchPrize = 37;
constexpr uint16_t kCSMailGetContent = 60;
constexpr uint16_t kCSMailFetchItem = 65;
constexpr uint16_t kCSMailRead = 66;
constexpr uint16_t kCSMailDelete = 67;
constexpr uint16_t kCSTaskGetReward = 73;
constexpr uint16_t kSCMail = 25;
constexpr uint16_t kSCNoticeModuleTaskPrize = 27;

// Mail times and the dan prize fetch time are offsets from this value, so the record is the same
// on every run.
constexpr int kNow = 1700000000;   // the stand-in's server time
constexpr int kMails = 12;
constexpr int64_t kFirstMail = 501;

template <class Msg>
bool parsed(Msg& msg, const Request& request)
{
    return msg.ParseFromString(request.body);
}

// Wraps a partial PBPlayerDB as one player-db root, so a caller sets only the changed fields and
// the sync carries just those.
std::string playerRecords(const PBPlayerDB& fields)
{
    SyncStreamWriter w;
    w.addRoot(SYNC_BASE_PLAYER_DB, fields);
    return w.data();
}

// Every mail slot again: a slot emptied keeps its place with id -1.
std::string mailRecords(const StandinPlayer& player)
{
    PBPersistenceDB mails;
    *mails.mutable_mail() = player.persistence.mail();
    SyncStreamWriter w;
    w.addRoot(SYNC_BASE_PERSISTENCE_DB, mails);
    return w.data();
}

// Linear search by mail id. It returns nullptr when no slot has the id, and each caller treats
// that as nothing to do.
PBMailItem* findMail(StandinPlayer& player, int64_t id)
{
    for (PBMailItem& mail : *player.persistence.mutable_mail())
        if (mail.mailid() == id)
            return &mail;
    return nullptr;
}

} // namespace

void makeReturning(StandinPlayer& player)
{
    player.returning = true;
    PBPlayerDB& db = player.db;
    // Cleared first so that nothing from an earlier record survives into the returning one.
    db.Clear();
    db.set_baselevel(5);
    db.set_baseexp(250);
    db.set_basephysical(40);
    db.set_sex(1);
    db.set_moneycoin(5000);   // the day-3 prize of 3000 credited already
    db.set_moneydiamond(60);
    db.set_arenaprestige(200);
    db.set_danlevel(2);
    db.set_danprizecoinfetchtime(kNow - 2 * 86400);
    db.set_continuousloginday(3);
    db.set_fetchcontinuousprize(1);
    // Chapter 1 sections 1 to 3 cleared with one star: chapter 2 is open.
    std::string stars(10, '\0');
    stars[8] = 0x10;
    stars[9] = 0x11;
    db.set_taskstate(stars);
    // Tutorial modules 1 to 4 done as far as the home screens go.
    db.add_guidesteparray(0x01010102);
    // Each row is a task id, a status and a value. kCSTaskGetReward pays only status 2, so only
    // task 2 can be rewarded from this record.
    const int tasks[4][3] = {{1, 0, 0}, {2, 2, 5}, {3, 0, 4}, {4, 0, 1}};
    for (const auto& t : tasks) {
        PBDoingTask* task = db.add_taskdoinglist();
        task->set_taskid(t[0]);
        task->set_status(t[1]);
        task->set_value(t[2]);
    }

    PBPersistenceDB& persistence = player.persistence;
    persistence.Clear();
    persistence.set_accountname("bob_of_velm");
    // Maps a mail id to its coin and diamond amounts.
    player.attachments.clear();
    for (int i = 0; i < kMails; ++i) {
        PBMailItem* mail = persistence.add_mail();
        const int64_t id = kFirstMail + i;
        mail->set_mailid(id);
        // Letter i+1 arrived (i+1)*5 hours before kNow: letter 1 five hours earlier, letter 12
        // sixty hours earlier.
        mail->set_recvtime(kNow - (i + 1) * 5 * 3600);
        // Letters 4, 6, 10 and 12 have been read.
        mail->set_state(i % 3 == 1 ? 0 : i % 2);
        mail->set_subject("Letter " + std::to_string(i + 1));
        mail->set_sender(i % 2 ? "Guild hall" : "Royal post");
        // Letters 2, 6 and 10 bring coins, letter 3 diamonds only.
        if (i % 4 == 1)
            player.attachments[id] = {100 * (i + 1), 0};
        else if (i == 2)
            player.attachments[id] = {0, 5};
    }
}

std::string returningRecords(const StandinPlayer& player)
{
    SyncStreamWriter w;
    w.addRoot(SYNC_BASE_PLAYER_DB, player.db);
    w.addRoot(SYNC_BASE_PERSISTENCE_DB, player.persistence);
    return w.data();
}

bool returningReplies(const Request& request, StandinPlayer& player, std::vector<std::string>& out,
                      std::string& syncRecords)
{
    switch (request.id) {
    case kCSMailGetContent: {
        CSMailGetContent msg;
        const PBMailItem* mail = parsed(msg, request) ? findMail(player, msg.mailid()) : nullptr;
        if (!mail)
            return true;
        SCMail content;
        content.set_id(mail->mailid());
        content.set_subject(mail->subject());
        content.set_sender(mail->sender());
        content.set_content("Dear " + player.nickname + ", this is " + mail->subject() + ".");
        const auto attached = player.attachments.find(mail->mailid());
        if (attached != player.attachments.end()) {
            content.set_coin(attached->second.first);
            content.set_diamond(attached->second.second);
        }
        // Only a mail listed in attachments shows coins or diamonds; the others leave both unset.
        out.push_back(frame(kSCMail, content.SerializeAsString()));
        return true;
    }
    case kCSMailRead: {
        CSMailRead msg;
        if (PBMailItem* mail = parsed(msg, request) ? findMail(player, msg.mailid()) : nullptr) {
            // Only the low bit is set, so any other state bits are kept; the whole mail list is
            // then synced back.
            mail->set_state(mail->state() | 1);
            syncRecords += mailRecords(player);
        }
        return true;
    }
    case kCSMailFetchItem: {
        CSMailFetchItem msg;
        const auto attached = parsed(msg, request) ? player.attachments.find(msg.mailid()) : player.attachments.end();
        if (attached == player.attachments.end())
            return true;
        // Credited once: erasing the entry means a second fetch of the same mail finds nothing.
        player.db.set_moneycoin(player.db.moneycoin() + attached->second.first);
        player.db.set_moneydiamond(player.db.moneydiamond() + attached->second.second);
        player.attachments.erase(attached);
        PBPlayerDB money;
        money.set_moneycoin(player.db.moneycoin());
        money.set_moneydiamond(player.db.moneydiamond());
        syncRecords += playerRecords(money);
        return true;
    }
    case kCSMailDelete: {
        CSMailDelete msg;
        if (PBMailItem* mail = parsed(msg, request) ? findMail(player, msg.mailid()) : nullptr) {
            // Drops any unfetched attachment and blanks the slot in place instead of removing it,
            // so the other slots keep their positions in the synced list.
            player.attachments.erase(mail->mailid());
            mail->Clear();
            mail->set_mailid(-1);
            syncRecords += mailRecords(player);
        }
        return true;
    }
    case kCSTaskGetReward: {
        CSTaskGetReward msg;
        if (!parsed(msg, request))
            return true;
        for (PBDoingTask& task : *player.db.mutable_taskdoinglist()) {
            if (task.taskid() != msg.taskid() || task.status() != 2)
                continue;
            // Status -1 takes the task out of the status-2 test, so a repeat request pays nothing;
            // the prize frame and the full task list go back together.
            task.set_status(-1);
            SCNoticeModuleTaskPrize prize;
            prize.mutable_prize()->set_coin(100);
            prize.mutable_prize()->set_exp(20);
            out.push_back(frame(kSCNoticeModuleTaskPrize, prize.SerializeAsString()));
            PBPlayerDB tasks;
            *tasks.mutable_taskdoinglist() = player.db.taskdoinglist();
            syncRecords += playerRecords(tasks);
        }
        return true;
    }
    case kCSDanUpLevel: {
        // The body is not read: each request raises the level by one.
        player.db.set_danlevel(player.db.danlevel() + 1);
        PBPlayerDB dan;
        dan.set_danlevel(player.db.danlevel());
        syncRecords += playerRecords(dan);
        return true;
    }
    case kCSDanFetchPrize: {
        // Stamped with the fixed kNow rather than a clock, matching the other times in the record.
        player.db.set_danprizecoinfetchtime(kNow);
        PBPlayerDB fetched;
        fetched.set_danprizecoinfetchtime(kNow);
        syncRecords += playerRecords(fetched);
        return true;
    }
    // Any id not listed above is left for the caller to handle.
    default: return false;
    }
}

} // namespace standin

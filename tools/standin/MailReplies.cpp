// Mail: a mail's text (with what is still attached), marking it read, taking its attachment and
// deleting it. The list itself is the player's record; the texts are the world's.
#include "tools/standin/WorldReplies.h"
#include "tools/standin/Saturating.h"

#include "cscommon/msg/SyncStream.h"

namespace standin {

namespace {

// A linear search over the mail slots of the persistence record. Deleted slots keep id -1, so the
// first check stops a request for mail -1 from matching an emptied slot. The pointer refers into
// the repeated field and is used before the list changes.
PBMailItem* findMail(StandinWorld& world, int64_t id)
{
    for (PBMailItem& mail : *world.persistence().mutable_mail())
        if (mail.mailid() != -1 && mail.mailid() == id)
            return &mail;
    return nullptr;
}

void content(StandinWorld& world, const Request&, Reply& reply)
{
    CSMailGetContent msg;
    if (!reply.parse(msg))
        return;
    const PBMailItem* mail = findMail(world, msg.mailid());
    if (!mail)
        return reply.refuse("there is no mail " + std::to_string(msg.mailid()));
    const MailContent& kept = world.mailContents()[mail->mailid()];
    SCMail answer;
    answer.set_id(mail->mailid());
    answer.set_time(mail->recvtime());
    answer.set_subject(mail->subject());
    answer.set_sender(mail->sender());
    // A mail without kept text gets a generated line. For a player "Bob" and a subject "Gift",
    // that line is "Dear Bob, this is Gift.".
    answer.set_content(kept.text.empty() ? "Dear " + world.nickname() + ", this is " + mail->subject() + "."
                                         : kept.text);
    answer.set_coin(kept.coin);
    answer.set_diamond(kept.diamond);
    reply.send(SCMsg::kMailFieldNumber, answer);
}

void read(StandinWorld& world, const Request&, Reply& reply)
{
    CSMailRead msg;
    if (!reply.parse(msg))
        return;
    PBMailItem* mail = findMail(world, msg.mailid());
    if (!mail)
        return reply.refuse("there is no mail " + std::to_string(msg.mailid()));
    // Bit 1 marks the mail read while the other state bits are kept, so reading it again changes
    // nothing.
    mail->set_state(mail->state() | 1);
}

void take(StandinWorld& world, const Request&, Reply& reply)
{
    CSMailFetchItem msg;
    if (!reply.parse(msg))
        return;
    PBMailItem* mail = findMail(world, msg.mailid());
    MailContent* kept = mail ? &world.mailContents()[mail->mailid()] : nullptr;
    // A missing mail and a taken attachment are refused alike, so a second take of the same mail
    // is refused.
    if (!kept || (kept->coin == 0 && kept->diamond == 0))
        return reply.refuse("mail " + std::to_string(msg.mailid()) + " has nothing attached");
    world.db().set_moneycoin(saturatingAdd(world.db().moneycoin(), kept->coin));
    world.db().set_moneydiamond(saturatingAdd(world.db().moneydiamond(), kept->diamond));
    // The attachment is zeroed after it is paid out, which makes the check above refuse any later
    // take.
    kept->coin = 0;
    kept->diamond = 0;
}

// The client empties the mail's slot as it sends; a slot stays in its place with id -1.
void remove(StandinWorld& world, const Request&, Reply& reply)
{
    CSMailDelete msg;
    if (!reply.parse(msg))
        return;
    PBMailItem* mail = findMail(world, msg.mailid());
    if (!mail) {
        reply.refuse("there is no mail " + std::to_string(msg.mailid()));
        // The client has already emptied its slot, so after refusing, the mail field is sent again
        // to put its list back as the world holds it.
        return reply.restore(SYNC_BASE_PERSISTENCE_DB, world.persistence(), PBPersistenceDB::kMailFieldNumber);
    }
    // The text is erased before Clear(), which wipes the id that keys it.
    world.mailContents().erase(mail->mailid());
    mail->Clear();
    mail->set_mailid(-1);
    mail->set_recvtime(0);
    mail->set_state(0);
}

} // namespace

// Maps the four mail request ids to their handlers, replacing anything the table held for those
// ids.
void addMailHandlers(HandlerTable& table)
{
    table[CSMsg::kMailGetContentFieldNumber] = content;
    table[CSMsg::kMailReadFieldNumber] = read;
    table[CSMsg::kMailFetchItemFieldNumber] = take;
    table[CSMsg::kMailDeleteFieldNumber] = remove;
}

} // namespace standin

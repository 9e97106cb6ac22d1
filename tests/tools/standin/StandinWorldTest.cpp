// The stand-in's world answers requests as the game's server does, from the sample tables: the
// record follows each request, the answer carries the records of what changed, its messages and
// the acknowledgement in that order, and a request it cannot honour changes nothing.
#include "tools/standin/LoginRoadScript.h"
#include "tools/standin/StandinTasks.h"
#include "tools/standin/SyncRecords.h"
#include "tools/standin/WorldReplies.h"
#include "tools/syncsample/SyncRecordReader.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/netmsg.pb.h"
#include "engine/support/base64.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace standin {
namespace {

constexpr int64_t kNoon = 1700000000 + 43200;   // a world's clock: noon of a fixed day

struct Frame {
    uint16_t id = 0;
    std::string body;
};

std::vector<Frame> split(const std::vector<std::string>& frames)
{
    std::vector<Frame> out;
    for (const std::string& f : frames) {
        const auto* p = reinterpret_cast<const unsigned char*>(f.data());
        out.push_back({static_cast<uint16_t>(p[2] | p[3] << 8), f.substr(4)});
    }
    return out;
}

// A world with the sample tables, its clock at kNoon plus `offset`.
struct WorldFixture : ::testing::Test {
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(world.loadTables(StandinTables::defaultResDir(), error)) << error;
        world.setClock([this] { return kNoon + offset; });
        world.setLogSink([this](const std::string& line) { logged.push_back(line); });
    }

    // Sends a request; the frames split into sync bodies and messages.
    std::vector<Frame> send(int id, const google::protobuf::Message& msg, uint16_t seq = 7)
    {
        Request request;
        request.id = static_cast<uint16_t>(id);
        request.seq = seq;
        request.body = msg.SerializeAsString();
        return split(worldAnswer(world, request, [](const std::string& body) { return frame(1, body); }));
    }

    template <class Msg>
    bool message(const std::vector<Frame>& frames, int id, Msg& msg)
    {
        for (const Frame& f : frames)
            if (f.id == id)
                return msg.ParseFromString(f.body);
        return false;
    }

    // The records of the sync bodies read back into the roots they set.
    syncsample::PlayerRecords synced(const std::vector<Frame>& frames)
    {
        syncsample::PlayerRecords records;
        syncsample::SyncRecordReader reader;
        for (const Frame& f : frames) {
            if (f.id == 1) {
                EXPECT_TRUE(reader.read(f.body, records));
            }
        }
        return records;
    }

    std::string snapshot() const
    {
        return world.db().SerializeAsString() + world.persistence().SerializeAsString() +
               world.cache().SerializeAsString();
    }

    void createCharacter(const std::string& name = "Ada")
    {
        world.makePlayer("USER_7");
        CSRenameNickname rename;
        rename.set_nickname(name);
        rename.set_sex(1);
        send(CSMsg::kRenameNicknameFieldNumber, rename);
    }

    const TableRow& row(const std::string& table, int key) const { return *world.tables()[table].find(key); }

    StandinWorld world;
    int64_t offset = 0;
    std::vector<std::string> logged;
};

// The last frame acknowledges the request; the changed records come before the messages.
void expectOrder(const std::vector<Frame>& frames, uint16_t seq)
{
    ASSERT_FALSE(frames.empty());
    SyncStreamWriter ack;
    ack.addValue(2, seq);
    EXPECT_EQ(frames.back().id, 1);
    EXPECT_EQ(frames.back().body, ack.data());
    bool messageSeen = false;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        EXPECT_FALSE(messageSeen && frames[i].id == 1) << "a record after a message";
        messageSeen = messageSeen || frames[i].id != 1;
    }
}

TEST_F(WorldFixture, CharacterCreationGivesWhatANewPlayerNeeds)
{
    world.makePlayer("USER_7");
    EXPECT_FALSE(world.hasCharacter());
    EXPECT_EQ(world.db().servantpack_size(), 0);
    CSRenameNickname rename;
    rename.set_nickname("Ada");
    rename.set_sex(1);
    const auto frames = send(CSMsg::kRenameNicknameFieldNumber, rename);
    expectOrder(frames, 7);
    SCRenameDuplicate answer;
    ASSERT_TRUE(message(frames, SCMsg::kRenameDupFieldNumber, answer));
    EXPECT_EQ(answer.result(), 1);

    const PBPlayerDB& db = world.db();
    EXPECT_EQ(db.basenickname(), "Ada");
    EXPECT_EQ(db.sex(), 1);
    ASSERT_EQ(db.servantpack_size(), 3);
    for (const PBPlayerServantCore& s : db.servantpack()) {
        EXPECT_NE(world.tables()["hero"].find(s.idtype()), nullptr);
        EXPECT_GE(s.stone(), 1);
        EXPECT_LE(s.stone(), 4);
        EXPECT_EQ(s.skillid_size(), 6);
    }
    // The default array holds heroes with a captain among its starters, and a rune.
    const PBBattleArray& team = db.battlearraygroup(db.battlearrayactive());
    ASSERT_EQ(team.battlechar_size(), 10);
    ASSERT_GE(team.captainindex(), 0);
    EXPECT_TRUE(world.isServantSlot(team.battlechar(team.captainindex())));
    int heroes = 0;
    for (int c : team.battlechar()) {
        if (c != -1) {
            EXPECT_TRUE(world.isServantSlot(c));
            ++heroes;
        }
    }
    EXPECT_GE(heroes, 2);
    ASSERT_GE(team.battlerune(0), 0);
    EXPECT_NE(world.tables()["magic"].find(db.runepack(team.battlerune(0)).id()), nullptr);
    EXPECT_EQ(db.basephysical(), row("master", 1).num("PHY"));
    EXPECT_EQ(db.fetchcontinuousprize(), 1);
    EXPECT_EQ(db.moneycoin(), 2000 + row("optional", 20).num("VALUE"));
    EXPECT_GT(db.moneydiamond(), 0);
    EXPECT_EQ(db.trialtower_size(), 12);
    EXPECT_EQ(db.train_size(), 5);
    EXPECT_GE(world.persistence().friendpack_size(), 1);
    EXPECT_EQ(world.persistence().mail(0).subject(), "Welcome");

    // What the client reads back from the records is the world's record.
    const syncsample::PlayerRecords back = synced(frames);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(back.player.servantpack(0), db.servantpack(0)));
    EXPECT_EQ(back.player.battlearraygroup_size(), 5);
    EXPECT_EQ(back.player.basenickname(), "Ada");
}

// The player made again from new tables keeps its name.
TEST_F(WorldFixture, APlayerMadeAgainKeepsItsName)
{
    for (const char* name : {"USER_3", "Bea"}) {
        world.makePlayer(name);
        world.makePlayer(world.nickname());
        EXPECT_EQ(world.nickname(), name);
        EXPECT_EQ(world.hasCharacter(), name[0] == 'B');
    }
}

TEST_F(WorldFixture, NamesTheWorldRefuses)
{
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"", "empty"}, {"ABCDEFGHIJKLMNOPQRSTUV", "22 bytes"}, {"user_9", "still a new player's"},
                 {"Aldric", "another player's"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        world.makePlayer("USER_7");
        const std::string before = snapshot();
        CSRenameNickname rename;
        rename.set_nickname(c.name);
        const auto frames = send(CSMsg::kRenameNicknameFieldNumber, rename);
        SCRenameDuplicate answer;
        ASSERT_TRUE(message(frames, SCMsg::kRenameDupFieldNumber, answer));
        EXPECT_EQ(answer.result(), 2);
        EXPECT_EQ(snapshot(), before);
        expectOrder(frames, 7);
    }
}

// Character creation sent twice: the second asks for the name the first just gave the player.
// It is the player's own, so it is accepted and changes nothing (no rename spent, the sex kept).
TEST_F(WorldFixture, ThePlayersOwnNameIsNotTaken)
{
    createCharacter("Ada");
    ASSERT_EQ(world.nickname(), "Ada");
    const std::string before = snapshot();
    CSRenameNickname again;
    again.set_nickname("Ada");
    again.set_sex(0);
    const auto frames = send(CSMsg::kRenameNicknameFieldNumber, again);
    SCRenameDuplicate answer;
    ASSERT_TRUE(message(frames, SCMsg::kRenameDupFieldNumber, answer));
    EXPECT_EQ(answer.result(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(synced(frames).player.sex(), 1) << "the sex the client set is sent back as the world keeps it";
    expectOrder(frames, 7);
}

TEST_F(WorldFixture, SummonsNameThePackSlotsTheirHeroesTook)
{
    createCharacter();
    const int before = world.db().servantpack_size();
    CSPickEgg free;
    free.set_picktype(4);
    free.set_picknumtype(10);
    const auto frames = send(CSMsg::kPickEggFieldNumber, free);
    SCPickServant picked;
    ASSERT_TRUE(message(frames, SCMsg::kPickServantFieldNumber, picked));
    ASSERT_EQ(picked.servanttypeid_size(), 1);
    EXPECT_EQ(picked.servanttypeid(0), before);
    EXPECT_TRUE(world.isServantSlot(picked.servanttypeid(0)));
    EXPECT_EQ(world.db().pickcardcoinfreetime(), kNoon);
    // The hero's slot travels before the answer that names it.
    EXPECT_EQ(synced(frames).player.servantpack(before).idtype(), world.db().servantpack(before).idtype());
    expectOrder(frames, 7);

    // The next free summon is not due; ten paid ones cost more coins than the player has.
    const std::string state = snapshot();
    EXPECT_FALSE(message(send(CSMsg::kPickEggFieldNumber, free), SCMsg::kPickServantFieldNumber, picked));
    world.db().set_moneycoin(row("egg", 1).num("MONEY2") - 1);
    const std::string poor = snapshot();
    CSPickEgg ten;
    ten.set_picktype(1);
    ten.set_picknumtype(11);
    SCTip tip;
    ASSERT_TRUE(message(send(CSMsg::kPickEggFieldNumber, ten), SCMsg::kTipFieldNumber, tip));
    EXPECT_EQ(tip.tip(), TIP_NO_COINS);
    EXPECT_EQ(snapshot(), poor);
    world.db().set_moneycoin(row("egg", 1).num("MONEY2"));
    ASSERT_TRUE(message(send(CSMsg::kPickEggFieldNumber, ten), SCMsg::kPickServantFieldNumber, picked));
    std::set<int> slots(picked.servanttypeid().begin(), picked.servanttypeid().end());
    EXPECT_EQ(slots.size(), 10u);
    EXPECT_EQ(world.db().moneycoin(), 0);
    EXPECT_NE(state, snapshot());
}

TEST_F(WorldFixture, ACampaignWinAdvancesTheCheckpointAndARefusalTakesTheClientsMarkBack)
{
    createCharacter();
    const int coins = world.db().moneycoin();
    const int stamina = world.db().basephysical();
    CSMainTaskFinish win;
    win.set_chapter(1);
    win.set_section(1);
    win.set_star(1);
    win.set_assistplayer(world.persistence().friendpack(0).id());
    const auto frames = send(CSMsg::kMainTaskFinishFieldNumber, win);
    SCNoticeMainTaskPrize notice;
    ASSERT_TRUE(message(frames, SCMsg::kNoticeMainTaskPrizeFieldNumber, notice));
    const TableRow& checkpoint = row("checkpoint", 101);
    EXPECT_EQ(notice.prize().coin(), checkpoint.num("MONEY1"));
    EXPECT_EQ(notice.prize().exp(), checkpoint.num("EXP1"));
    EXPECT_EQ(notice.prize().prize_size(), 4);
    EXPECT_GT(notice.prize().friendpoint(), 0);
    EXPECT_EQ(world.db().moneycoin(), coins + checkpoint.num("MONEY1"));
    EXPECT_GT(world.db().baselevel(), 1);
    EXPECT_EQ(world.persistence().friendpack(0).assisttime(), 1);
    // The level's new cap refills the stamina the fight took.
    EXPECT_GE(world.db().basephysical(), stamina - row("optional", 1).num("VALUE"));
    // Chapter 1 section 1 star 1: byte 8 bit 4.
    ASSERT_GT(world.db().taskstate().size(), 8u);
    EXPECT_EQ(world.db().taskstate()[8] & 0x10, 0x10);

    // 1-3 is not open before 1-2: nothing changes and the record of the task state goes back.
    const std::string before = snapshot();
    win.set_section(3);
    const auto refused = send(CSMsg::kMainTaskFinishFieldNumber, win);
    EXPECT_FALSE(message(refused, SCMsg::kNoticeMainTaskPrizeFieldNumber, notice));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(synced(refused).player.taskstate(), world.db().taskstate());
    expectOrder(refused, 7);
}

// A receipt of one payment: each transaction's is its own.
std::string receipt(const std::string& product, const std::string& transaction = "T1")
{
    const std::string raw = "local-store:" + transaction + ":" + product;
    return ve::base64Encode(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

TEST_F(WorldFixture, StoreReceiptsCreditTheShopsPacks)
{
    const struct {
        const char* product;
        int diamonds;   // the first purchase's
        int again;      // a second one's
        bool monthCard;
    } cases[] = {{"com.korvane.velm60DMs", 66, 66, false},     {"com.korvane.velm300DMs", 330, 300, false},
                 {"com.korvane.velm980DMs", 1078, 1078, false}, {"com.korvane.velm1980DMs", 2178, 1980, false},
                 {"com.korvane.velm6480DMs", 7128, 6480, false}, {"com.korvane.velmmonthcards", 300, 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        createCharacter();
        for (int round : {1, 2}) {
            const int diamonds = round == 1 ? c.diamonds : c.again;
            const int held = world.db().moneydiamond();
            CSChargeReceiptData msg;
            msg.set_receiptdata(receipt(c.product, "T" + std::to_string(round)));
            SCAppleChargeResult result;
            ASSERT_TRUE(message(send(CSMsg::kChargeReceiptDataFieldNumber, msg), SCMsg::kAppleChargeResultFieldNumber,
                                result));
            EXPECT_EQ(result.result(), 1);
            EXPECT_EQ(world.db().moneydiamond(), held + diamonds);
        }
        EXPECT_EQ(world.db().monthchargeendtime() > kNoon, c.monthCard);
    }
    // A receipt sent again (its answer was lost) is answered as the first time and credits
    // nothing more; the newest kKeptReceipts are remembered, the older forgotten.
    {
        CSChargeReceiptData msg;
        msg.set_receiptdata(receipt("com.korvane.velm300DMs", "T1"));
        const std::string before = snapshot();
        SCAppleChargeResult result;
        ASSERT_TRUE(message(send(CSMsg::kChargeReceiptDataFieldNumber, msg), SCMsg::kAppleChargeResultFieldNumber,
                            result));
        EXPECT_EQ(result.result(), 1);
        EXPECT_EQ(snapshot(), before);
        ASSERT_EQ(world.state().receipts.size(), 2u * std::size(cases));
        const std::string oldest = world.state().receipts.front();
        for (size_t i = 0; i < kKeptReceipts - 2 * std::size(cases) + 1; ++i)
            world.rememberReceipt(std::to_string(i));
        EXPECT_EQ(world.state().receipts.size(), kKeptReceipts);
        EXPECT_FALSE(world.receiptCredited(oldest));
        EXPECT_TRUE(world.receiptCredited(world.state().receipts.front()));
    }
    // A receipt that names no product of the shop credits nothing.
    for (const std::string& bad : {receipt("com.korvane.velm61DMs"), std::string("cmVjZWlwdC1vbmU="), std::string()}) {
        const std::string before = snapshot();
        CSChargeReceiptData msg;
        msg.set_receiptdata(bad);
        SCAppleChargeResult result;
        ASSERT_TRUE(message(send(CSMsg::kChargeReceiptDataFieldNumber, msg), SCMsg::kAppleChargeResultFieldNumber,
                            result));
        EXPECT_EQ(result.result(), 0);
        EXPECT_EQ(snapshot(), before);
    }
}

// The sample tables with the TYPE cell of charge.csv's month card row (939962842) and of every
// other row replaced, in a resource directory of their own.
std::string tablesWithChargeTypes(const ve::test::TempDir& dir, int cardType, int packType)
{
    namespace fs = std::filesystem;
    const fs::path from = fs::path(StandinTables::defaultResDir()) / "table";
    fs::create_directories(fs::path(dir.path()) / "table");
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy_file(entry.path(), fs::path(dir.path()) / "table" / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    std::ifstream in(from / "charge.csv");
    std::string line, out;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number > 3 && !line.empty()) {
            std::vector<std::string> cells;
            std::stringstream split(line);
            for (std::string cell; std::getline(split, cell, ',');)
                cells.push_back(cell);
            EXPECT_EQ(cells.size(), 11u) << line;
            if (cells.size() == 11u)
                cells[7] = std::to_string(cells[0] == "939962842" ? cardType : packType);   // TYPE
            line.clear();
            for (const std::string& cell : cells)
                line += (line.empty() ? "" : ",") + cell;
        }
        out += line + "\n";
    }
    dir.write("table/charge.csv", out);
    return dir.path();
}

// The month card is the charge row its product sells, 939962842, whatever TYPE says: its receipt
// runs the card thirty days more, and a diamond pack's brings that pack's diamonds and no card.
TEST_F(WorldFixture, TheMonthCardIsCreditedByItsChargeIdWhateverItsTypeSays)
{
    const struct {
        const char* what;
        int cardType, packType;
    } tables[] = {{"the card's TYPE 0", 0, 1}, {"the card's TYPE 1, as the packs'", 1, 1},
                  {"TYPE 2 on every row", 2, 2}};
    int transaction = 0;
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        ve::test::TempDir res;
        std::string error;
        ASSERT_TRUE(world.loadTables(tablesWithChargeTypes(res, t.cardType, t.packType), error)) << error;
        ASSERT_EQ(world.tables()["charge"].find(939962842)->num("TYPE"), t.cardType);
        createCharacter();
        const int held = world.db().moneydiamond();
        const auto credit = [&](const char* product) {
            CSChargeReceiptData msg;
            msg.set_receiptdata(receipt(product, "T" + std::to_string(++transaction)));
            SCAppleChargeResult result;
            EXPECT_TRUE(message(send(CSMsg::kChargeReceiptDataFieldNumber, msg), SCMsg::kAppleChargeResultFieldNumber,
                                result));
            return result.result();
        };
        EXPECT_EQ(credit("com.korvane.velm300DMs"), 1);
        EXPECT_EQ(world.db().moneydiamond(), held + 330);
        EXPECT_LE(world.db().monthchargeendtime(), kNoon) << "a diamond pack runs no card";
        EXPECT_EQ(credit("com.korvane.velmmonthcards"), 1);
        EXPECT_EQ(world.db().monthchargeendtime(), kNoon + 30 * 86400);
        EXPECT_EQ(world.db().moneydiamond(), held + 330 + 300);
    }
}

// Garbage for every request id is refused and acknowledged, and changes nothing.
TEST_F(WorldFixture, UnreadableRequestsAreRefusedAndStillAcknowledged)
{
    createCharacter();
    const auto* envelope = CSMsg::descriptor();
    for (int i = 0; i < envelope->field_count(); ++i) {
        const int id = envelope->field(i)->number();
        SCOPED_TRACE(envelope->field(i)->name());
        const std::string before = snapshot();
        Request request;
        request.id = static_cast<uint16_t>(id);
        request.seq = 9;
        request.body = std::string("\xff\xff\xff\xff\x0f", 5);
        const auto frames = split(worldAnswer(world, request, [](const std::string& b) { return frame(1, b); }));
        expectOrder(frames, 9);
        EXPECT_EQ(snapshot(), before);
    }
}

// Every field of a request set: numbers (fields in even places to one value, in odd places to
// another), repeated fields `repeated` times, nested records two levels deep.
void fill(google::protobuf::Message& msg, int64_t even, int64_t odd, int repeated, int depth = 0)
{
    using google::protobuf::FieldDescriptor;
    const auto* descriptor = msg.GetDescriptor();
    const auto* reflection = msg.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        const int times = field->is_repeated() ? repeated : 1;
        const int64_t value = i % 2 ? odd : even;
        for (int k = 0; k < times; ++k) {
            switch (field->cpp_type()) {
            case FieldDescriptor::CPPTYPE_INT32: {
                const auto v = static_cast<int32_t>(value);
                field->is_repeated() ? reflection->AddInt32(&msg, field, v) : reflection->SetInt32(&msg, field, v);
                break;
            }
            case FieldDescriptor::CPPTYPE_INT64:
                field->is_repeated() ? reflection->AddInt64(&msg, field, value) : reflection->SetInt64(&msg, field, value);
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                field->is_repeated() ? reflection->AddString(&msg, field, "x") : reflection->SetString(&msg, field, "x");
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                if (depth < 2)
                    fill(field->is_repeated() ? *reflection->AddMessage(&msg, field) : *reflection->MutableMessage(&msg, field),
                         even, odd, repeated, depth + 1);
                break;
            default: break;
            }
        }
    }
}

// Whatever a request holds, for a player with a character or without one yet, the world answers
// it (or refuses it) and acknowledges it; it never reads outside the player's record.
TEST_F(WorldFixture, AnyRequestOfAnyPlayerIsAnsweredAndAcknowledged)
{
    const int64_t values[] = {-1, 0, 1, 4, 9, INT32_MAX, INT32_MIN, INT64_MIN};
    const auto* envelope = CSMsg::descriptor();
    for (const bool created : {false, true}) {
        world = StandinWorld();
        SetUp();
        if (created)
            createCharacter();
        else
            world.makePlayer("USER_8");
        for (int i = 0; i < envelope->field_count(); ++i) {
            const auto* field = envelope->field(i);
            if (field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
                continue;
            const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(field->message_type());
            for (const int64_t even : values) {
                for (const int64_t odd : values) {
                    for (const int repeated : {0, 4, 10}) {
                        SCOPED_TRACE(field->name() + " = " + std::to_string(even) + ", " + std::to_string(odd) + " x" +
                                     std::to_string(repeated) + (created ? " (character made)" : " (no character)"));
                        std::unique_ptr<google::protobuf::Message> msg(prototype->New());
                        fill(*msg, even, odd, repeated);
                        expectOrder(send(field->number(), *msg, 9), 9);
                        if (HasFatalFailure())
                            return;
                    }
                }
            }
        }
    }
}

TEST_F(WorldFixture, TrainingAndLevellingFollowTheTables)
{
    createCharacter();
    world.db().set_baselevel(10);
    CSTrainServant train;
    train.set_trainslot(0);
    train.set_servantindex(0);
    send(CSMsg::kTrainServantFieldNumber, train);
    const PBTrainSlot& slot = world.db().train(0);
    EXPECT_EQ(slot.trainservantindex(), 0);
    EXPECT_EQ(slot.endtime(), kNoon + row("train", 0).num("TIME"));

    // Collecting before the end is refused; an early finish costs diamonds and ends it now.
    CSTrainCheckResult collect;
    collect.set_trainslot(0);
    send(CSMsg::kTrainCheckResultFieldNumber, collect);
    EXPECT_EQ(world.db().train(0).trainservantindex(), 0);
    const int diamonds = world.db().moneydiamond();
    CSFinishTrain early;
    early.set_trainslot(0);
    early.set_usediamond(1);
    send(CSMsg::kFinishTrainFieldNumber, early);
    EXPECT_EQ(world.db().moneydiamond(), diamonds - row("optional", 25).num("VALUE"));
    const PBPlayerServantCore hero = world.db().servantpack(0);
    send(CSMsg::kTrainCheckResultFieldNumber, collect);
    EXPECT_EQ(world.db().train(0).trainservantindex(), -1);
    const PBPlayerServantCore trained = world.db().servantpack(0);
    EXPECT_TRUE(trained.level() > hero.level() || trained.curlevelexp() > hero.curlevelexp());

    // Levelling with the spare hero consumes it (and the items of the level bands passed); a
    // hero in a team cannot be a material.
    for (const TableRow& item : world.tables()["item"].rows())
        world.changeItems(item.key(), 99);
    int spare = -1, busy = -1;
    for (int i = 1; i < world.db().servantpack_size(); ++i)
        (world.isServantBusy(i) ? busy : spare) = i;
    ASSERT_GE(spare, 0);
    ASSERT_GE(busy, 0);
    CSUpgradeServant up;
    up.set_upservant(0);
    up.add_expservants(busy);
    for (int i = 1; i < 400; ++i)
        up.add_expservants(-1);
    const std::string before = snapshot();
    send(CSMsg::kUpgradeServantFieldNumber, up);
    EXPECT_EQ(snapshot(), before);
    std::map<int, int> held;
    for (const TableRow& item : world.tables()["item"].rows())
        held[item.key()] = world.itemCount(item.key());
    up.set_expservants(0, spare);
    send(CSMsg::kUpgradeServantFieldNumber, up);
    EXPECT_FALSE(world.isServantSlot(spare));
    const int reached = world.db().servantpack(0).level();
    EXPECT_GT(reached, trained.level());
    // Exactly the items of every band from the hero's level to the one reached are taken, as
    // the level-up screen lists them.
    const TableRow* model = world.tables()["servantmodel"].find(row("hero", trained.idtype()).num("MODEL"));
    ASSERT_NE(model, nullptr);
    std::map<int, int> taken;
    for (const TableRow& band : world.tables()["herotrain"].rows())
        if (band.num("JOB") == model->num("JOB") && band.num("LEVEL") >= trained.level() && band.num("LEVEL") < reached &&
            band.num("ITEMID") != -1)
            taken[band.num("ITEMID")] += band.num("COUNT");
    for (const auto& [item, count] : held) {
        const auto found = taken.find(item);
        EXPECT_EQ(world.itemCount(item), count - (found == taken.end() ? 0 : found->second)) << item;
    }
}

TEST_F(WorldFixture, TowerFloorsAndTheLadderUseMapsThatExist)
{
    createCharacter();
    // Tower 0, floor 0: every monster of its map beaten takes the tower a floor up.
    const TableRow* floorMap = nullptr;
    for (const TableRow& m : world.tables()["map"].rows())
        if (m.num("TYPE") == 1 && m.num("CHAPTER") == 1 && m.num("POINT") == 1)
            floorMap = &m;
    ASSERT_NE(floorMap, nullptr);
    const size_t monsters = world.mapMonsters(floorMap->key()).size();
    ASSERT_GT(monsters, 0u);
    for (size_t k = 0; k < monsters; ++k) {
        CSTrialTowerFinishMonster beaten;
        beaten.set_tower(0);
        beaten.set_level(0);
        beaten.set_monster(static_cast<int>(k));
        // Beaten once: a second report of it is refused.
        for (bool first : {true, false}) {
            SCNoticeTrialTowerPrize prize;
            EXPECT_EQ(message(send(CSMsg::kTrialTowerFinishMonsterFieldNumber, beaten),
                              SCMsg::kNoticeTrialTowerPrizeFieldNumber, prize),
                      first);
        }
    }
    CSTrialTowerFinishTower finished;
    finished.set_towerid(-1);
    send(CSMsg::kTrialTowerFinishTowerFieldNumber, finished);
    EXPECT_EQ(world.db().trialtower(0).level(), 1);
    EXPECT_EQ(world.db().trialtower(0).monster(), 0);

    // A draw picks a checkpoint on a map of map.csv; the next waits for the cooldown, which
    // diamonds clear.
    send(CSMsg::kDanChallengeResetFieldNumber, CSDanChallengeReset());
    const PBDanChallengeData drawn = world.db().danchallenge();
    EXPECT_NE(world.tables()["map"].find(drawn.mapid()), nullptr);
    EXPECT_EQ(drawn.lastmonster(), -1);
    EXPECT_EQ(world.db().danprechallengetime(), kNoon);
    const std::string cooling = snapshot();
    send(CSMsg::kDanChallengeResetFieldNumber, CSDanChallengeReset());
    EXPECT_EQ(snapshot(), cooling);
    send(CSMsg::kDanClearChallengeCDFieldNumber, CSDanClearChallengeCD());
    EXPECT_EQ(world.db().danprechallengetime(), 0);
}

TEST_F(WorldFixture, TheFirstLoginOfADayBringsTheSignInPrize)
{
    createCharacter();
    EXPECT_EQ(world.db().continuousloginday(), 1);
    world.login();   // the same day again
    EXPECT_EQ(world.db().fetchcontinuousprize(), 0);
    const int coins = world.db().moneycoin();
    offset = 86400;
    world.login();
    EXPECT_EQ(world.db().continuousloginday(), 2);
    EXPECT_EQ(world.db().fetchcontinuousprize(), 1);
    EXPECT_EQ(world.db().moneycoin(), coins + row("optional", 21).num("VALUE"));
    offset = 5 * 86400;   // a day missed: the row starts again
    world.login();
    EXPECT_EQ(world.db().continuousloginday(), 1);
}

// Kept numbers may sit at the edge of their type (a long play, a kept file): a prize, a mail or
// a purchase on a full purse leaves it full, and a stamina time at the far past still gives the
// stamina the time owes, never a wrapped value (which the sanitizers would stop at).
TEST_F(WorldFixture, KeptNumbersAtTheEdgeOfTheirTypeStopThere)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        const char* name;
        std::function<void()> act;
        std::function<int()> field;
        int expected;
    } cases[] = {
        {"a day's coin prize on a full purse",
         [this] {
             world.db().set_moneycoin(kMax);
             offset = 86400;
             world.login();
         },
         [this] { return world.db().moneycoin(); }, kMax},
        {"a mail of the most diamonds",
         [this] {
             world.db().set_moneydiamond(10);
             world.sendMail("Rich", "Royal post", {"", 0, kMax});
             CSMailFetchItem take;
             take.set_mailid(world.persistence().mail(world.persistence().mail_size() - 1).mailid());
             send(CSMsg::kMailFetchItemFieldNumber, take);
         },
         [this] { return world.db().moneydiamond(); }, kMax},
        {"a mail that takes more than the purse holds",
         [this] {
             world.db().set_moneycoin(kMin + 1);
             world.sendMail("Debt", "Royal post", {"", -5, 0});
             CSMailFetchItem take;
             take.set_mailid(world.persistence().mail(world.persistence().mail_size() - 1).mailid());
             send(CSMsg::kMailFetchItemFieldNumber, take);
         },
         [this] { return world.db().moneycoin(); }, kMin},
        {"a store pack on a full purse",
         [this] {
             world.db().set_moneydiamond(kMax - 1);
             world.db().set_chargetotal(kMax);
             CSChargeReceiptData msg;
             msg.set_receiptdata(receipt("com.korvane.velm60DMs"));
             send(CSMsg::kChargeReceiptDataFieldNumber, msg);
         },
         [this] { return world.db().moneydiamond(); }, kMax},
        {"a month card on the furthest end time",
         [this] {
             world.db().set_monthchargeendtime(kMax - 1);
             CSChargeReceiptData msg;
             msg.set_receiptdata(receipt("com.korvane.velmmonthcards"));
             send(CSMsg::kChargeReceiptDataFieldNumber, msg);
         },
         [this] { return world.db().monthchargeendtime(); }, kMax},
        {"items given past the most a slot holds",
         [this] {
             ASSERT_TRUE(world.changeItems(30001, kMax));
             ASSERT_TRUE(world.changeItems(30001, kMax));
         },
         [this] { return world.itemCount(30001); }, kMax},
        {"experience on the most experience",
         [this] {
             world.db().set_baselevel(kMax);
             world.db().set_baseexp(kMax);
             world.gainPlayerExp(kMax);
         },
         [this] { return world.db().baseexp(); }, kMax},
        {"a stamina time at the far past",
         [this] {
             world.db().set_basephysical(0);
             world.db().set_basephypreupdatetime(kMin);
             world.regainStamina();
         },
         [this] { return world.db().basephysical(); }, -1},   // the level's cap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        offset = 0;
        createCharacter();
        c.act();
        const int expected = c.expected == -1 ? world.staminaCap() : c.expected;
        EXPECT_EQ(c.field(), expected);
    }
    EXPECT_LE(world.db().basephypreupdatetime(), kNoon);
}

// The returning player has the home screens' record on top of a team: the day-3 prize comes
// with the login, the first chapter is cleared, twelve mails wait.
TEST_F(WorldFixture, TheReturningPlayerHasATeamAndTheHomeScreensRecord)
{
    world.makeReturning();
    ASSERT_TRUE(world.hasCharacter());
    const PBBattleArray& team = world.db().battlearraygroup(world.db().battlearrayactive());
    ASSERT_GE(team.captainindex(), 0);
    EXPECT_TRUE(world.isServantSlot(team.battlechar(team.captainindex())));
    world.login();
    EXPECT_EQ(world.db().baselevel(), 5);
    EXPECT_EQ(world.db().continuousloginday(), 3);
    EXPECT_EQ(world.db().fetchcontinuousprize(), 1);
    EXPECT_EQ(world.db().moneycoin(), 5000);
    EXPECT_EQ(world.persistence().mail_size(), 12);
    EXPECT_EQ(world.db().taskstate()[9], 0x11);
}

// --- tasks -----------------------------------------------------------------------------------

struct TaskFixture : WorldFixture {
    const PBDoingTask* task(int id) const
    {
        for (const PBDoingTask& t : world.db().taskdoinglist())
            if (t.taskid() == id)
                return &t;
        return nullptr;
    }
    int value(int id) const { return task(id) ? task(id)->value() : -100; }
    int status(int id) const { return task(id) ? task(id)->status() : -100; }

    std::vector<Frame> checkpoint(int section, bool sweep = false)
    {
        CSMainTaskFinish win;
        win.set_chapter(1);
        win.set_section(section);
        win.set_star(1);
        if (!sweep)
            return send(CSMsg::kMainTaskFinishFieldNumber, win);
        CSMainTaskSweep again;
        again.set_chapter(1);
        again.set_section(section);
        again.set_star(1);
        return send(CSMsg::kMainTaskSweepFieldNumber, again);
    }

    std::vector<Frame> claim(int id)
    {
        CSTaskGetReward msg;
        msg.set_taskid(id);
        return send(CSMsg::kGetTaskRewardFieldNumber, msg);
    }

    int isFinished(int id)
    {
        CSTaskIsFinished msg;
        msg.set_taskid(id);
        SCIsTaskFinished answer;
        EXPECT_TRUE(message(send(CSMsg::kTaskIsFinishedFieldNumber, msg), SCMsg::kIsTaskFinishedFieldNumber, answer));
        return answer.isfinished();
    }
};

// The sample tasks: main tasks 1 (clear 1-1), 2, 5 and 7 in that order; daily tasks 3 (clear 1-1
// three times), 4 (summon a hero), 6 (train twice), 8 (a kind the game does not know, never
// given: nothing could count it) and 9 (sign in).
TEST_F(TaskFixture, ANewCharacterHoldsTheFirstMainTaskAndEveryDailyTaskOfAKnownKind)
{
    world.makePlayer("USER_7");
    EXPECT_EQ(world.db().taskdoinglist_size(), 0);
    CSRenameNickname rename;
    rename.set_nickname("Ada");
    rename.set_sex(1);
    const auto frames = send(CSMsg::kRenameNicknameFieldNumber, rename);
    std::vector<int> ids;
    for (const PBDoingTask& t : world.db().taskdoinglist())
        ids.push_back(t.taskid());
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 6, 9}));
    for (int id : {1, 3, 4, 6})
        EXPECT_EQ(status(id), 0) << id;
    // The creation day's login is a sign-in.
    EXPECT_EQ(status(9), 2);
    EXPECT_EQ(value(9), 1);
    // The client receives the list with the character.
    EXPECT_EQ(synced(frames).player.taskdoinglist_size(), 5);
    EXPECT_EQ(isFinished(1), 0);
}

TEST_F(TaskFixture, PlayCountsTowardsTheTasksOfItsKindUpToTheirCount)
{
    createCharacter();
    const auto won = checkpoint(1);
    EXPECT_EQ(status(1), 2);
    EXPECT_EQ(value(1), 1);
    EXPECT_EQ(value(3), 1);
    // The tasks that changed travel with the win: task 1 first in the list.
    EXPECT_EQ(synced(won).player.taskdoinglist(0).status(), 2);
    checkpoint(2);   // another checkpoint counts for neither
    EXPECT_EQ(value(3), 1);
    checkpoint(1, true);
    checkpoint(1, true);
    checkpoint(1, true);   // past the count: stays at it
    EXPECT_EQ(value(3), 3);
    EXPECT_EQ(status(3), 2);

    CSPickEgg summon;
    summon.set_picktype(4);
    summon.set_picknumtype(10);
    send(CSMsg::kPickEggFieldNumber, summon);
    EXPECT_EQ(status(4), 2);

    // A world kept from before holds task 8, of a kind nothing counts.
    PBDoingTask* odd = world.db().add_taskdoinglist();
    odd->set_taskid(8);
    odd->set_status(0);
    odd->set_value(0);
    CSTrainServant train;
    train.set_trainslot(0);
    train.set_servantindex(0);
    send(CSMsg::kTrainServantFieldNumber, train);
    EXPECT_EQ(value(6), 1);
    EXPECT_EQ(status(6), 0);
    EXPECT_EQ(value(8), 0);

    // A refused request counts nothing.
    send(CSMsg::kTrainServantFieldNumber, train);
    EXPECT_EQ(value(6), 1);

    // The next day's first login: the daily tasks start again and the sign-in counts.
    world.login();
    EXPECT_EQ(value(3), 3);
    offset = 86400;
    world.login();
    for (int id : {3, 4, 6})
        EXPECT_EQ(status(id) * 100 + value(id), 0) << id;
    EXPECT_EQ(status(9), 2);
    EXPECT_EQ(status(1), 2);   // a main task waits for its claim

    // A player kept from before tasks were given gets them with the next day's login.
    world.db().clear_taskdoinglist();
    offset = 2 * 86400;
    world.login();
    EXPECT_EQ(status(1), 0);
    EXPECT_EQ(status(9), 2);
}

// Each kind counts its own play only: the later main tasks held at once.
TEST_F(TaskFixture, EachKindOfTaskCountsItsOwnPlay)
{
    createCharacter();
    world.db().clear_taskdoinglist();
    for (int id : {2, 5, 7}) {
        PBDoingTask* t = world.db().add_taskdoinglist();
        t->set_taskid(id);
        t->set_status(0);
        t->set_value(0);
    }
    const struct {
        int task;
        Play counted;
        Play other;
        int asked;
    } cases[] = {
        {2, Play::Ladder, Play::Arena, 5},
        {5, Play::RuneCompound, Play::RuneUpgrade, 1},
        {7, Play::CorpsJoined, Play::Summon, 1},
    };
    for (const auto& c : cases) {
        countPlay(world, c.other);
        EXPECT_EQ(value(c.task), 0) << c.task;
        countPlay(world, c.counted);
        EXPECT_EQ(value(c.task), 1) << c.task;
        EXPECT_EQ(status(c.task), c.asked == 1 ? 2 : 0) << c.task;
    }
    countPlay(world, Play::Ladder, 10);
    EXPECT_EQ(value(2), 5);
    EXPECT_EQ(status(2), 2);
}

TEST_F(TaskFixture, AClaimGivesThePrizeOnceAndTheNextMainTaskTakesItsPlace)
{
    createCharacter();
    const std::string unfinished = snapshot();
    claim(1);
    EXPECT_EQ(snapshot(), unfinished);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const std::string& l) { return l.find("task 1 is not finished") != std::string::npos; }));

    checkpoint(1);
    // The rewards the task shows: a hundred coin pouches and a gem shard, and no coins.
    const int coins = world.db().moneycoin();
    const int pouches = world.itemCount(1000001);
    const int items = world.itemCount(1000002);
    const auto frames = claim(1);
    SCNoticeModuleTaskPrize notice;
    ASSERT_TRUE(message(frames, SCMsg::kNoticeModuleTaskPrizeFieldNumber, notice));
    EXPECT_EQ(notice.prize().coin(), 0);
    ASSERT_EQ(notice.prize().prize_size(), 2);
    ASSERT_EQ(notice.prize().prizecount_size(), 2);
    EXPECT_EQ(notice.prize().prize(0), 1000001);
    EXPECT_EQ(notice.prize().prizecount(0), 100);
    EXPECT_EQ(notice.prize().prize(1), 1000002);
    EXPECT_EQ(notice.prize().prizecount(1), 1);
    EXPECT_EQ(world.db().moneycoin(), coins);
    EXPECT_EQ(world.itemCount(1000001), pouches + 100);
    EXPECT_EQ(world.itemCount(1000002), items + 1);
    expectOrder(frames, 7);
    // Task 2 holds the place of task 1; task 1 still counts as finished.
    EXPECT_EQ(world.db().taskdoinglist(0).taskid(), 2);
    EXPECT_EQ(status(2), 0);
    EXPECT_EQ(task(1), nullptr);
    EXPECT_EQ(synced(frames).player.taskdoinglist(0).taskid(), 2);
    EXPECT_EQ(isFinished(1), 1);
    EXPECT_EQ(isFinished(2), 0);
    const std::string claimed = snapshot();
    claim(1);
    EXPECT_EQ(snapshot(), claimed);

    // A daily task whose second reward is a hero: the hero joins, the task waits for tomorrow.
    checkpoint(1, true);
    checkpoint(1, true);
    const int heroes = world.db().servantpack_size();
    ASSERT_TRUE(message(claim(3), SCMsg::kNoticeModuleTaskPrizeFieldNumber, notice));
    ASSERT_EQ(notice.prize().prize_size(), 2);
    EXPECT_EQ(notice.prize().prize(0), 1000001);
    EXPECT_EQ(notice.prize().prizecount(0), 100);
    EXPECT_EQ(notice.prize().prize(1), 900002);
    EXPECT_EQ(notice.prize().prizecount(1), 1);
    ASSERT_EQ(world.db().servantpack_size(), heroes + 1);
    EXPECT_EQ(world.db().servantpack(heroes).idtype(), 900002);
    EXPECT_EQ(status(3), -1);
    EXPECT_FALSE(message(claim(3), SCMsg::kNoticeModuleTaskPrizeFieldNumber, notice));
}

// A reward without room is not half given: the claim is refused (the hero pack's with its
// tip), nothing of the other reward is kept, and the task stays finished until there is room.
TEST_F(TaskFixture, AClaimWithoutRoomGivesNothingAndKeepsTheTask)
{
    createCharacter();
    checkpoint(1);
    checkpoint(1, true);
    checkpoint(1, true);
    ASSERT_EQ(status(1), 2);
    ASSERT_EQ(status(3), 2);
    PBPlayerDB& db = world.db();
    // Every item slot held by an item no task gives.
    db.clear_itempack();
    for (int i = 0; i < StandinWorld::kItemSlots; ++i) {
        PBItemData* item = db.add_itempack();
        item->set_id(1090000 + i);
        item->set_count(1);
    }
    const struct {
        int task;
        bool fullOfHeroes;
        int tip;
    } cases[] = {{1, false, 0}, {3, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.task));
        if (c.fullOfHeroes) {
            // Room for the pouches again, none for the hero.
            db.mutable_itempack(0)->set_id(-1);
            while (world.addServant(world.newServant(900001)) >= 0) {}
        }
        const std::string before = snapshot();
        const auto frames = claim(c.task);
        SCNoticeModuleTaskPrize notice;
        EXPECT_FALSE(message(frames, SCMsg::kNoticeModuleTaskPrizeFieldNumber, notice));
        SCTip tip;
        EXPECT_EQ(message(frames, SCMsg::kTipFieldNumber, tip), c.tip != 0);
        if (c.tip != 0) {
            EXPECT_EQ(tip.tip(), c.tip);
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(status(c.task), 2);
    }
}

// --- corps -----------------------------------------------------------------------------------

std::map<int64_t, PBCorpsMember> members(const std::vector<Frame>& frames)
{
    std::map<int64_t, PBCorpsMember> out;
    for (const Frame& f : frames) {
        SCCorpsMember m;
        if (f.id == SCMsg::kCorpsMemberFieldNumber && m.ParseFromString(f.body))
            out[m.member().playerid()] = m.member();
    }
    return out;
}

TEST_F(WorldFixture, CorpsMembersShowTheTimeSinceJoiningAndTheirLevelsToday)
{
    createCharacter();
    CSCorpsOptCreate found;
    found.set_name("Owls");
    send(CSMsg::kCorpsOptCreateFieldNumber, found);
    ASSERT_EQ(world.corps().basedata().corpsid(), 501);

    offset = 3 * 86400 + 600;
    world.db().set_baselevel(7);
    CSCorpsRequestDataDetail detail;
    detail.set_corpsid(501);
    const auto shown = members(send(CSMsg::kCorpsRequestDataDetailFieldNumber, detail));
    ASSERT_TRUE(shown.count(StandinWorld::kPlayerId));
    EXPECT_EQ(shown.at(StandinWorld::kPlayerId).jointime(), 3 * 86400 + 600);
    EXPECT_EQ(shown.at(StandinWorld::kPlayerId).level(), 7);
    ASSERT_TRUE(shown.count(2101));
    EXPECT_EQ(shown.at(2101).level(), world.other(2101)->level);
    ASSERT_TRUE(shown.count(2301));   // the player asking to join
    EXPECT_EQ(shown.at(2301).jointime(), 3 * 86400 + 600);
    // The kept record still knows when they joined.
    EXPECT_EQ(world.corps().member(0).jointime(), kNoon);
}

// The science panel reads the branches of the player's record against legion.csv: the corps
// branch is the corps (its level and member cap), each branch rises by its own column.
TEST_F(WorldFixture, CorpsScienceBranchesFollowTheCorpsTable)
{
    createCharacter();
    CSCorpsOptCreate found;
    found.set_name("Owls");
    send(CSMsg::kCorpsOptCreateFieldNumber, found);
    const PBPlayerCacheData& cache = world.cache();
    ASSERT_EQ(cache.corpsskills_size(), 10);
    for (const PBCorpsSkill& skill : cache.corpsskills())
        EXPECT_EQ(skill.level(), 1);
    EXPECT_EQ(cache.corpslevel(), 1);
    EXPECT_NE(world.tables()["legion"].find(cache.corpsskills(0).level()), nullptr);

    const int coins = world.db().moneycoin();
    CSCorpsOptUpSkill donation;
    donation.set_skilltype(0);
    donation.set_contributetype(1);
    const auto frames = send(CSMsg::kCorpsOptUpSkillFieldNumber, donation);
    EXPECT_EQ(world.db().moneycoin(), coins - 10);
    EXPECT_EQ(world.db().corpscontribute(), 10);
    EXPECT_EQ(world.db().daylimitcorpscontribute10times(), 1);
    EXPECT_EQ(cache.corpsskills(0).exp(), 10);   // LV1 of level 1 is 1000
    EXPECT_EQ(cache.corpsexp(), 10);
    EXPECT_EQ(world.corps().basedata().coin(), 10);
    EXPECT_EQ(world.corps().member(0).contribute(), 10);   // the player, as the member list shows
    // What changed reaches the client before the acknowledgement.
    EXPECT_EQ(synced(frames).cache.corpsskills(0).exp(), 10);
    EXPECT_EQ(synced(frames).player.moneycoin(), coins - 10);

    // Branch 1 needs LV2 of its level: 1, 2, 3, 4 … so 20 diamonds raise it to level 6 (15 spent).
    const int diamonds = world.db().moneydiamond();
    donation.set_skilltype(1);
    donation.set_contributetype(2);
    send(CSMsg::kCorpsOptUpSkillFieldNumber, donation);
    EXPECT_EQ(world.db().moneydiamond(), diamonds - 20);
    EXPECT_EQ(cache.corpsskills(1).level(), 6);
    EXPECT_EQ(cache.corpsskills(1).exp(), 5);
    EXPECT_EQ(cache.corpslevel(), 1);
    EXPECT_EQ(world.corps().basedata().coin(), 10);   // diamonds do not fill the purse
}

TEST(SyncRecords, OnlyWhatChangedTravelsAndBodiesStayWithinTheLimit)
{
    PBPlayerDB before;
    before.set_moneycoin(5);
    before.add_servantpack()->set_idtype(900001);
    before.add_servantpack()->set_idtype(900002);
    PBPlayerDB after = before;
    after.set_moneycoin(6);
    after.mutable_servantpack(1)->set_level(3);
    after.add_servantpack()->set_idtype(900003);
    std::vector<std::string> records;
    changedRecords(SYNC_BASE_PLAYER_DB, before, after, records);
    syncsample::PlayerRecords back;
    std::string body;
    for (const std::string& r : records)
        body += r;
    ASSERT_TRUE(syncsample::SyncRecordReader().read(body, back));
    EXPECT_EQ(records.size(), 3u);   // the coins, servant 1 and the new servant 2
    EXPECT_EQ(back.player.moneycoin(), 6);

    const std::vector<std::string> many(10, std::string(1000, 'x'));
    const std::vector<std::string> bodies = packRecords(many, 2500);
    ASSERT_EQ(bodies.size(), 5u);
    for (const std::string& b : bodies)
        EXPECT_EQ(b.size(), 2000u);
}

TEST(FullSync, EveryFieldIsSetAndHeroesTeamsAndMapsAreCoherent)
{
    const syncsample::PlayerRecords records = fullSyncRecords(3, "Full Fay");
    for (const google::protobuf::Message* root :
         std::vector<const google::protobuf::Message*>{&records.player, &records.persistence, &records.cache}) {
        const auto* d = root->GetDescriptor();
        const auto* r = root->GetReflection();
        for (int i = 0; i < d->field_count(); ++i) {
            const auto* f = d->field(i);
            EXPECT_TRUE(f->is_repeated() ? r->FieldSize(*root, f) > 0 : r->HasField(*root, f)) << f->full_name();
        }
    }
    StandinTables tables;
    std::string error;
    ASSERT_TRUE(tables.load(StandinTables::defaultResDir(), error)) << error;
    const PBPlayerDB& db = records.player;
    for (const PBBattleArray& array : db.battlearraygroup()) {
        for (int c : array.battlechar())
            EXPECT_TRUE(c == -1 || (c < db.servantpack_size() && tables["hero"].find(db.servantpack(c).idtype())));
        for (int r : array.battlerune())
            EXPECT_TRUE(r == -1 || (r < db.runepack_size() && tables["magic"].find(db.runepack(r).id())));
    }
    EXPECT_NE(tables["map"].find(db.danchallenge().mapid()), nullptr);
    EXPECT_GE(db.battlearrayactive(), 0);
    EXPECT_LT(db.battlearrayactive(), 5);
}

} // namespace
} // namespace standin

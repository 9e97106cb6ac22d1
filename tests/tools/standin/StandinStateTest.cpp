// The stand-in's state file: a world and its accounts read back equal, a damaged file is refused
// with its reason and left as it was, and the file is written again only when a request changed
// what it keeps. Passwords are kept only as salted hashes (an older file's are hashed while the
// stand-in serves, every file written meanwhile whole), counters that cannot grow are refused, one stand-in keeps a file at a time, and no
// FIFO at its names makes it wait.
#include "tools/standin/LoginRoadScript.h"
#include "tools/standin/ReceiptDigest.h"
#include "tools/standin/StandinState.h"

#include "cscommon/msg/netmsg.pb.h"
#include "platform/files/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace standin {
namespace {

using google::protobuf::util::MessageDifferencer;

void expectSameState(const StandinState& a, const StandinState& b)
{
    EXPECT_TRUE(MessageDifferencer::Equals(a.world.db, b.world.db));
    EXPECT_TRUE(MessageDifferencer::Equals(a.world.persistence, b.world.persistence));
    EXPECT_TRUE(MessageDifferencer::Equals(a.world.cache, b.world.cache));
    EXPECT_TRUE(MessageDifferencer::Equals(a.world.corps, b.world.corps));
    EXPECT_EQ(a.world.nextMail, b.world.nextMail);
    EXPECT_EQ(a.world.nextReport, b.world.nextReport);
    ASSERT_EQ(a.world.mails.size(), b.world.mails.size());
    for (const auto& [id, mail] : a.world.mails) {
        ASSERT_EQ(b.world.mails.count(id), 1u) << id;
        const MailContent& other = b.world.mails.at(id);
        EXPECT_EQ(mail.text, other.text);
        EXPECT_EQ(mail.coin, other.coin);
        EXPECT_EQ(mail.diamond, other.diamond);
    }
    ASSERT_EQ(a.world.others.size(), b.world.others.size());
    for (size_t i = 0; i < a.world.others.size(); ++i) {
        const OtherPlayer& x = a.world.others[i];
        const OtherPlayer& y = b.world.others[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.nickname, y.nickname);
        EXPECT_EQ(x.level, y.level);
        EXPECT_EQ(x.runes, y.runes);
        ASSERT_EQ(x.team.size(), y.team.size());
        for (size_t k = 0; k < x.team.size(); ++k)
            EXPECT_TRUE(MessageDifferencer::Equals(x.team[k], y.team[k]));
    }
    EXPECT_EQ(a.world.receipts, b.world.receipts);
    EXPECT_EQ(a.accounts.passwords, b.accounts.passwords);
    EXPECT_EQ(a.accounts.clear, b.accounts.clear);
    EXPECT_EQ(a.accounts.guests, b.accounts.guests);
    EXPECT_EQ(a.accounts.next, b.accounts.next);
}

// Password hashes that cost little: the tests check what is kept, not how slow it is to make.
constexpr int kTestRounds = 1000;

PasswordHash hashOf(const std::string& password)
{
    PasswordHash hash;
    std::string error;
    EXPECT_TRUE(PasswordHash::make(password, hash, error, kTestRounds)) << error;
    return hash;
}

// A played world: a character with its kit, a corps, mails (one whose text looks like records),
// reports drawn, and accounts whose names and passwords hold newlines and NULs.
StandinState playedState()
{
    StandinWorld world;
    std::string error;
    EXPECT_TRUE(world.loadTables(StandinTables::defaultResDir(), error)) << error;
    world.setClock([] { return int64_t{1700000000}; });
    world.makePlayer("USER_4");
    world.createCharacter("Keeper", 1);
    world.corps().mutable_basedata()->set_corpsid(77);
    world.corps().mutable_basedata()->set_name("Keepers");
    world.sendMail("Odd", "Royal post", {std::string("end 0\n\n\0db 9\n", 13), -5, 2147483647});
    world.nextReportId();
    world.nextReportId();
    StandinState state;
    state.world = world.state();
    state.accounts.passwords = {{"bob", hashOf("pw\nend 0\n")}, {std::string("n\0l", 3), hashOf("")}};
    state.accounts.guests = {"anon-1", "anon-7"};
    state.accounts.next = 9;
    state.world.receipts = {std::string(kReceiptDigestBytes, '\n'), std::string(kReceiptDigestBytes, 'r')};
    return state;
}

TEST(StandinState, APlayedWorldAndItsAccountsReadBackEqual)
{
    const StandinState state = playedState();
    ASSERT_GT(state.world.db.servantpack_size(), 0);
    ASSERT_FALSE(state.world.others.empty());
    ASSERT_EQ(state.world.mails.size(), 2u);

    StandinState back;
    std::string error;
    ASSERT_TRUE(decodeState(encodeState(state), back, error)) << error;
    expectSameState(state, back);

    // A world that takes the state back holds it whole.
    StandinWorld world;
    world.restore(back.world);
    StandinState again;
    again.world = world.state();
    again.accounts = back.accounts;
    expectSameState(state, again);

    // Through a file: readable by its user only, nothing left beside it.
    const ve::test::TempDir dir;
    const std::string path = dir.file("standin.state");
    ASSERT_TRUE(writeStateFile(path, encodeState(state), error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(ve::platform::isRegularFile(path + ".tmp"));
    StandinState read;
    ASSERT_TRUE(readStateFile(path, read, error)) << error;
    expectSameState(state, read);
}

std::string rec(const std::string& tag, const std::string& payload)
{
    return tag + " " + std::to_string(payload.size()) + "\n" + payload + "\n";
}

// Every record a state needs, with `replaced` in place of the one of its tag (or added).
std::string stateFile(const std::map<std::string, std::string>& replaced = {}, const std::string& extra = "",
                      int version = 1)
{
    std::map<std::string, std::string> records = {
        {"db", PBPlayerDB().SerializeAsString()},       {"persistence", ""}, {"cache", ""}, {"corps", ""},
        {"next-id", "3"}, {"next-mail", "501"}, {"next-report", "1"}};
    for (const auto& [tag, payload] : replaced)
        records[tag] = payload;
    std::string out = "velm_standin state " + std::to_string(version) + "\n";
    for (const auto& [tag, payload] : records)
        if (payload != "-")
            out += rec(tag, payload);
    return out + extra + rec("end", "");
}

TEST(StandinState, DamagedFilesAreRefusedWithTheReason)
{
    StandinState sample;
    sample.world.db.set_basenickname("A name long enough to cut");
    sample.accounts.guests = {"anon-1"};
    sample.world.mails[501] = {"hi", 1, 2};
    const std::string good = encodeState(sample);
    const size_t dbAt = good.find("\ndb ") + 1;
    std::string withoutEnd = good.substr(0, good.size() - rec("end", "").size());

    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"another file", "<?xml version=\"1.0\"?>\n", "not a stand-in state file"},
        {"cut in its first line", "velm_standin sta", "truncated in its first line"},
        {"wrong version", "velm_standin state 4\n" + good.substr(good.find('\n') + 1), "version 4, where"},
        {"no version", "velm_standin state x\n", "names no version"},
        {"truncated in a payload", good.substr(0, dbAt + 12), "record 'db' claims"},
        {"cut before its end record", withoutEnd, "truncated: no end record"},
        {"oversized length", "velm_standin state 1\ndb 4000000000\nxy\n", "record 'db' claims 4000000000 bytes where 2"},
        {"overlong length", "velm_standin state 1\ndb 12345678901\n", "record 'db' has an overlong length"},
        {"length not a number", "velm_standin state 1\ndb 1x\nab\n", "not a number"},
        {"payload longer than its length", "velm_standin state 1\ndb 1\nab\n", "does not end where its length says"},
        {"unknown record", stateFile({}, rec("zz", "")), "an unknown record 'zz'"},
        {"two players", stateFile({}, rec("db", "")), "two 'db' records"},
        {"a record that does not parse", stateFile({{"db", "\xff\xff\xff"}}), "record 'db': its PBPlayerDB does not parse"},
        {"a missing record", stateFile({{"cache", "-"}}), "no 'cache' record"},
        {"a counter out of range", stateFile({{"next-id", "99999999999"}}), "record 'next-id': not a number in range"},
        {"a damaged mail", stateFile({}, rec("mail", rec("id", "5") + rec("text", "") + rec("coin", "many") +
                                                         rec("diamond", "0"))),
         "record 'mail': record 'coin': not a number"},
        {"a mail without its text", stateFile({}, rec("mail", rec("id", "5") + rec("coin", "1") + rec("diamond", "0"))),
         "record 'mail': no 'text' record"},
        {"bytes after the end", good + "db 0\n\n", "bytes after the end record"},
        {"a receipt's digest cut short", stateFile({}, rec("receipt", "short"), 3), "record 'receipt': a digest of 5 bytes"},
        {"a receipt twice", stateFile({}, rec("receipt", std::string(32, 'd')) + rec("receipt", std::string(32, 'd')), 3),
         "record 'receipt': a receipt twice"},
        {"a receipt in a file of before receipts", stateFile({}, rec("receipt", std::string(32, 'd')), 2),
         "an unknown record 'receipt'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandinState state = sample;
        state.accounts.next = 42;
        std::string error;
        EXPECT_FALSE(decodeState(c.bytes, state, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(state.accounts.next, 42) << "a refused file changed the state";
    }
    // The well-formed pieces the cases are built from read.
    StandinState state;
    std::string error;
    EXPECT_TRUE(decodeState(stateFile(), state, error)) << error;

    // A file cut anywhere is refused.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(decodeState(good.substr(0, cut), state, error)) << "cut after " << cut << " bytes";
    }
    EXPECT_TRUE(decodeState(good, state, error)) << error;
}

TEST(StandinState, UnreadableFilesAreNamed)
{
    const ve::test::TempDir dir;
    StandinState state;
    std::string error;
    EXPECT_FALSE(readStateFile(dir.path(), state, error));
    EXPECT_EQ(error.rfind(dir.path(), 0), 0u) << error;
    const std::string damaged = dir.write("standin.state", std::string("velm_standin state 1\n"));
    EXPECT_FALSE(readStateFile(damaged, state, error));
    EXPECT_EQ(error, damaged + ": truncated: no end record");
}

// The login road's requests, answered by a script.
std::vector<std::string> ask(LoginRoadScript& script, Port port, uint16_t id, const google::protobuf::Message& body)
{
    Request request;
    request.id = id;
    request.body = body.SerializeAsString();
    std::vector<std::string> frames;
    script.onRequest(
        port, request, [&frames](const std::string& f) { frames.push_back(f); }, [] {});
    return frames;
}

uint16_t frameId(const std::string& frame)
{
    return frame.size() < 4 ? 0 : static_cast<uint16_t>(static_cast<unsigned char>(frame[2]) |
                                                        static_cast<unsigned char>(frame[3]) << 8);
}

constexpr uint16_t kRegisterAnonymous = 2;
constexpr uint16_t kLoginAnonymous = 1;
constexpr uint16_t kLoginNamePw = 3;
constexpr uint16_t kSCLoginID = 2;
constexpr uint16_t kSCAnonymousLoginID = 3;
constexpr uint16_t kSCLoginFailed = 4;

TEST(StandinState, AKeptScriptWritesOnlyWhatARequestChanged)
{
    const ve::test::TempDir dir;
    const std::string path = dir.file("standin.state");
    auto kept = std::make_unique<LoginRoadScript>();
    LoginRoadScript& script = *kept;
    std::string error;
    ASSERT_TRUE(script.keepStateIn(path, error)) << error;
    ve::platform::FileStamp written;
    ASSERT_TRUE(ve::platform::fileStamp(path, written));

    // A refused login changes nothing: the file stays the one written.
    CSLoginNamePw wrong;
    wrong.set_name("nobody");
    wrong.set_pw("x");
    ASSERT_EQ(frameId(ask(script, Port::Login, kLoginNamePw, wrong).at(0)), kSCLoginFailed);
    ve::platform::FileStamp after;
    ASSERT_TRUE(ve::platform::fileStamp(path, after));
    EXPECT_TRUE(after == written);

    // A guest account handed out is kept at once: another script reading the file knows it.
    const auto frames = ask(script, Port::Login, kRegisterAnonymous, CSRegisterAnonymous());
    ASSERT_EQ(frameId(frames.at(0)), kSCAnonymousLoginID);
    SCAnonymousLoginID handed;
    ASSERT_TRUE(handed.ParseFromString(frames[0].substr(4)));
    // One stand-in keeps a file at a time: another is refused while the first lives, and the
    // file stays as the first wrote it.
    ASSERT_TRUE(ve::platform::fileStamp(path, written));
    LoginRoadScript restarted;
    EXPECT_FALSE(restarted.keepStateIn(path, error));
    EXPECT_EQ(error, path + ": another stand-in keeps this world (process " + std::to_string(::getpid()) + " holds " +
                         path + ".lock)");
    ASSERT_TRUE(ve::platform::fileStamp(path, after));
    EXPECT_TRUE(after == written);
    kept.reset();
    ASSERT_TRUE(restarted.keepStateIn(path, error)) << error;
    CSLoginAnonymous again;
    again.set_id(handed.id());
    EXPECT_EQ(frameId(ask(restarted, Port::Login, kLoginAnonymous, again).at(0)), kSCLoginID);
    // Ids stay unique across the runs.
    const auto second = ask(restarted, Port::Login, kRegisterAnonymous, CSRegisterAnonymous());
    SCAnonymousLoginID another;
    ASSERT_TRUE(another.ParseFromString(second.at(0).substr(4)));
    EXPECT_NE(another.id(), handed.id());

    // Without a kept file, a script knows no guest.
    LoginRoadScript fresh;
    EXPECT_EQ(frameId(ask(fresh, Port::Login, kLoginAnonymous, again).at(0)), kSCLoginFailed);
}

TEST(StandinState, AStateThatCannotBeUsedIsLeftAsItWas)
{
    const ve::test::TempDir dir;
    // Nothing waits for a writer at a FIFO at the state's name or its lock's. (One at its
    // temporary name is replaced by the new file: tests/Classes/core/LocalStoreTest.cpp.)
    const auto fifo = [&dir](const std::string& name) {
        EXPECT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0) << name;
        return dir.file(name);
    };
    fifo("locked.state.lock");
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"damaged", dir.write("damaged.state", std::string("velm_standin state 1\ndb 99\n")), "record 'db' claims"},
        {"a directory", dir.path(), ""},
        {"in a missing directory", dir.file("missing/standin.state"), "missing/standin.state.lock: No such file"},
        {"a FIFO", fifo("fifo.state"), "fifo.state: not a regular file"},
        {"a FIFO at its lock", dir.file("locked.state"), "locked.state.lock: not a regular file"},
    };
    const auto contents = [](const std::string& path) {
        return ve::platform::isRegularFile(path) ? ve::test::TempDir::read(path) : std::vector<std::uint8_t>();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = contents(c.path);
        LoginRoadScript script;
        std::string error;
        EXPECT_FALSE(script.keepStateIn(c.path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_EQ(contents(c.path), before);
        EXPECT_EQ(ve::platform::isRegularFile(c.path), !before.empty());
    }
}

// Counters are read only while they can still grow, for either version, and a counter one short
// of its limit hands out nothing more (so what is written still reads): the registration, mail
// or report is refused and logged.
TEST(StandinState, CountersThatCannotGrowAreRefused)
{
    const std::string intMax = std::to_string(std::numeric_limits<int>::max());
    const std::string int64Max = std::to_string(std::numeric_limits<int64_t>::max());
    const struct {
        const char* tag;
        std::string value;
        bool read;
    } cases[] = {
        {"next-id", intMax, false},           {"next-id", "0", false},
        {"next-id", "-4", false},             {"next-id", std::to_string(std::numeric_limits<int>::max() - 1), true},
        {"next-report", intMax, false},       {"next-report", "0", false},
        {"next-mail", int64Max, false},       {"next-mail", "-1", false},
        {"next-mail", std::to_string(std::numeric_limits<int64_t>::max() - 1), true},
    };
    for (int version : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.tag) + " " + c.value + " in version " + std::to_string(version));
            StandinState state;
            std::string error;
            EXPECT_EQ(decodeState(stateFile({{c.tag, c.value}}, "", version), state, error), c.read);
            if (!c.read) {
                EXPECT_NE(error.find(std::string("record '") + c.tag + "': not a number in range"), std::string::npos)
                    << error;
            }
        }
    }

    // The login road's last id: a guest takes two (its id and a login id), a login one.
    const ve::test::TempDir dir;
    const std::string path = dir.write("standin.state", stateFile({{"next-id", std::to_string(
                                                                        std::numeric_limits<int>::max() - 3)}}));
    std::vector<std::string> logged;
    LoginRoadScript script;
    script.setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    std::string error;
    ASSERT_TRUE(script.keepStateIn(path, error)) << error;
    const auto first = ask(script, Port::Login, kRegisterAnonymous, CSRegisterAnonymous());
    ASSERT_EQ(frameId(first.at(0)), kSCAnonymousLoginID);
    SCAnonymousLoginID guest;
    ASSERT_TRUE(guest.ParseFromString(first[0].substr(4)));
    EXPECT_EQ(frameId(ask(script, Port::Login, kRegisterAnonymous, CSRegisterAnonymous()).at(0)), kSCLoginFailed);
    CSLoginAnonymous again;
    again.set_id(guest.id());
    EXPECT_EQ(frameId(ask(script, Port::Login, kLoginAnonymous, again).at(0)), kSCLoginFailed);
    EXPECT_EQ(std::count(logged.begin(), logged.end(),
                         "the login ids are used up: nothing more is registered or logged in"),
              2);
    StandinState kept;
    ASSERT_TRUE(readStateFile(path, kept, error)) << error;
    EXPECT_EQ(kept.accounts.next, std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(kept.accounts.guests.size(), 1u);

    // The world's mail and report counters.
    StandinWorld world;
    world.setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    WorldState last;
    last.nextMail = std::numeric_limits<int64_t>::max() - 2;
    last.nextReport = std::numeric_limits<int>::max() - 2;
    world.restore(last);
    EXPECT_EQ(world.nextReportId(), std::numeric_limits<int>::max() - 2);
    EXPECT_EQ(world.nextReportId(), std::nullopt);
    world.sendMail("One", "Royal post", {"the last id", 1, 0});
    world.sendMail("Two", "Royal post", {"no id left", 1, 0});
    EXPECT_EQ(world.mailContents().size(), 1u);
    EXPECT_EQ(world.mailContents().count(std::numeric_limits<int64_t>::max() - 2), 1u);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "the mail ids are used up: \"Two\" not delivered"), 1);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "the battle report ids are used up"), 1);
}

std::string fileText(const std::string& path)
{
    const auto bytes = ve::test::TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> loginAs(LoginRoadScript& script, const std::string& name, const std::string& pw)
{
    CSLoginNamePw login;
    login.set_name(name);
    login.set_pw(pw);
    return ask(script, Port::Login, kLoginNamePw, login);
}

constexpr uint16_t kRegister = 4;

// No password is kept: accounts given, registered or read from an older file are kept as salted
// hashes, and logins are checked against them, also after a restart.
TEST(StandinState, PasswordsAreKeptOnlyAsSaltedHashes)
{
    const ve::test::TempDir dir;
    const std::string path = dir.file("standin.state");
    {
        LoginRoadScript script;
        script.addAccount("given", "given secret");
        std::string error;
        ASSERT_TRUE(script.keepStateIn(path, error)) << error;
        CSRegister registered;
        registered.set_name("made");
        registered.set_pw("given secret");   // the same password, another salt
        ASSERT_EQ(frameId(ask(script, Port::Login, kRegister, registered).at(0)), kSCLoginID);
        EXPECT_EQ(frameId(loginAs(script, "made", "given secret").at(0)), kSCLoginID);
        EXPECT_EQ(frameId(loginAs(script, "made", "given secreT").at(0)), kSCLoginFailed);
    }
    const std::string text = fileText(path);
    EXPECT_EQ(text.rfind("velm_standin state 3\n", 0), 0u);
    EXPECT_EQ(text.find("given secret"), std::string::npos);
    StandinState kept;
    std::string error;
    ASSERT_TRUE(readStateFile(path, kept, error)) << error;
    ASSERT_EQ(kept.accounts.passwords.size(), 2u);
    const PasswordHash& given = kept.accounts.passwords.at("given");
    const PasswordHash& made = kept.accounts.passwords.at("made");
    EXPECT_EQ(given.rounds, PasswordHash::kRounds);
    EXPECT_EQ(given.salt.size(), PasswordHash::kSaltBytes);
    EXPECT_NE(given.salt, made.salt);
    EXPECT_NE(given.digest, made.digest);

    LoginRoadScript restarted;
    ASSERT_TRUE(restarted.keepStateIn(path, error)) << error;
    EXPECT_EQ(frameId(loginAs(restarted, "given", "given secret").at(0)), kSCLoginID);
    EXPECT_EQ(frameId(loginAs(restarted, "given", "").at(0)), kSCLoginFailed);
}

// An older file is judged whole before any password is hashed; its passwords are hashed while
// the stand-in serves (or at their login), and every file written meanwhile is whole: a stand-in
// stopped half-way leaves the passwords not yet hashed in it, and the next one goes on.
TEST(StandinState, AnOlderFileIsReadOnceAndItsPasswordsHashed)
{
    const ve::test::TempDir dir;
    const std::string account = rec("account", rec("name", "old") + rec("password", "old secret\n"));
    std::string accounts;
    for (int i = 0; i < 40; ++i)
        accounts += rec("account", rec("name", "a" + std::to_string(i)) + rec("password", "pw" + std::to_string(i)));
    {
        // Reading hashes nothing, so a damaged file of many accounts is refused at once.
        StandinState state;
        std::string error;
        EXPECT_FALSE(decodeState(stateFile({}, accounts + account).substr(1), state, error));
        ASSERT_TRUE(decodeState(stateFile({}, accounts + account), state, error)) << error;
        EXPECT_TRUE(state.accounts.passwords.empty());
        ASSERT_EQ(state.accounts.clear.size(), 41u);
        EXPECT_EQ(state.accounts.clear.at("old"), "old secret\n");
        // Half-way: hashed and not yet hashed accounts in one file, which reads back equal.
        state.accounts.passwords["new"] = hashOf("new secret");
        state.accounts.clear.erase("a0");
        StandinState again;
        ASSERT_TRUE(decodeState(encodeState(state), again, error)) << error;
        expectSameState(state, again);
        // A name is kept once, hashed or not.
        const PasswordHash& made = state.accounts.passwords.at("new");
        const std::string twice =
            stateFile({},
                      rec("clear-account", rec("name", "new") + rec("password", "x")) +
                          rec("account", rec("name", "new") + rec("salt", made.salt) + rec("rounds", "1000") +
                                             rec("digest", made.digest)),
                      2);
        EXPECT_FALSE(decodeState(twice, again, error));
        EXPECT_NE(error.find("an account named twice"), std::string::npos) << error;
    }
    const std::string path = dir.write("standin.state", stateFile({}, accounts + account));
    {
        LoginRoadScript script;
        script.setPasswordRounds(kTestRounds);
        std::string error;
        ASSERT_TRUE(script.keepStateIn(path, error)) << error;
        // Served at once; whatever is not hashed yet is still in the file, which reads whole.
        EXPECT_EQ(frameId(loginAs(script, "old", "old secret\n").at(0)), kSCLoginID);
        EXPECT_EQ(frameId(loginAs(script, "old", "old secret").at(0)), kSCLoginFailed);
        EXPECT_EQ(frameId(loginAs(script, "a7", "pw8").at(0)), kSCLoginFailed);
        StandinState midway;
        ASSERT_TRUE(readStateFile(path, midway, error)) << error;
        EXPECT_EQ(midway.accounts.passwords.size() + midway.accounts.clear.size(), 41u);
        EXPECT_EQ(fileText(path).find("old secret"), std::string::npos);
        script.awaitPasswordHashes();
        const std::string text = fileText(path);
        EXPECT_EQ(text.rfind("velm_standin state 3\n", 0), 0u);
        EXPECT_EQ(text.find("password"), std::string::npos);
        EXPECT_EQ(frameId(loginAs(script, "a7", "pw7").at(0)), kSCLoginID);
        EXPECT_EQ(frameId(loginAs(script, "a7", "pw8").at(0)), kSCLoginFailed);
    }
    {
        // Stopped half-way: the next stand-in serves both kinds and finishes the hashing.
        StandinState half;
        std::string error;
        ASSERT_TRUE(decodeState(stateFile({}, accounts), half, error)) << error;
        half.accounts.passwords["old"] = hashOf("old secret\n");
        ASSERT_TRUE(writeStateFile(path, encodeState(half), error)) << error;
        LoginRoadScript script;
        script.setPasswordRounds(kTestRounds);
        ASSERT_TRUE(script.keepStateIn(path, error)) << error;
        EXPECT_EQ(frameId(loginAs(script, "old", "old secret\n").at(0)), kSCLoginID);
        EXPECT_EQ(frameId(loginAs(script, "a39", "pw39").at(0)), kSCLoginID);
        script.awaitPasswordHashes();
        StandinState done;
        ASSERT_TRUE(readStateFile(path, done, error)) << error;
        EXPECT_TRUE(done.accounts.clear.empty());
        EXPECT_EQ(done.accounts.passwords.size(), 41u);
        EXPECT_TRUE(done.accounts.passwords.at("a39").matches("pw39"));
    }
    // Version 2 knows no clear password, and its hashes must be ones this stand-in could make.
    const PasswordHash hash = hashOf("x");
    const auto accountOf = [](const std::string& salt, const std::string& rounds, const std::string& digest) {
        return rec("account", rec("name", "n") + rec("salt", salt) + rec("rounds", rounds) + rec("digest", digest));
    };
    const struct {
        const char* name;
        std::string account;
        const char* reason;
    } cases[] = {
        {"a clear password", account, "record 'account': an unknown record 'password'"},
        {"no salt", accountOf("", "1000", hash.digest), "a salt of 0 bytes"},
        {"no rounds", accountOf(hash.salt, "0", hash.digest), "record 'rounds': not a number in range"},
        {"too many rounds", accountOf(hash.salt, "10000001", hash.digest), "record 'rounds': not a number in range"},
        {"more rounds than a login here costs", accountOf(hash.salt, std::to_string(PasswordHash::kRounds + 1), hash.digest),
         "record 'rounds': not a number in range"},
        {"a short digest", accountOf(hash.salt, "1000", hash.digest.substr(1)), "a digest of 31 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandinState state;
        std::string error;
        EXPECT_FALSE(decodeState(stateFile({}, c.account, 2), state, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    StandinState state;
    std::string error;
    EXPECT_TRUE(decodeState(stateFile({}, accountOf(hash.salt, "1000", hash.digest), 2), state, error)) << error;
    EXPECT_TRUE(state.accounts.passwords.at("n").matches("x"));
}

// Credited receipts are kept oldest first up to the bound: a file holding more (kept by a
// stand-in that remembered more) keeps its newest, and a file from before receipts were kept
// credited none.
TEST(StandinState, CreditedReceiptsAreBoundedAndOlderFilesHaveNone)
{
    StandinState state;
    std::string error;
    ASSERT_TRUE(decodeState(stateFile({}, "", 2), state, error)) << error;
    EXPECT_TRUE(state.world.receipts.empty());

    std::string receipts;
    const auto digest = [](size_t i) {
        std::string d = std::to_string(i);
        return d + std::string(kReceiptDigestBytes - d.size(), '.');
    };
    for (size_t i = 0; i <= kKeptReceipts; ++i)
        receipts += rec("receipt", digest(i));
    ASSERT_TRUE(decodeState(stateFile({}, receipts, 3), state, error)) << error;
    ASSERT_EQ(state.world.receipts.size(), kKeptReceipts);
    EXPECT_EQ(state.world.receipts.front(), digest(1));
    EXPECT_EQ(state.world.receipts.back(), digest(kKeptReceipts));
}

// At a clean stop the world is written once more, whatever happened to the file meanwhile.
TEST(StandinState, AFinishedScriptWritesItsWorldOnceMore)
{
    const ve::test::TempDir dir;
    const std::string path = dir.file("standin.state");
    LoginRoadScript script;
    script.setNickname("Keeper");
    std::string error;
    ASSERT_TRUE(script.keepStateIn(path, error)) << error;
    const std::string written = fileText(path);
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_TRUE(script.finish(error)) << error;
    EXPECT_EQ(fileText(path), written);
}

} // namespace
} // namespace standin

// The key-value stores on real files: round trip, file form, read-only refusal, atomic saves
// under crashes, the remembered password never stored in the clear, the program's own files
// used only when a regular file stands at their names, and nothing planted at a name a writer
// uses on its way written through.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Store.h"
#include "Classes/core/XmlMap.h"
#include "platform/files/LogFile.h"
#include "tests/support/TempDir.h"
#include "tools/standin/LoginRoadScript.h"
#include "tools/standin/StandinState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using ve::test::TempDir;

namespace {
std::string readText(const std::string& path)
{
    const auto bytes = TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(XmlMap, RoundTripKeepsEveryValueAndWritesKeysInOrder)
{
    TempDir dir;
    const std::string path = dir.file("store.xml");
    const std::map<std::string, std::string> pairs = {
        {"savemusic", "false"},
        {"anonymousid", "A<&>\"'b"},
        {"empty", ""},
        {"spaces", "  two  words "},
        {"中文", "值\n第二行"},
        // A parser turns a raw CR into LF: control characters must be written as references.
        {"controls", "cr\r crlf\r\n tab\t bell\x07 cr-before-amp\r&; end"},
        {"key\r\twith controls", "v"},
    };
    {
        XmlMap map;
        ASSERT_TRUE(map.open(path, false));
        for (const auto& [key, value] : pairs) map.setValue(key, value);
        EXPECT_EQ(map.getValue("never"), "");
        EXPECT_EQ(map.pairs().count("never"), 0u);
        ASSERT_TRUE(map.doSave());
    }
    XmlMap again;
    ASSERT_TRUE(again.open(path, true));
    EXPECT_EQ(again.pairs(), pairs);

    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
    EXPECT_LT(text.find("key=\"anonymousid\""), text.find("key=\"savemusic\""));
    EXPECT_NE(text.find("<element key=\"empty\" value=\"\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("&lt;&amp;&gt;&quot;"), std::string::npos) << text;
}

// Closing writes a store back only when it changed; an unchanged one keeps its file as it is
// (the file's inode stays, as a rewrite goes through a new file and a rename).
TEST(XmlMap, CloseWritesOnlyAChangedStore)
{
    TempDir dir;
    const std::string path = dir.file("store.xml");
    auto inode = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    {
        XmlMap map;
        ASSERT_TRUE(map.open(path, false));  // a new store is written at once
        map.setValue("k", "v");
        ASSERT_TRUE(map.doSave());
    }
    const auto saved = inode();
    ASSERT_NE(saved, 0u);
    {
        XmlMap map;
        ASSERT_TRUE(map.open(path, false));
        map.setValue("k", "v");     // the same value
        map.removeValue("absent");  // nothing to remove
    }
    EXPECT_EQ(inode(), saved) << "an unchanged store is not rewritten";
    struct Change {
        const char* what;
        void (*apply)(XmlMap&);
        std::map<std::string, std::string> after;
    };
    const Change changes[] = {
        {"new value", [](XmlMap& m) { m.setValue("k", "w"); }, {{"k", "w"}}},
        {"new key", [](XmlMap& m) { m.setValue("n", ""); }, {{"k", "w"}, {"n", ""}}},
        {"removed key", [](XmlMap& m) { m.removeValue("k"); }, {{"n", ""}}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        {
            XmlMap map;
            ASSERT_TRUE(map.open(path, false));
            c.apply(map);
        }
        XmlMap read;
        ASSERT_TRUE(read.open(path, true));
        EXPECT_EQ(read.pairs(), c.after);
    }
}

TEST(XmlMap, ReadsTopLevelElementsLaterKeysWinAndBrokenFilesAreEmpty)
{
    TempDir dir;
    struct Case {
        const char* content;
        std::map<std::string, std::string> pairs;
    };
    const Case cases[] = {
        {"<a key=\"k\" value=\"1\"/><b key=\"k\" value=\"2\"/>", {{"k", "2"}}},
        {"<e key=\"k\" value=\"v\"><e key=\"child\" value=\"x\"/></e>", {{"k", "v"}}},
        {"<e value=\"no key\"/><e key=\"novalue\"/>", {{"novalue", ""}}},
        {"<e key=\"k\" value=\"v\"", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("c.xml", std::string(c.content));
        XmlMap map;
        ASSERT_TRUE(map.open(path, true)) << c.content;
        EXPECT_EQ(map.pairs(), c.pairs) << c.content;
    }
    XmlMap missing;
    EXPECT_TRUE(missing.open(dir.file("absent.xml"), true));
    EXPECT_TRUE(missing.pairs().empty());
    EXPECT_FALSE(missing.open("", true));
    // A writable store cannot live where nothing can be written.
    XmlMap nowhere;
    EXPECT_FALSE(nowhere.open(dir.file("no/such/dir/save.xml"), false));
    const std::string blocker = dir.write("file", std::string("x"));
    EXPECT_FALSE(nowhere.open(blocker + "/save.xml", false));
}

TEST(XmlMapDeathTest, ReadOnlyStoreRefusesChanges)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    XmlMap map;
    ASSERT_TRUE(map.open(dir.write("c.xml", std::string("<e key=\"k\" value=\"v\"/>")), true));
    EXPECT_DEATH(map.setValue("k", "w"), "read-only");
    EXPECT_DEATH(map.doSave(), "writable");
}

// A child saves two alternating versions as fast as it can and is killed at random moments;
// the file must always be one whole version, never empty or cut.
TEST(XmlMap, KilledDuringSavesLeavesAWholeFile)
{
    TempDir dir;
    const std::string path = dir.file("save.xml");
    std::map<std::string, std::string> versions[2];
    for (int v = 0; v < 2; ++v)
        for (int i = 0; i < 400; ++i)
            versions[v]["key" + std::to_string(i)] = std::string(40, static_cast<char>('a' + v)) + std::to_string(i);
    {
        XmlMap first;
        ASSERT_TRUE(first.open(path, false));
        for (const auto& [k, v] : versions[0]) first.setValue(k, v);
        ASSERT_TRUE(first.doSave());
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            XmlMap map;
            if (!map.open(path, false)) _exit(3);
            for (int n = 0;; ++n) {
                for (const auto& [k, v] : versions[n % 2]) map.setValue(k, v);
                map.doSave();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own: " << status;
        XmlMap after;
        ASSERT_TRUE(after.open(path, true));
        EXPECT_TRUE(after.pairs() == versions[0] || after.pairs() == versions[1])
            << "round " << round << ": " << after.pairs().size() << " pairs";
    }
}

namespace {
struct SaveDataTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(save.initIn(dir.path() + "/")); }
    void TearDown() override { save.close(); }
    TempDir dir;
    SaveData& save = SaveData::instance();
};
} // namespace

TEST_F(SaveDataTest, ValuesKeepTheirFirstWordAndReachTheFileOnlyOnSave)
{
    save.setValue("name", "two words");
    save.setValue("fuwenshu", -3);
    save.setStringValue("text", "kept whole");
    EXPECT_EQ(save.getValue("name"), "two");
    EXPECT_EQ(save.getValue("fuwenshu"), "-3");
    EXPECT_EQ(save.getValue("text"), "kept whole");
    EXPECT_EQ(readText(dir.file("save.xml")).find("fuwenshu"), std::string::npos);   // created empty
    ASSERT_TRUE(save.save());
    XmlMap file;
    ASSERT_TRUE(file.open(dir.file("save.xml"), true));
    EXPECT_EQ(file.getValue("fuwenshu"), "-3");
    EXPECT_EQ(file.getValue("text"), "kept whole");
}

TEST_F(SaveDataTest, RememberedPasswordIsSealedUnderAPrivateKey)
{
    const std::string password = "s3cret pw<&>";
    save.setStringValue("loginpw", password);
    ASSERT_TRUE(save.save());
    EXPECT_EQ(save.getValue("loginpw"), password);

    const std::string file = readText(dir.file("save.xml"));
    EXPECT_EQ(file.find("s3cret"), std::string::npos) << file;
    XmlMap raw;
    ASSERT_TRUE(raw.open(dir.file("save.xml"), true));
    const std::string sealed = raw.getValue("loginpw");
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("s3cret"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(dir.file("save.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, static_cast<off_t>(SecretBox::KEY_SIZE));

    // Sealing twice gives different texts (fresh nonce), both readable.
    save.setStringValue("loginpw", password);
    EXPECT_NE(save.store().getValue("loginpw"), sealed);
    EXPECT_EQ(save.getValue("loginpw"), password);

    // Reopened from disk it still reads back; a changed text or a lost key reads as nothing.
    save.close();
    ASSERT_TRUE(save.initIn(dir.path() + "/"));
    EXPECT_EQ(save.getValue("loginpw"), password);
    std::string tampered = save.store().getValue("loginpw");
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    save.close();
    {
        XmlMap edit;   // saved when it goes
        ASSERT_TRUE(edit.open(dir.file("save.xml"), false));
        edit.setValue("loginpw", tampered);
    }
    ASSERT_TRUE(save.initIn(dir.path() + "/"));
    EXPECT_EQ(save.getValue("loginpw"), "");
    save.setStringValue("loginpw", password);
    ASSERT_EQ(unlink(dir.file("save.key").c_str()), 0);
    EXPECT_EQ(save.getValue("loginpw"), "");
    // An empty password is stored as empty, with nothing to seal.
    save.setStringValue("loginpw", "");
    EXPECT_EQ(save.store().getValue("loginpw"), "");
}

// save.xml holds the anonymous account's id: only its user may read it, also when an older
// run left it readable by others.
TEST(SaveDataFile, IsForItsUserOnly)
{
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "left readable by an older run" : "new");
        TempDir dir;
        if (existed) {
            dir.write("save.xml", std::string("<?xml version=\"1.0\"?>\n<element key=\"anonymousid\" value=\"a1\"/>\n"));
            ASSERT_EQ(chmod(dir.file("save.xml").c_str(), 0644), 0);
        }
        SaveData& save = SaveData::instance();
        ASSERT_TRUE(save.initIn(dir.path() + "/"));
        struct stat st {};
        ASSERT_EQ(stat(dir.file("save.xml").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        save.setStringValue("anonymousid", "a2");
        ASSERT_TRUE(save.save());
        ASSERT_EQ(stat(dir.file("save.xml").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        save.close();
    }
}

// save.xml, receipts.xml and velm.log are the program's own: a FIFO at the name is never waited
// on, and a link there is never followed (an outside file would take the writes and the mode).
// Such a name is left as it is and the store is not used.
TEST(OwnFiles, OnlyARegularFileAtTheNameIsReadOrWritten)
{
    const struct {
        const char* name;
        std::function<bool(const std::string& dir)> open;   // whether the store took the file
    } stores[] = {
        {"save.xml",
         [](const std::string& dir) {
             SaveData& save = SaveData::instance();
             const bool took = save.initIn(dir + "/");
             if (took) {
                 save.setStringValue("anonymousid", "a2");
                 save.save();
             }
             save.close();
             return took;
         }},
        {"receipts.xml",
         [](const std::string& dir) {
             XmlMap receipts;
             receipts.setFileMode(0600);
             const bool took = receipts.open(dir + "/receipts.xml", false);
             if (took) {
                 receipts.setValue("T1", "cmVjZWlwdA==");
                 receipts.doSave();
             }
             return took;
         }},
        {"velm.log",
         [](const std::string& dir) {
             std::string error;
             const auto log = ve::platform::LogFile::open(dir + "/velm.log", 4096, error);
             return log && log->writeLine("a line");
         }},
    };
    const std::string outsideText = "<element key=\"outside\" value=\"kept\"/>\n";
    for (const auto& store : stores) {
        for (const char* planted : {"fifo", "link to a file", "link to nothing"}) {
            SCOPED_TRACE(std::string(store.name) + ", " + planted);
            TempDir dir, outside;
            const std::string name = dir.file(store.name);
            const std::string target = outside.write("target", outsideText);
            ASSERT_EQ(chmod(target.c_str(), 0644), 0);
            if (std::string(planted) == "fifo")
                ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
            else
                ASSERT_EQ(symlink(std::string(planted) == "link to a file" ? target.c_str() : outside.file("none").c_str(),
                                  name.c_str()),
                          0);
            EXPECT_FALSE(store.open(dir.path()));
            struct stat st {};
            ASSERT_EQ(lstat(name.c_str(), &st), 0);
            EXPECT_EQ(std::string(planted) == "fifo", S_ISFIFO(st.st_mode));
            EXPECT_EQ(readText(target), outsideText);
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0644u);
            EXPECT_FALSE(std::ifstream(outside.file("none")).good());
        }
    }
}

namespace {
// What may stand at a name a writer uses on its way: a file of another's reached through a hard
// or a symbolic link, a link to nothing, or a FIFO.
enum class Planted { HardLink, SymbolicLink, LinkToNothing, Fifo };
const Planted kPlanted[] = {Planted::HardLink, Planted::SymbolicLink, Planted::LinkToNothing, Planted::Fifo};

const char* nameOf(Planted p)
{
    switch (p) {
    case Planted::HardLink: return "a hard link";
    case Planted::SymbolicLink: return "a symbolic link";
    case Planted::LinkToNothing: return "a link to nothing";
    case Planted::Fifo: return "a FIFO";
    }
    return "";
}

// Another's file (bytes and mode) that links planted in a data directory point at, and a name
// in its directory that must never be made.
struct Victim {
    static constexpr const char* BYTES = "another's bytes\n";
    static constexpr unsigned MODE = 0640;
    TempDir outside;
    std::string file = outside.write("victim", std::string(BYTES));
    std::string nowhere = outside.file("nowhere");
    Victim() { EXPECT_EQ(chmod(file.c_str(), MODE), 0); }

    void plantAt(Planted p, const std::string& name) const
    {
        switch (p) {
        case Planted::HardLink: ASSERT_EQ(link(file.c_str(), name.c_str()), 0) << name; break;
        case Planted::SymbolicLink: ASSERT_EQ(symlink(file.c_str(), name.c_str()), 0) << name; break;
        case Planted::LinkToNothing: ASSERT_EQ(symlink(nowhere.c_str(), name.c_str()), 0) << name; break;
        case Planted::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0600), 0) << name; break;
        }
    }
    void expectUntouched() const
    {
        EXPECT_EQ(readText(file), BYTES);
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, MODE);
        EXPECT_NE(lstat(nowhere.c_str(), &st), 0) << "made through a link to nothing";
    }
};

// One value saved through the game's save file (the remembered password sealed with the key).
void saveOne(const std::string& dir, const std::string& key, const std::string& value)
{
    SaveData& save = SaveData::instance();
    ASSERT_TRUE(save.initIn(dir + "/"));
    save.setStringValue(key, value);
    EXPECT_TRUE(save.save());
    save.close();
}

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : 0;
}
// A private store that holds the value.
void expectStored(const std::string& path, const std::string& key, const std::string& value)
{
    XmlMap file;
    ASSERT_TRUE(file.open(path, true));
    EXPECT_EQ(file.getValue(key), value);
    EXPECT_EQ(modeOf(path), 0600u);
}
} // namespace

// Every store is written as a temporary file renamed into place. Whatever stands at the
// temporary name (or at the name the log's older lines move to) is replaced, never opened:
// another's file linked there keeps its bytes and mode, and the store is written whole.
TEST(OwnFiles, NothingPlantedAtATemporaryNameIsWrittenThrough)
{
    const struct {
        const char* planted;   // the name, in the data directory, where something is planted
        std::function<void(const std::string& dir)> write;
        std::function<void(const std::string& dir)> check;
    } writers[] = {
        {"save.xml.tmp",
         [](const std::string& dir) { saveOne(dir, "anonymousid", "a2"); },
         [](const std::string& dir) { expectStored(dir + "/save.xml", "anonymousid", "a2"); }},
        {"save.key.tmp",
         [](const std::string& dir) { saveOne(dir, "loginpw", "pw"); },
         [](const std::string& dir) {
             EXPECT_EQ(modeOf(dir + "/save.key"), 0600u);
             EXPECT_EQ(TempDir::read(dir + "/save.key").size(), SecretBox::KEY_SIZE);
             SaveData& save = SaveData::instance();
             ASSERT_TRUE(save.initIn(dir + "/"));
             EXPECT_EQ(save.getValue("loginpw"), "pw");
             save.close();
         }},
        {"receipts.xml.tmp",
         [](const std::string& dir) {
             XmlMap receipts;
             receipts.setFileMode(0600);
             ASSERT_TRUE(receipts.open(dir + "/receipts.xml", false));
             receipts.setValue("T1", "cmVjZWlwdA==");
             EXPECT_TRUE(receipts.doSave());
         },
         [](const std::string& dir) { expectStored(dir + "/receipts.xml", "T1", "cmVjZWlwdA=="); }},
        {"paymentqueue.xml.tmp",
         [](const std::string& dir) {
             LocalStore store;
             store.setCatalogue({{"p", 1}});
             ASSERT_TRUE(store.keepQueueIn(dir + "/"));
             store.addPayment("p");
             EXPECT_EQ(store.charged().size(), 1u);
         },
         [](const std::string& dir) {
             XmlMap queue;
             ASSERT_TRUE(queue.open(dir + "/paymentqueue.xml", true));
             EXPECT_EQ(queue.pairs().size(), 1u);
             EXPECT_EQ(modeOf(dir + "/paymentqueue.xml"), 0600u);
         }},
        {"standin.state.tmp",
         [](const std::string& dir) {
             standin::LoginRoadScript script;
             std::string error;
             EXPECT_TRUE(script.keepStateIn(dir + "/standin.state", error)) << error;
         },
         [](const std::string& dir) {
             standin::StandinState state;
             std::string error;
             EXPECT_TRUE(standin::readStateFile(dir + "/standin.state", state, error)) << error;
             EXPECT_EQ(modeOf(dir + "/standin.state"), 0600u);
         }},
        {"velm.log.1",
         [](const std::string& dir) {
             std::string error;
             const auto log = ve::platform::LogFile::open(dir + "/velm.log", 64, error);
             ASSERT_TRUE(log) << error;
             EXPECT_TRUE(log->writeLine(std::string(40, 'a')));
             EXPECT_TRUE(log->writeLine(std::string(40, 'b')));   // moves the first line away
         },
         [](const std::string& dir) {
             EXPECT_EQ(readText(dir + "/velm.log.1"), std::string(40, 'a') + "\n");
             EXPECT_EQ(readText(dir + "/velm.log"), std::string(40, 'b') + "\n");
             EXPECT_EQ(modeOf(dir + "/velm.log.1"), 0600u);
         }},
    };
    for (const auto& writer : writers) {
        for (Planted p : kPlanted) {
            SCOPED_TRACE(std::string(nameOf(p)) + " at " + writer.planted);
            TempDir dir;
            const Victim victim;
            victim.plantAt(p, dir.file(writer.planted));
            writer.write(dir.path());
            writer.check(dir.path());
            victim.expectUntouched();
            if (std::string(writer.planted) != "velm.log.1") {
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.file(writer.planted))));
            }
        }
    }
}

// The log and the stand-in's lock are opened where they stand, but a file that another name
// shares (a hard link) takes none of their bytes: the log starts a file of its own, and the
// lock holds without its holder's name written.
TEST(OwnFiles, AHardLinkAtTheLogOrTheLockTakesNothing)
{
    {
        TempDir dir;
        const Victim victim;
        victim.plantAt(Planted::HardLink, dir.file("velm.log"));
        std::string error;
        const auto log = ve::platform::LogFile::open(dir.file("velm.log"), 4096, error);
        ASSERT_TRUE(log) << error;
        EXPECT_TRUE(log->writeLine("a line"));
        EXPECT_EQ(readText(dir.file("velm.log")), "a line\n");
        EXPECT_EQ(modeOf(dir.file("velm.log")), 0600u);
        victim.expectUntouched();
    }
    {
        TempDir dir;
        const Victim victim;
        victim.plantAt(Planted::HardLink, dir.file("standin.state.lock"));
        standin::LoginRoadScript script;
        std::string error;
        ASSERT_TRUE(script.keepStateIn(dir.file("standin.state"), error)) << error;
        victim.expectUntouched();
        // The lock holds all the same: a second stand-in is kept out of the world.
        standin::LoginRoadScript second;
        EXPECT_FALSE(second.keepStateIn(dir.file("standin.state"), error));
        EXPECT_NE(error.find("locked by another process"), std::string::npos) << error;
    }
}

namespace {
// The game log's lines while it lives.
struct LogLines {
    LogLines() { GameLogLayer::setSink([this](const std::string& line) { lines.push_back(line); }); }
    ~LogLines() { GameLogLayer::setSink(nullptr); }
    int count(const std::string& fragment) const
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }
    std::vector<std::string> lines;
};

bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}
} // namespace

// A writable store whose file does not parse (cut short, as a full disk or a copy can leave it)
// is set aside whole under the first free .bad name, logged once, never written over; the store
// starts anew beside it. An empty file holds nothing to keep; a read-only store only logs.
TEST(XmlMap, ADamagedStoreIsSetAsideAndNeverWrittenOver)
{
    const struct {
        const char* name;
        size_t cut;
        std::function<bool(const std::string& dir)> open;   // the owner opens it, saves and closes
    } stores[] = {
        {"receipts.xml", 5,
         [](const std::string& dir) {
             XmlMap receipts;
             receipts.setFileMode(0600);
             if (!receipts.open(dir + "/receipts.xml", false) || !receipts.pairs().empty())
                 return false;
             receipts.setValue("T9", "bmV3");
             return receipts.doSave();
         }},
        {"paymentqueue.xml", 5,
         [](const std::string& dir) {
             LocalStore store;
             store.setCatalogue({{"p", 1}});
             if (!store.keepQueueIn(dir + "/") || !store.charged().empty())
                 return false;
             store.addPayment("p");
             return store.charged().size() == 1;
         }},
        {"save.xml", 10,
         [](const std::string& dir) {
             SaveData& save = SaveData::instance();
             const bool opened = save.initIn(dir + "/") && save.getValue("anonymousid").empty();
             save.setStringValue("anonymousid", "new guest");
             const bool saved = opened && save.save();
             save.close();
             return saved;
         }},
    };
    for (const auto& store : stores) {
        SCOPED_TRACE(store.name);
        TempDir dir;
        const std::string path = dir.file(store.name);
        std::vector<std::string> damaged;
        for (const char* value : {"a1 kept value", "a2 kept value"}) {
            std::string text = XmlMap::format({{"T1", value}, {"anonymousid", value}});
            text.resize(text.size() - store.cut);
            dir.write(store.name, text);
            damaged.push_back(text);
            LogLines log;
            ASSERT_TRUE(store.open(dir.path()));
            EXPECT_EQ(log.count(path + " cannot be read"), 1) << ::testing::PrintToString(log.lines);
            EXPECT_EQ(log.count("kept value"), 0) << "the file's text is not logged";
        }
        // The second damaged file took the next name: the first is still as it was.
        EXPECT_EQ(readText(path + ".bad"), damaged[0]);
        EXPECT_EQ(readText(path + ".bad.1"), damaged[1]);
        EXPECT_FALSE(exists(path + ".bad.2"));
        XmlMap fresh;
        ASSERT_TRUE(fresh.open(path, true));
        EXPECT_EQ(fresh.pairs().size(), 1u);
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_TRUE(KeptFiles::isKept(std::string(store.name) + ".bad.1"));
    }
    // Nothing to keep in an empty file; a read-only store is read as empty, its file left alone.
    TempDir dir;
    LogLines log;
    const std::string empty = dir.write("empty.xml", std::string());
    XmlMap map;
    ASSERT_TRUE(map.open(empty, false));
    EXPECT_FALSE(exists(empty + ".bad"));
    map.close();
    const std::string cut = dir.write("config.xml", std::string("<element key=\"k\" value=\"v"));
    ASSERT_TRUE(map.open(cut, true));
    EXPECT_TRUE(map.pairs().empty());
    EXPECT_FALSE(exists(cut + ".bad"));
    EXPECT_EQ(log.count(cut + " cannot be read"), 1);
}

// A damaged store with every name for a damaged copy taken already: it is neither read nor
// replaced, and the error says so, naming the file and the names (not the directory's
// permissions), logged once; a copy is set aside again once a name is free.
TEST(XmlMap, WithEveryDamagedCopyNameTakenTheErrorSaysSo)
{
    TempDir dir;
    const std::string path = dir.file("receipts.xml");
    const std::string damaged = "<element key=\"T1\" value=\"kept val";
    dir.write("receipts.xml", damaged);
    for (int n = 0; n < XmlMap::MAX_SET_ASIDE; ++n)
        dir.write(XmlMap::setAsideName("receipts.xml", n), "older damage " + std::to_string(n));
    {
        LogLines log;
        XmlMap receipts;
        EXPECT_FALSE(receipts.open(path, false));
        const std::string& error = receipts.error();
        EXPECT_NE(error.find(path + " cannot be read ("), std::string::npos) << error;
        EXPECT_NE(error.find("every name for a damaged copy, " + path + ".bad to " + path + ".bad.99, is taken"),
                  std::string::npos)
            << error;
        EXPECT_EQ(error.find("writable"), std::string::npos) << error;
        EXPECT_EQ(error.find("kept val"), std::string::npos) << "the file's text is not in the error";
        EXPECT_EQ(log.lines, std::vector<std::string>{error});
    }
    EXPECT_EQ(readText(path), damaged);
    EXPECT_EQ(readText(path + ".bad.99"), "older damage 99");
    EXPECT_FALSE(exists(path + ".bad.100"));

    ASSERT_EQ(std::remove((path + ".bad.42").c_str()), 0);
    XmlMap receipts;
    ASSERT_TRUE(receipts.open(path, false));
    EXPECT_EQ(receipts.error(), "");
    EXPECT_EQ(readText(path + ".bad.42"), damaged);
}

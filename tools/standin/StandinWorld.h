#pragma once
// The stand-in's world: the one player record it keeps for the run (the three roots of the
// player data, exactly what the sync stream carries) and the server-side things around it
// (other players, mail contents, the clock and the dice). Requests change it through the
// handlers of WorldReplies.h; the records of every field a request changed travel with its
// acknowledgement. Everything here runs under the login-road script's lock.
#include "tools/standin/StandinTables.h"

#include "cscommon/msg/dbsync.pb.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace standin {

// Another player of the world: a friend, an assist stranger, an arena opponent or a chat voice.
struct OtherPlayer {
    int64_t id = -1;
    std::string nickname;
    int level = 1;
    std::vector<PBPlayerServantCore> team;   // the fighters; the first is the captain
    std::vector<int> runes;                  // four rune ids, -1 for none
};

struct MailContent {
    std::string text;
    int coin = 0;
    int diamond = 0;
};

// What the world keeps from one run of the program to the next: the player's three records and
// the server-side things their ids name, with the counters that keep new ids unique. The
// tables, the clock and the dice belong to the run.
struct WorldState {
    PBPlayerDB db;
    PBPersistenceDB persistence;
    PBPlayerCacheData cache;
    std::vector<OtherPlayer> others;
    std::map<int64_t, MailContent> mails;
    int64_t nextMail = 501;
    int nextReport = 1;
    PBCorpsData corps;
    // Digests of the store receipts credited (ReceiptDigest.h), oldest first, at most
    // kKeptReceipts: a receipt sent again because its answer was lost is answered as before and
    // credits nothing more. The receipts themselves are never kept.
    std::deque<std::string> receipts;
};

// How many credited receipts are remembered. A client sends a receipt again only at its next
// login, so this covers every payment still unacknowledged by far; 4096 digests of 32 bytes
// keep the state file under 200 KiB more.
constexpr size_t kKeptReceipts = 4096;

class StandinWorld {
public:
    using Clock = std::function<int64_t()>;
    using LogSink = std::function<void(const std::string&)>;

    static constexpr int64_t kPlayerId = 1001;
    static constexpr int kServantSlots = 400;
    static constexpr int kRuneSlots = 200;
    static constexpr int kItemSlots = 128;
    static constexpr int kBattleArrays = 5;
    static constexpr int kArrayEntries = 10;
    static constexpr int kArrayRunes = 4;
    static constexpr int kTowers = 12;
    static constexpr int kTrainSlots = 5;
    static constexpr int kMailSlots = 50;
    static constexpr int kFriendSlots = 200;
    static constexpr int kAssistSlots = 50;

    StandinWorld();

    // The tables (and the maps they name) come from <resDir>; false with the reason.
    bool loadTables(const std::string& resDir, std::string& error);
    const StandinTables& tables() const { return m_tables; }

    // Server time in seconds: the wall clock unless a run gives its own.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    int now() const;
    void setLogSink(LogSink sink) { m_log = std::move(sink); }
    void log(const std::string& line) const;

    // A player named USER_… has not created a character and has nothing else; any other name
    // is a player who has, with what character creation gave.
    void makePlayer(std::string nickname);   // a copy: the current name may be passed
    bool hasCharacter() const;
    // Character creation: the name and sex, then what a new player needs to start.
    void createCharacter(const std::string& nickname, int sex);
    // The returning player of the home screens: level 5 with coins, diamonds and stamina, the
    // day-3 sign-in prize coming with the login (the server credits it), twelve mails (read and
    // unread, some with an attachment), four running tasks of which one is finished, rank 2 with
    // its conditions met to the threshold, the first campaign chapter cleared and the tutorial
    // of the home screens done; heroes, teams and runes as character creation gave them.
    void makeReturning();
    void rename(const std::string& nickname);
    // The tutorial's progress: the last step done of a module (1-based, up to 255), kept as one
    // byte per module, four modules to a word.
    void setGuideStep(int module, int step);
    // The records as given (the full-sync player); the world follows them from then on.
    void adopt(const PBPlayerDB& db, const PBPersistenceDB& persistence, const PBPlayerCacheData& cache);
    // Gives records that set every field (sample values) this world's heroes, teams, runes,
    // towers, ladder map, friends and assist players, and ids of items, tasks and packs the
    // tables have, keeping how many entries each list has where that is free.
    void coherentRecords(PBPlayerDB& db, PBPersistenceDB& persistence, PBPlayerCacheData& cache) const;
    // The first login of a day credits the day's sign-in prize and renews the day's limits; a
    // later login that day only clears the pending-prize flag.
    void login();

    WorldState state() const;
    // The world goes on from a state an earlier run kept.
    void restore(WorldState state);

    const std::string& nickname() const { return m_state.db.basenickname(); }

    PBPlayerDB& db() { return m_state.db; }
    PBPersistenceDB& persistence() { return m_state.persistence; }
    PBPlayerCacheData& cache() { return m_state.cache; }
    const PBPlayerDB& db() const { return m_state.db; }
    const PBPersistenceDB& persistence() const { return m_state.persistence; }
    const PBPlayerCacheData& cache() const { return m_state.cache; }

    // --- rules the handlers share ----------------------------------------------------------
    // A new servant of a hero or a monster as the server makes one (level 1, skills, stone,
    // life and attack from the tables); IdType -1 for an id in neither table.
    PBPlayerServantCore newServant(int id);
    // Into the first free pack slot; -1 when the pack is full.
    int addServant(const PBPlayerServantCore& servant);
    bool isServantSlot(int index) const;
    bool isServantBusy(int index) const;   // in a battle array or a training slot
    int addRune(int runeId);               // -1 when the rune pack is full
    int itemCount(int itemId) const;
    // Adds items (a negative count takes them); false, nothing changed, when there is no room
    // or too few.
    bool changeItems(int itemId, int count);
    // A prize id: a hero (900001..999999) joins the pack, an item (1000001..1099999) the item pack.
    void givePrize(int id, int count);
    void gainPlayerExp(int exp);
    int staminaCap() const;
    void regainStamina();
    // False, nothing taken, when the player holds less.
    bool payCoins(int amount);
    bool payDiamonds(int amount);
    bool payStamina(int amount);
    int servantLevelExp(int heroId, int level) const;
    int optional(int number) const;
    int masterValue(int level, const std::string& column) const;
    // Monster groups of a map (map.csv ID) in the map screen's monster order.
    const std::vector<int>& mapMonsters(int mapId) const;

    // Other players.
    const std::vector<OtherPlayer>& others() const { return m_state.others; }
    const OtherPlayer* other(int64_t id) const;
    PBPlayerSummaryInfo summaryOf(const OtherPlayer& other) const;

    // Mail contents, kept server-side; a new mail also takes a slot of the player's mail list.
    std::map<int64_t, MailContent>& mailContents() { return m_state.mails; }
    void sendMail(const std::string& subject, const std::string& sender, const MailContent& content);
    // A new battle report's id; none (logged) once the counter cannot grow.
    std::optional<int> nextReportId();
    // The corps the player founded (base data, skills, shop, members, join requests); its id is
    // -1 while there is none.
    PBCorpsData& corps() { return m_state.corps; }
    // Whether a receipt of this digest was credited; the newest kKeptReceipts are remembered.
    bool receiptCredited(const std::string& digest) const;
    void rememberReceipt(const std::string& digest);

    // The dice of one kind of draw: each kind has its own fixed sequence, so one kind's results
    // do not depend on what else a run did.
    enum class Dice { Summon, Training, Prize, Arena, Ladder, Servant, Count };
    int roll(Dice dice, int lo, int hi);   // lo..hi inclusive
    // One of `count` (above 0) places.
    size_t pick(Dice dice, size_t count) { return static_cast<size_t>(roll(dice, 0, static_cast<int>(count) - 1)); }
    bool chance(Dice dice, int perMille);

private:
    void giveStarterKit();
    void meetOtherPlayers();
    void makeFriends();
    PBPlayerServantCore heroAt(int id, int level, int atk, int life);
    void readMapMonsters(const std::string& resDir);

    StandinTables m_tables;
    std::map<int, std::vector<int>> m_mapMonsters;
    Clock m_clock;
    LogSink m_log;
    WorldState m_state;
    std::vector<std::minstd_rand> m_dice;
};

// A name that has not been through character creation (USER_ in any case).
bool isNewPlayerName(const std::string& nickname);

} // namespace standin

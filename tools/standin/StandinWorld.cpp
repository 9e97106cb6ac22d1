#include "tools/standin/StandinWorld.h"
#include "tools/standin/Saturating.h"

#include "tools/standin/StandinTasks.h"

#include "cscommon/table/TableEnv.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>

namespace standin {

namespace {
// These id ranges decide whether givePrize makes a hero or an item, and which map objects count as
// monster groups.
constexpr int kHeroFirst = 900001, kHeroLast = 999999;
constexpr int kItemFirst = 1000001, kItemLast = 1099999;
constexpr int kMonsterGroupFirst = 500000, kMonsterGroupLast = 599999;
constexpr int kStartCoins = 2000;
constexpr int kStartDiamonds = 100;
constexpr int kStartFriendPoints = 50;
constexpr int kStartStonePieces = 20;
constexpr int kStarterPlaces = 6;
constexpr int kStarterBandLevels = 3;
constexpr int kStarterItems = 10;
constexpr int kFreeTowerResets = 1;
constexpr int kArenaChallengesPerDay = 5;
constexpr int kMainTaskPrizesPerDay = 1;
constexpr int kSignInDays = 5;
constexpr int kSignInRowBeforeDay1 = 19;   // optional.csv row of day d is d + 19
constexpr int kSecondsPerDay = 86400;
// Map object coordinates are divided by this to get the cell they stand on.
constexpr int kTileSize = 107;
// Each new day, login sets every friend's action to this value.
constexpr int kFriendSentStamina = 4;

// Whole days since the epoch, so all times within one UTC day share a number.
int dayOf(int64_t time) { return static_cast<int>(time / kSecondsPerDay); }

// A place holding -1 is empty and a captain index of -1 means no captain. Every array gets its
// full number of places, so later code can set places by seat index.
void emptyArray(PBBattleArray& array)
{
    array.Clear();
    array.set_captainindex(-1);
    for (int i = 0; i < StandinWorld::kArrayEntries; ++i)
        array.add_battlechar(-1);
    for (int i = 0; i < StandinWorld::kArrayRunes; ++i)
        array.add_battlerune(-1);
}

// A slot whose hero id is zero or negative counts as free, and addServant reuses it.
bool slotFree(const PBPlayerServantCore& servant) { return servant.idtype() <= 0; }
} // namespace

// Case-insensitive prefix test: "user_7" and "USER_" match, "USE" is too short and does not.
// sizeof counts the terminator, hence the minus one.
bool isNewPlayerName(const std::string& nickname)
{
    static const char kPrefix[] = "USER_";
    if (nickname.size() < sizeof kPrefix - 1)
        return false;
    for (size_t i = 0; i + 1 < sizeof kPrefix; ++i)
        if (std::toupper(static_cast<unsigned char>(nickname[i])) != kPrefix[i])
            return false;
    return true;
}

// There is one generator per Dice value, seeded in enum order; the static_assert keeps the two
// counts equal.
StandinWorld::StandinWorld()
{
    // Fixed starts, one per kind of draw. The training dice start where a run's first training
    // teaches a skill (a slot's chance is low), so a run shows the result with its new skill.
    const unsigned seeds[] = {1000, 4, 1034, 1051, 1068, 1085};
    static_assert(std::size(seeds) == static_cast<size_t>(Dice::Count), "one start per kind of draw");
    for (unsigned seed : seeds)
        m_dice.emplace_back(seed);
}

bool StandinWorld::loadTables(const std::string& resDir, std::string& error)
{
    if (!m_tables.load(resDir, error))
        return false;
    // Map monsters come from the map table's rows, so they can only be read after the tables load.
    readMapMonsters(resDir);
    return true;
}

// The monster groups standing on each map, numbered as the map screen numbers them: by cell,
// column after column.
void StandinWorld::readMapMonsters(const std::string& resDir)
{
    // A map that cannot be read or parsed is logged and gets no entry, so mapMonsters returns an
    // empty list for it.
    m_mapMonsters.clear();
    for (const TableRow& map : m_tables["map"].rows()) {
        std::string content;
        tinyxml2::XMLDocument doc;
        if (!readFileBytes(resDir + "/" + map.text("NAME"), content) ||
            doc.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
            log("map " + map.text("NAME") + " (map.csv " + std::to_string(map.key()) + ") cannot be read");
            continue;
        }
        const tinyxml2::XMLElement* group = doc.RootElement()->FirstChildElement("objectgroup");
        const int width = group ? group->IntAttribute("width", 1) : 1;
        std::vector<std::pair<long long, int>> monsters;
        for (const tinyxml2::XMLElement* o = group ? group->FirstChildElement("object") : nullptr; o;
             o = o->NextSiblingElement("object")) {
            const int id = o->IntAttribute("name", 0);
            if (id <= kMonsterGroupFirst || id > kMonsterGroupLast)
                continue;
            // A worked case with width 5: x 200 gives (200+53)/107 = 2, y 300 gives (300-53)/107 =
            // 2, so the sort key is 2*5+2 = 12.
            const long long x = (o->Int64Attribute("x", 0) + kTileSize / 2) / kTileSize;
            const long long y = (o->Int64Attribute("y", 0) - kTileSize / 2) / kTileSize;
            monsters.emplace_back(x * width + y, id);
        }
        // The sort is stable, so objects on the same cell keep their order in the file.
        std::stable_sort(monsters.begin(), monsters.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int>& ids = m_mapMonsters[map.key()];
        for (const auto& m : monsters)
            ids.push_back(m.second);
    }
}

// Maps with no entry get a shared empty list.
const std::vector<int>& StandinWorld::mapMonsters(int mapId) const
{
    static const std::vector<int> kNone;
    const auto it = m_mapMonsters.find(mapId);
    return it == m_mapMonsters.end() ? kNone : it->second;
}

// Uses the injected clock when one is set, otherwise the system time; either way the value is cut
// down to int.
int StandinWorld::now() const { return static_cast<int>(m_clock ? m_clock() : std::time(nullptr)); }

// Lines go to the injected sink when there is one, otherwise to stderr with the program's prefix.
void StandinWorld::log(const std::string& line) const
{
    if (m_log)
        m_log(line);
    else
        std::fprintf(stderr, "velm_standin: %s\n", line.c_str());
}

// Inclusive at both ends: lo 3, hi 5 takes g() % 3 and gives 3, 4 or 5. When hi <= lo it returns
// lo without drawing, so that generator's sequence does not advance.
int StandinWorld::roll(Dice dice, int lo, int hi)
{
    if (hi <= lo)
        return lo;
    std::minstd_rand& g = m_dice[static_cast<size_t>(dice)];
    return lo + static_cast<int>(g() % static_cast<unsigned>(hi - lo + 1));
}

// perMille out of 1000: 250 is true for 250 of the 1000 possible rolls, 0 is never true and 1000
// is always true.
bool StandinWorld::chance(Dice dice, int perMille) { return roll(dice, 0, 999) < perMille; }

// The VALUE cell of the optional.csv row with this key, or 0 when the row is missing.
int StandinWorld::optional(int number) const
{
    const TableRow* row = m_tables["optional"].find(number);
    return row ? row->num("VALUE") : 0;
}

// master.csv is keyed by player level; a missing row or column gives 0.
int StandinWorld::masterValue(int level, const std::string& column) const
{
    const TableRow* row = m_tables["master"].find(level);
    return row ? row->num(column) : 0;
}

// --- players -------------------------------------------------------------------------------

void StandinWorld::makePlayer(std::string nickname)
{
    // Every part of the state is cleared except the receipts and the report counter, which carry
    // over.
    m_state.db.Clear();
    m_state.persistence.Clear();
    m_state.cache.Clear();
    m_state.mails.clear();
    m_state.nextMail = 501;
    m_state.others.clear();
    m_state.corps.Clear();
    m_state.db.set_baseid(kPlayerId);
    m_state.persistence.set_playerid(kPlayerId);
    m_state.db.set_basenickname(nickname);
    // Must run before giveStarterKit, because makeFriends dereferences other(id) for the helper
    // players.
    meetOtherPlayers();
    // The day's first login (the player data the game asks for) brings the sign-in prize.
    if (!isNewPlayerName(nickname))
        giveStarterKit();
}

// A character exists once the nickname is non-empty and no longer a placeholder.
bool StandinWorld::hasCharacter() const { return !nickname().empty() && !isNewPlayerName(nickname()); }

void StandinWorld::createCharacter(const std::string& nickname, int sex)
{
    m_state.db.set_basenickname(nickname);
    m_state.persistence.set_nickname(nickname);
    m_state.db.set_sex(sex);
    // db was cleared by makePlayer, so lastlogintime is 0 and the login below counts as a new day:
    // sign-in starts at day 1 and pays its prize.
    giveStarterKit();
    login();
}

PBPlayerServantCore StandinWorld::heroAt(int id, int level, int atk, int life)
{
    // Only level, attack and life are overwritten; stone and skills stay as rolled.
    PBPlayerServantCore servant = newServant(id);
    servant.set_level(level);
    servant.set_atk(atk);
    servant.set_life(life);
    return servant;
}

void StandinWorld::giveStarterKit()
{
    m_state.persistence.set_nickname(m_state.db.basenickname());
    m_state.db.set_baselevel(1);
    m_state.db.set_baseexp(0);
    m_state.persistence.set_playerlevel(1);
    // Set after the level, because staminaCap reads baselevel.
    m_state.db.set_basephysical(staminaCap());
    m_state.db.set_basephypreupdatetime(now());
    m_state.db.set_moneycoin(kStartCoins);
    m_state.db.set_moneydiamond(kStartDiamonds);
    m_state.db.set_moneyfriendpoint(kStartFriendPoints);
    m_state.db.set_stonepiecered(kStartStonePieces);
    m_state.db.set_stonepieceblue(kStartStonePieces);
    m_state.db.set_stonepieceyellow(kStartStonePieces);
    m_state.db.set_danlevel(1);
    PBDanChallengeData* dan = m_state.db.mutable_danchallenge();
    // -1 means no ladder map has been drawn yet.
    dan->set_mapid(-1);
    dan->set_lastmonster(-1);
    dan->set_monster(0);

    // The first heroes and runes (firstfightservant, firstfightrune) go into the default array's
    // places in seat order as far as the first level opens them; the rest stay in the pack.
    m_state.db.clear_servantpack();
    m_state.db.clear_runepack();
    m_state.db.clear_battlearraygroup();
    for (int i = 0; i < kBattleArrays; ++i)
        emptyArray(*m_state.db.add_battlearraygroup());
    PBBattleArray& first = *m_state.db.mutable_battlearraygroup(0);
    // DEP limits how many heroes the starter places 0..5 take and ALT limits the alternate places;
    // both come from master level 1.
    int places[2] = {masterValue(1, "DEP"), masterValue(1, "ALT")};   // starters, alternates
    for (const TableRow& row : m_tables["firstfightservant"].rows()) {
        PBPlayerServantCore servant = newServant(row.num("INDEXID"));
        if (servant.idtype() <= 0)
            continue;
        servant.set_stone(std::clamp(row.num("GEM"), 1, 4));
        servant.set_atk(row.num("ATK"));
        servant.set_life(row.num("HP"));
        for (int k = 1; k <= 4; ++k)
            servant.set_skillid(1 + k, row.num("RANDOMSKILL" + std::to_string(k)));
        const int slot = addServant(servant);
        const int seat = row.num("SEAT");
        // Seat 2 gives kind 0 (a starter), seat 6 gives kind 1 when kArrayEntries exceeds 6, and
        // any other seat gives -1.
        const int kind = seat >= 0 && seat < kStarterPlaces ? 0 : seat >= kStarterPlaces && seat < kArrayEntries ? 1 : -1;
        // The hero stays in the pack when it got no slot, its seat fits neither kind, that kind's
        // places are used up or the seat is taken. The first starter seated becomes captain.
        if (slot < 0 || kind < 0 || places[kind] < 1 || first.battlechar(seat) != -1)
            continue;
        --places[kind];
        first.set_battlechar(seat, slot);
        if (kind == 0 && first.captainindex() == -1)
            first.set_captainindex(seat);
    }
    const auto& runes = m_tables["firstfightrune"].rows();
    const int runePlaces = std::min(kArrayRunes, masterValue(1, "SIGN"));
    // Only the first firstfightrune row is read, columns MAGIC1 up to MAGIC<kArrayRunes>. Runes
    // beyond the SIGN limit stay in the pack.
    for (int k = 1, place = 0; k <= kArrayRunes && !runes.empty(); ++k) {
        const int slot = addRune(runes.front().num("MAGIC" + std::to_string(k)));
        if (slot >= 0 && place < runePlaces)
            first.set_battlerune(place++, slot);
    }
    m_state.db.set_battlearrayactive(0);

    m_state.db.clear_train();
    for (int i = 0; i < kTrainSlots; ++i) {
        PBTrainSlot* slot = m_state.db.add_train();
        // Only the first training slot starts open; gainPlayerExp opens the second one at its
        // level.
        slot->set_isopened(i == 0 ? 1 : 0);
        slot->set_trainservantindex(-1);
        slot->set_starttime(0);
        slot->set_endtime(0);
        slot->set_traintype(0);
    }
    m_state.db.clear_trialtower();
    for (int i = 0; i < kTowers; ++i) {
        PBTrialTowerItem* tower = m_state.db.add_trialtower();
        tower->set_resetleft(kFreeTowerResets);
        tower->set_level(0);
        tower->set_lastmonster(-1);
        tower->set_monster(0);
        tower->set_buytimes(0);
    }
    m_state.db.set_pickcardcoinfreetime(0);
    m_state.db.set_pickcarddiamondfreetime(0);
    // The items the first level bands of a hero's level-up ask for.
    m_state.db.clear_itempack();
    // The itemCount test gives an item shared by several bands only once, so it is not stacked
    // twice.
    for (const TableRow& band : m_tables["herotrain"].rows())
        if (band.num("LEVEL") <= kStarterBandLevels && band.num("ITEMID") > 0 && itemCount(band.num("ITEMID")) == 0)
            changeItems(band.num("ITEMID"), kStarterItems);
    makeFriends();
    giveFirstTasks(*this);
    // The content's second and third values are the coins and diamonds the mail brings, the same
    // order makeReturning uses for its letters.
    sendMail("Welcome", "Royal post", {"Welcome to the realm, " + m_state.db.basenickname() +
                                           "! Here are some coins to start with.", 500, 0});
}

// Two friends to be (one a seasoned fighter whose captain helps in the first battles), three
// strangers who may assist, two arena opponents and a player who will ask to be a friend.
void StandinWorld::meetOtherPlayers()
{
    m_state.others.clear();
    const auto& heroes = m_tables["hero"].rows();
    // Wraps around the hero table: with 3 heroes, k 5 picks row 2. An empty table gives -1, and
    // heroAt then returns a servant with id -1.
    auto heroId = [&](size_t k) { return heroes.empty() ? -1 : heroes[k % heroes.size()].key(); };
    // Each team entry is {hero row index, level, attack, life}.
    auto player = [&](int64_t id, const char* name, int level, std::vector<std::array<int, 4>> team) {
        OtherPlayer other;
        other.id = id;
        other.nickname = name;
        other.level = level;
        for (const auto& t : team)
            other.team.push_back(heroAt(heroId(static_cast<size_t>(t[0])), t[1], t[2], t[3]));
        // Every other player has four empty rune places.
        other.runes = {-1, -1, -1, -1};
        m_state.others.push_back(other);
    };
    player(2101, "Aldric", 20, {{5, 20, 900, 9000}, {4, 18, 600, 6000}});
    player(2102, "Brianne", 12, {{3, 12, 400, 4000}, {1, 10, 300, 3000}});
    player(2201, "Wanderer", 8, {{3, 8, 250, 2500}});
    player(2202, "Mira", 6, {{2, 6, 200, 2000}});
    player(2203, "Tobin", 5, {{4, 5, 180, 1800}});
    player(2401, "Rookie Rolf", 1, {{0, 1, 40, 300}, {1, 1, 40, 300}});
    player(2402, "Champion Cyra", 20, {{5, 20, 900, 9000}, {4, 20, 900, 9000}, {3, 20, 900, 9000}});
    player(2301, "Hopeful Hal", 3, {{2, 3, 120, 900}});
}

// Friends 2101 and 2102, a friend request from 2301 and assist summaries of 2201 to 2203. These
// ids must exist among the others, or the summary loop dereferences null.
void StandinWorld::makeFriends()
{
    m_state.persistence.clear_friendpack();
    for (int64_t id : {2101, 2102}) {
        PBFriendData* f = m_state.persistence.add_friendpack();
        f->set_id(id);
        f->set_offlinetime(0);
        f->set_action(0);
        f->set_assisttime(0);
    }
    m_state.persistence.clear_friendrequest();
    m_state.persistence.add_friendrequest(2301);
    m_state.cache.clear_friendassist();
    for (int64_t id : {2201, 2202, 2203})
        *m_state.cache.add_friendassist() = summaryOf(*other(id));
}

// A linear search of the other players; returns null for an unknown id.
const OtherPlayer* StandinWorld::other(int64_t id) const
{
    for (const OtherPlayer& o : m_state.others)
        if (o.id == id)
            return &o;
    return nullptr;
}

// The captain is the first hero of the team, marked as captain. An empty team gives a summary with
// no captain.
PBPlayerSummaryInfo StandinWorld::summaryOf(const OtherPlayer& other) const
{
    PBPlayerSummaryInfo summary;
    summary.set_playerid(other.id);
    summary.set_nickname(other.nickname);
    if (!other.team.empty()) {
        *summary.mutable_captain() = other.team.front();
        summary.mutable_captain()->set_iscaptain(1);
    }
    return summary;
}

// Four 8-bit steps are packed into each int32 word, with module 1 in the low byte of word 0.
// Module 6 gives m 5, so word 1 at shift 8, and only those bits are replaced. Missing words are
// added as zero first. Modules count from 1.
void StandinWorld::setGuideStep(int module, int step)
{
    const int m = module - 1;
    PBPlayerDB& db = m_state.db;
    while (db.guidesteparray_size() <= m / 4)
        db.add_guidesteparray(0);
    const int shift = (m % 4) * 8;
    const uint32_t word = static_cast<uint32_t>(db.guidesteparray(m / 4));
    db.set_guidesteparray(m / 4, static_cast<int32_t>((word & ~(0xFFu << shift)) | (static_cast<uint32_t>(step) << shift)));
}

void StandinWorld::makeReturning()
{
    // A character that already exists keeps its name and is overwritten in place; otherwise a
    // fresh player is made first.
    if (!hasCharacter())
        makePlayer("Bob");
    m_state.db.set_baselevel(5);
    m_state.persistence.set_playerlevel(5);
    m_state.db.set_baseexp(250);
    m_state.db.set_basephysical(40);
    m_state.db.set_sex(1);
    m_state.db.set_moneycoin(2000);   // the day-3 prize of 3000 comes with the login
    m_state.db.set_moneydiamond(60);
    m_state.db.set_arenaprestige(200);
    m_state.db.set_danlevel(2);
    // Sets the last dan coin prize two days back.
    m_state.db.set_danprizecoinfetchtime(now() - 2 * kSecondsPerDay);
    m_state.db.set_continuousloginday(2);
    // Sign-in day 2 with the last login yesterday: the next login continues the row at day 3,
    // which pays coins.
    m_state.db.set_lastlogintime(now() - kSecondsPerDay);
    m_state.db.set_fetchcontinuousprize(0);
    // Chapter 1 sections 1 to 3 cleared with one star: chapter 2 is open.
    std::string stars(10, '\0');
    stars[8] = 0x10;
    stars[9] = 0x11;
    m_state.db.set_taskstate(stars);
    // Tutorial modules 1 to 4 done as far as the home screens go.
    m_state.db.clear_guidesteparray();
    m_state.db.add_guidesteparray(0x01010102);
    m_state.db.clear_taskdoinglist();
    // Each row is {task id, status, value}: task 2 is finished with a value of 5, and the others
    // are in progress.
    const int tasks[4][3] = {{1, 0, 0}, {2, 2, 5}, {3, 0, 4}, {4, 0, 1}};
    for (const auto& t : tasks) {
        PBDoingTask* task = m_state.db.add_taskdoinglist();
        task->set_taskid(t[0]);
        task->set_status(t[1]);
        task->set_value(t[2]);
    }
    m_state.persistence.set_accountname("bob_of_velm");
    // Twelve letters instead of the welcome mail: 4, 6, 10 and 12 read; 2, 6 and 10 bring
    // coins, 3 diamonds only.
    m_state.persistence.clear_mail();
    m_state.mails.clear();
    m_state.nextMail = 501;
    const int now0 = now();
    // Letter i+1: i 1, 5 and 9 carry 200, 600 and 1000 coins; i 2 carries 5 diamonds. The mail
    // list was just cleared, so the i-th send lands at index i and gets id 501+i.
    for (int i = 0; i < 12; ++i) {
        const int coin = i % 4 == 1 ? 100 * (i + 1) : 0;
        const int diamond = i == 2 ? 5 : 0;
        sendMail("Letter " + std::to_string(i + 1), i % 2 ? "Guild hall" : "Royal post", {"", coin, diamond});
        PBMailItem* mail = m_state.persistence.mutable_mail(i);
        // Each letter is five hours older than the one before it.
        mail->set_recvtime(now0 - (i + 1) * 5 * 3600);
        // i % 3 == 1 gives 0; otherwise i % 2 decides, so letters 4, 6, 10 and 12 get state 1.
        mail->set_state(i % 3 == 1 ? 0 : i % 2);
    }
}

void StandinWorld::login()
{
    // A placeholder player has nothing to sign in, so even the login time stays as it was.
    if (!hasCharacter())
        return;
    const int today = dayOf(now());
    const int last = dayOf(m_state.db.lastlogintime());
    m_state.db.set_lastlogintime(now());
    if (today == last) {
        // A second login on the same day resets the sign-in prize flag and nothing else.
        m_state.db.set_fetchcontinuousprize(0);
        return;
    }
    // A new day: the next sign-in day (a missed day starts the row again) and its prize.
    const int day = today == last + 1 ? m_state.db.continuousloginday() % kSignInDays + 1 : 1;
    m_state.db.set_continuousloginday(day);
    m_state.db.set_fetchcontinuousprize(1);
    // Day d reads optional.csv row d + 19; days 4 and 5 pay diamonds, days 1 to 3 pay coins.
    const int prize = optional(day + kSignInRowBeforeDay1);
    if (day > 3)
        m_state.db.set_moneydiamond(saturatingAdd(m_state.db.moneydiamond(), prize));
    else
        m_state.db.set_moneycoin(saturatingAdd(m_state.db.moneycoin(), prize));
    m_state.db.set_daylimitpreresettime(now());
    m_state.db.set_daylimitarenaleftchallengetimes(kArenaChallengesPerDay);
    m_state.db.set_daylimitarenabuychallengetimes(0);
    m_state.db.set_daylimitbasebuyphytimes(0);
    m_state.db.set_daylimitbasebuymoneygold(0);
    // A dan level below 1 reads row 1; a missing row gives no dan challenges.
    const TableRow* dan = m_tables["dan"].find(std::max(1, m_state.db.danlevel()));
    m_state.db.set_daylimitdanleftchallengetimes(dan ? dan->num("NUMBER") : 0);
    m_state.db.set_daylimitdanbuychallengetimes(0);
    // Friend stamina fetch and give limits follow the player's level in master.csv.
    m_state.db.set_daylimitfriendfetchphylefttimes(masterValue(m_state.db.baselevel(), "FETCHPHY"));
    m_state.db.set_daylimitfriendgivephylefttimes(masterValue(m_state.db.baselevel(), "GIVEPHY"));
    m_state.db.set_daylimitmaintaskprizelefttimes(kMainTaskPrizesPerDay);
    m_state.db.set_daylimitbuynormalcopytimes(0);
    m_state.db.set_daylimitbuyelitecopytimes(0);
    m_state.db.set_daylimitcorpscontribute10times(0);
    m_state.db.set_daylimitcorpscontribute20times(0);
    m_state.db.set_daylimitcorpscontribute100times(0);
    // The per-copy fight counts are cleared to empty byte strings.
    m_state.db.set_arrnormalcopyfighttimes(std::string());
    m_state.db.set_arrelitecopyfighttimes(std::string());
    for (PBTrialTowerItem& tower : *m_state.db.mutable_trialtower()) {
        tower.set_resetleft(kFreeTowerResets);
        tower.set_buytimes(0);
    }
    // Friends send the day's stamina and may assist again.
    for (PBFriendData& f : *m_state.persistence.mutable_friendpack()) {
        f.set_assisttime(0);
        f.set_action(kFriendSentStamina);
    }
    // Tasks are renewed before the sign-in is counted, so the sign-in counts towards the fresh
    // daily tasks.
    renewDailyTasks(*this);
    countPlay(*this, Play::SignIn);
}

// Returns a copy of the whole state by value.
WorldState StandinWorld::state() const { return m_state; }

// A linear search through the kept digests.
bool StandinWorld::receiptCredited(const std::string& digest) const
{
    return std::find(m_state.receipts.begin(), m_state.receipts.end(), digest) != m_state.receipts.end();
}

void StandinWorld::rememberReceipt(const std::string& digest)
{
    m_state.receipts.push_back(digest);
    // Only the newest kKeptReceipts digests are kept; the oldest are dropped first.
    while (m_state.receipts.size() > kKeptReceipts)
        m_state.receipts.pop_front();
}

// Replaces the whole state as given, with no checks.
void StandinWorld::restore(WorldState state) { m_state = std::move(state); }

void StandinWorld::rename(const std::string& nickname)
{
    m_state.db.set_basenickname(nickname);
    // A placeholder name changes only the player record; the persistence nickname follows once the
    // name is a real one.
    if (hasCharacter())
        m_state.persistence.set_nickname(nickname);
}

void StandinWorld::adopt(const PBPlayerDB& db, const PBPersistenceDB& persistence, const PBPlayerCacheData& cache)
{
    m_state.db = db;
    // The request sequence number, the cache's system time and its flush flag are cleared in the
    // adopted copies.
    m_state.db.clear_requestseqnum();
    m_state.persistence = persistence;
    m_state.cache = cache;
    m_state.cache.clear_systime();
    m_state.cache.clear_syncdataflushover();
}

// Overwrites parts of the given records with the world's own values and maps their ids onto keys
// that exist in the tables. An active array index out of range returns early, leaving
// activeservants empty and the friend, request, assist and corps shop fields as they came in.
void StandinWorld::coherentRecords(PBPlayerDB& db, PBPersistenceDB& persistence, PBPlayerCacheData& cache) const
{
    db.set_baselevel(m_state.db.baselevel());
    db.set_basephysical(m_state.db.basephysical());
    *db.mutable_servantpack() = m_state.db.servantpack();
    *db.mutable_runepack() = m_state.db.runepack();
    *db.mutable_battlearraygroup() = m_state.db.battlearraygroup();
    db.set_battlearrayactive(m_state.db.battlearrayactive());
    *db.mutable_train() = m_state.db.train();
    *db.mutable_trialtower() = m_state.db.trialtower();
    // The ladder's drawn checkpoint on the first map a random checkpoint names.
    PBDanChallengeData* dan = db.mutable_danchallenge();
    dan->set_mapid(-1);
    // Uses the first ramdonbattlec row whose MAP exists in map.csv; with no such row the map stays
    // -1.
    for (const TableRow& row : m_tables["ramdonbattlec"].rows())
        if (m_tables["map"].find(row.num("MAP"))) {
            dan->set_mapid(row.num("MAP"));
            break;
        }
    dan->set_lastmonster(-1);
    dan->set_monster(0);
    db.set_danlevel(std::max(1, m_state.db.danlevel()));
    // The n-th key, wrapping: a 4-row table with n 6 gives rows[2].key(). An empty table gives -1.
    auto keyOf = [](const StandinTable& table, int n) {
        const auto& rows = table.rows();
        return rows.empty() ? -1 : rows[static_cast<size_t>(n) % rows.size()].key();
    };
    for (int i = 0; i < db.itempack_size(); ++i)
        db.mutable_itempack(i)->set_id(keyOf(m_tables["item"], i));
    for (int i = 0; i < db.taskdoinglist_size(); ++i)
        db.mutable_taskdoinglist(i)->set_taskid(keyOf(m_tables["task"], i));
    for (int i = 0; i < db.limitedpurchaseid_size(); ++i)
        db.set_limitedpurchaseid(i, keyOf(m_tables["charge"], i));

    persistence.clear_activeservants();
    const int active = m_state.db.battlearrayactive();
    if (active < 0 || active >= m_state.db.battlearraygroup_size())
        return;
    // One entry per seat, so positions match the array: an empty seat gets a placeholder with id
    // -1.
    for (int c : m_state.db.battlearraygroup(active).battlechar()) {
        PBPlayerServantCore* s = persistence.add_activeservants();
        if (isServantSlot(c))
            *s = m_state.db.servantpack(c);
        else
            s->set_idtype(-1);
    }
    // Ids are copied by position, up to the shorter of the two friend lists.
    for (int i = 0; i < persistence.friendpack_size() && i < m_state.persistence.friendpack_size(); ++i)
        persistence.mutable_friendpack(i)->set_id(m_state.persistence.friendpack(i).id());
    *persistence.mutable_friendrequest() = m_state.persistence.friendrequest();
    *cache.mutable_friendassist() = m_state.cache.friendassist();
    for (int i = 0; i < cache.corpsshopservants_size(); ++i)
        cache.mutable_corpsshopservants(i)->set_servanttypeid(keyOf(m_tables["hero"], i));
}

// --- servants, runes, items ----------------------------------------------------------------

PBPlayerServantCore StandinWorld::newServant(int id)
{
    // The blank servant has id -1, six skills of -1 and no captain skill; an id found in neither
    // table returns it unchanged.
    PBPlayerServantCore s;
    s.set_level(1);
    s.set_stone(0);
    s.set_gettime(0);
    s.set_idtype(-1);
    s.set_curlevelexp(0);
    s.set_life(0);
    s.set_atk(0);
    s.set_iscaptain(0);
    s.set_captainskill(-1);
    for (int i = 0; i < 6; ++i)
        s.add_skillid(-1);
    if (const TableRow* hero = id >= 1 ? m_tables["hero"].find(id) : nullptr) {
        s.set_idtype(id);
        s.set_gettime(now());
        s.set_skillid(0, hero->num("ATTACK"));
        s.set_skillid(1, hero->num("SKILL"));
        s.set_captainskill(hero->num("CAPTAIN1"));
        // Hero rows are checked before monster rows, and Dice::Servant draws slots, stone, life
        // and attack in that order. Changing that order changes every repeated run.
        const int open = roll(Dice::Servant, hero->num("INSLOT1"), hero->num("INSLOT2")) + 1;
        // With INSLOT 2..3 rolling 3, open is 4: indexes below 4 still unset (skill < 1) become 0,
        // and 4 and 5 become -1.
        for (int i = 0; i < 6; ++i)
            if (s.skillid(i) < 1)
                s.set_skillid(i, i < open ? 0 : -1);
        const int weights[4] = {hero->num("GEM1"), hero->num("GEM2"), hero->num("GEM3"), hero->num("GEM4")};
        const int total = weights[0] + weights[1] + weights[2] + weights[3];
        // A weighted pick: weights 10,5,0,5 give total 20, and a pick of 12 passes the first
        // weight (12-10=2 < 5), so stone 2. All weights 0 leave stone 1.
        int pick = roll(Dice::Servant, 0, std::max(0, total - 1));
        int stone = 1;
        for (int k = 0; k < 4 && total > 0; ++k) {
            if (pick < weights[k]) {
                stone = k + 1;
                break;
            }
            pick -= weights[k];
        }
        s.set_stone(stone);
        const int hp1 = hero->num("HP1"), hp2 = hero->num("HP2");
        const int atk1 = hero->num("ATK1"), atk2 = hero->num("ATK2");
        // min and max let the HP and ATK bounds come in either order.
        s.set_life(roll(Dice::Servant, std::min(hp1, hp2), std::max(hp1, hp2)));
        s.set_atk(roll(Dice::Servant, std::min(atk1, atk2), std::max(atk1, atk2)));
    } else if (const TableRow* monster = id >= 1 ? m_tables["singlemonster"].find(id) : nullptr) {
        s.set_idtype(id);
        s.set_gettime(now());
        s.set_skillid(0, monster->num("ATTACK"));
        s.set_skillid(1, monster->num("SKILL"));
        for (int k = 1; k <= 4; ++k)
            if (monster->num("RANDOMSKILL" + std::to_string(k)) >= 1)
                s.set_skillid(k, monster->num("RANDOMSKILL" + std::to_string(k)));
        // A monster's values are fixed: stone from GEM1, clamped to 1..4, with no rolls.
        s.set_stone(std::clamp(monster->num("GEM1"), 1, 4));
        s.set_life(monster->num("HP"));
        s.set_atk(monster->num("ATK"));
    }
    return s;
}

int StandinWorld::addServant(const PBPlayerServantCore& servant)
{
    // A blank servant (id -1) is refused with -1, as is a full pack below.
    if (servant.idtype() <= 0)
        return -1;
    // The first free slot is reused, so the returned index can be an old one; battle arrays and
    // training slots refer to servants by this index.
    for (int i = 0; i < m_state.db.servantpack_size(); ++i) {
        if (slotFree(m_state.db.servantpack(i))) {
            *m_state.db.mutable_servantpack(i) = servant;
            return i;
        }
    }
    if (m_state.db.servantpack_size() >= kServantSlots)
        return -1;
    *m_state.db.add_servantpack() = servant;
    return m_state.db.servantpack_size() - 1;
}

// In range and holding a hero.
bool StandinWorld::isServantSlot(int index) const
{
    return index >= 0 && index < m_state.db.servantpack_size() && !slotFree(m_state.db.servantpack(index));
}

// Busy when any battle array seat or training slot points at the index.
bool StandinWorld::isServantBusy(int index) const
{
    for (const PBBattleArray& array : m_state.db.battlearraygroup())
        for (int c : array.battlechar())
            if (c == index)
                return true;
    for (const PBTrainSlot& slot : m_state.db.train())
        if (slot.trainservantindex() == index)
            return true;
    return false;
}

// Runes missing from magic.csv are refused. Otherwise a slot whose id is zero or negative is
// reused before the pack grows to kRuneSlots.
int StandinWorld::addRune(int runeId)
{
    if (!m_tables["magic"].find(runeId))
        return -1;
    PBRuneData rune;
    rune.set_id(runeId);
    rune.set_gettime(now());
    for (int i = 0; i < m_state.db.runepack_size(); ++i) {
        if (m_state.db.runepack(i).id() <= 0) {
            *m_state.db.mutable_runepack(i) = rune;
            return i;
        }
    }
    if (m_state.db.runepack_size() >= kRuneSlots)
        return -1;
    *m_state.db.add_runepack() = rune;
    return m_state.db.runepack_size() - 1;
}

// The count of the first entry with this id; 0 when it is not held.
int StandinWorld::itemCount(int itemId) const
{
    for (const PBItemData& item : m_state.db.itempack())
        if (item.id() == itemId)
            return item.count();
    return 0;
}

bool StandinWorld::changeItems(int itemId, int count)
{
    PBItemData* empty = nullptr;
    for (PBItemData& item : *m_state.db.mutable_itempack()) {
        if (item.id() == itemId) {
            // Checked in 64 bits: holding 3, a change of -5 is refused, while -3 leaves 0 and the
            // slot below is freed with id -1.
            if (int64_t{item.count()} + count < 0)
                return false;
            item.set_count(saturatingAdd(item.count(), count));
            if (item.count() == 0)
                item.set_id(-1);
            return true;
        }
        if (!empty && item.id() <= 0)
            empty = &item;
    }
    // For an item not held, a negative change fails and zero succeeds without taking a slot.
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    // The first freed slot seen in the scan is reused; only without one does the pack grow, up to
    // kItemSlots.
    if (!empty) {
        if (m_state.db.itempack_size() >= kItemSlots)
            return false;
        empty = m_state.db.add_itempack();
    }
    empty->set_id(itemId);
    empty->set_count(count);
    return true;
}

void StandinWorld::givePrize(int id, int count)
{
    // Heroes are made one by one, and each failed add is logged on its own. Ids outside both
    // ranges give nothing and log nothing.
    if (id >= kHeroFirst && id <= kHeroLast) {
        for (int i = 0; i < count; ++i)
            if (addServant(newServant(id)) < 0)
                log("the hero pack is full: prize hero " + std::to_string(id) + " not given");
    } else if (id >= kItemFirst && id <= kItemLast) {
        if (!changeItems(id, count))
            log("the item pack is full: prize item " + std::to_string(id) + " not given");
    }
}

// --- level, stamina, money -----------------------------------------------------------------

int StandinWorld::staminaCap() const { return masterValue(std::max(1, m_state.db.baselevel()), "PHY"); }

void StandinWorld::gainPlayerExp(int exp)
{
    int level = std::max(1, m_state.db.baselevel());
    // Negative experience counts as 0, and the sum saturates.
    int have = saturatingAdd(m_state.db.baseexp(), std::max(0, exp));
    for (;;) {
        const int need = masterValue(level, "EXP");
        // A level is reached only while master.csv has the next level's row. Level 1 with EXP 100
        // and level 2 with EXP 200, starting from 350, ends at level 3 with 50. At the last level
        // the surplus stays in baseexp.
        if (!m_tables["master"].find(saturatingAdd(level, 1)) || need <= 0 || have < need)
            break;
        have -= need;
        ++level;
        // A new level fills the stamina up to its cap.
        m_state.db.set_baselevel(level);
        m_state.db.set_basephysical(std::max(m_state.db.basephysical(), staminaCap()));
    }
    m_state.db.set_baselevel(level);
    m_state.persistence.set_playerlevel(level);
    m_state.db.set_baseexp(have);
    // Training slot 1 opens at its level.
    const TableRow* seat = m_tables["train"].find(1);
    // Slot 1's opening level is the RANK of train.csv row 1.
    if (seat && m_state.db.train_size() > 1 && level >= seat->num("RANK"))
        m_state.db.mutable_train(1)->set_isopened(1);
}

// REPLY1 stamina every REPLY2 minutes, up to the level's cap.
void StandinWorld::regainStamina()
{
    const int level = std::max(1, m_state.db.baselevel());
    const int amount = masterValue(level, "REPLY1");
    const int every = masterValue(level, "REPLY2") * 60;
    if (amount <= 0 || every <= 0 || !hasCharacter())
        return;
    // A kept time may lie anywhere in its type: the arithmetic is done wide, and the new time
    // (at most now) and stamina (at most the cap) fit again.
    const int64_t elapsed = int64_t{now()} - m_state.db.basephypreupdatetime();
    // Every 300 s with 1000 s elapsed gives 3 steps. The time moves on by 900 s, keeping the 100 s
    // remainder for the next step.
    if (elapsed < every)
        return;
    const int64_t steps = elapsed / every;
    m_state.db.set_basephypreupdatetime(static_cast<int>(m_state.db.basephypreupdatetime() + steps * every));
    // At or above the cap only the time moves on; stamina is never lowered to the cap.
    if (m_state.db.basephysical() < staminaCap())
        m_state.db.set_basephysical(static_cast<int>(
            std::min<int64_t>(staminaCap(), m_state.db.basephysical() + std::min<int64_t>(steps, INT32_MAX) * amount)));
}

bool StandinWorld::payCoins(int amount)
{
    // A negative amount or one more than is held is refused, and nothing is taken.
    if (amount < 0 || m_state.db.moneycoin() < amount)
        return false;
    m_state.db.set_moneycoin(m_state.db.moneycoin() - amount);
    return true;
}

bool StandinWorld::payDiamonds(int amount)
{
    if (amount < 0 || m_state.db.moneydiamond() < amount)
        return false;
    m_state.db.set_moneydiamond(m_state.db.moneydiamond() - amount);
    return true;
}

bool StandinWorld::payStamina(int amount)
{
    if (amount < 0 || m_state.db.basephysical() < amount)
        return false;
    m_state.db.set_basephysical(m_state.db.basephysical() - amount);
    return true;
}

// The heroexp.csv column of the hero's grade (TONE of its model: D, C, B, A, S).
int StandinWorld::servantLevelExp(int heroId, int level) const
{
    static const char* const kGrades[] = {"D", "C", "B", "A", "S"};
    const TableRow* hero = m_tables["hero"].find(heroId);
    const TableRow* model = hero ? m_tables["servantmodel"].find(hero->num("MODEL")) : nullptr;
    const TableRow* exp = m_tables["heroexp"].find(level);
    const int tone = model ? model->num("TONE") : -1;
    // 9999 for an unknown hero, model or level, or a TONE outside 0..4.
    if (!exp || tone < 0 || tone > 4)
        return 9999;
    return exp->num(kGrades[tone]);
}

// --- mail ----------------------------------------------------------------------------------

std::optional<int> StandinWorld::nextReportId()
{
    // Stops one short of the int limit, so the saved counter is still a valid value.
    if (m_state.nextReport >= std::numeric_limits<int>::max() - 1) {
        log("the battle report ids are used up");
        return std::nullopt;
    }
    // Hands out the current id, then increments the counter.
    return m_state.nextReport++;
}

void StandinWorld::sendMail(const std::string& subject, const std::string& sender, const MailContent& content)
{
    PBMailItem* slot = nullptr;
    // A record with mail id -1 is a free slot and is reused before the list grows to kMailSlots.
    for (PBMailItem& mail : *m_state.persistence.mutable_mail())
        if (mail.mailid() == -1) {
            slot = &mail;
            break;
        }
    if (!slot) {
        if (m_state.persistence.mail_size() >= kMailSlots) {
            log("the mail list is full: \"" + subject + "\" not delivered");
            return;
        }
        slot = m_state.persistence.add_mail();
    }
    // Counters stop one short of their limit, so the state file they are kept in still reads.
    if (m_state.nextMail >= std::numeric_limits<int64_t>::max() - 1) {
        log("the mail ids are used up: \"" + subject + "\" not delivered");
        return;
    }
    const int64_t id = m_state.nextMail++;
    slot->set_mailid(id);
    slot->set_recvtime(now());
    slot->set_state(0);
    slot->set_subject(subject);
    slot->set_sender(sender);
    // The content is kept in the mails map under the mail's id, not in the mail record, replacing
    // anything stored under that id.
    m_state.mails[id] = content;
}

} // namespace standin

#include "tools/battlesim/BattleStateFile.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "cscommon/battle/BattleDefines.h"
#include "cscommon/table/RuneTable.h"

namespace {

// A whole word as a 32-bit integer.
bool toInt(const std::string& word, int& value) {
    // An empty word is rejected here, because strtoll would parse it as 0 and leave end at the
    // terminator.
    if (word.empty()) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(word.c_str(), &end, 10);
    // The whole word must be used, so "12x" fails and "-5" passes. The range check turns away
    // values such as "3000000000" that fit a long long but not an int.
    if (*end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Splits one line of text on whitespace. Because '\r' counts as whitespace, a CRLF line ending
// does no harm.
class Words {
public:
    explicit Words(const std::string& text) : m_in(text) {}
    bool next(std::string& word) { return static_cast<bool>(m_in >> word); }
    bool nextInt(int& value) {
        std::string word;
        // The word is used up even when it is not a number.
        return next(word) && toInt(word, value);
    }

private:
    std::istringstream m_in;
};

PBPlayerServantCore defaultCore() {
    PBPlayerServantCore core;
    // A repeated protobuf field can only be written with set_skillid at indexes that already
    // exist, so every slot is added first as -1.
    for (int i = 0; i < SERVANT_MAX_SKILL; ++i) core.add_skillid(-1);
    return core;
}

// ID STONE LIFE ATK S0..S4 [S5] [OPTION VALUE]...
bool readServant(Words& in, PBPlayerServantCoreWraper& servant, std::string& why) {
    // The core is built up locally, and the servant passed in is changed only at the end, once
    // every word has been accepted.
    PBPlayerServantCore core = defaultCore();
    int id, stone, life, atk;
    if (!in.nextInt(id) || !in.nextInt(stone) || !in.nextInt(life) || !in.nextInt(atk)) {
        why = "expected ID STONE LIFE ATK";
        return false;
    }
    core.set_idtype(id);
    core.set_stone(stone);
    core.set_life(life);
    core.set_atk(atk);
    for (int i = 0; i < 5; ++i) {
        int skill;
        if (!in.nextInt(skill)) {
            why = "expected five skill ids";
            return false;
        }
        core.set_skillid(i, skill);
    }
    std::set<std::string> seen;
    std::string word;
    // Only the word right after the five skills may be a bare number, and it becomes skill 5. For
    // example, "... 1 2 3 4 5 9 level 3" sets skill 5 to 9, while a number anywhere later fails as
    // an unexpected word.
    bool first = true;
    while (in.next(word)) {
        int value;
        if (first && toInt(word, value)) {
            core.set_skillid(5, value);
            first = false;
            continue;
        }
        first = false;
        static const std::set<std::string> kOptions{"captain", "iscaptain", "captainskill", "level", "gettime", "exp"};
        if (!kOptions.count(word)) {
            why = "unexpected '" + word + "'";
            return false;
        }
        // Each option may appear once. insert returns false for a word that is already in the set.
        if (!seen.insert(word).second) {
            why = "'" + word + "' given twice";
            return false;
        }
        if (!in.nextInt(value)) {
            why = "expected a number after '" + word + "'";
            return false;
        }
        if (word == "captain") {
            core.set_iscaptain(1);
            core.set_captainskill(value);
        } else if (word == "iscaptain") {
            core.set_iscaptain(value);
        } else if (word == "captainskill") {
            core.set_captainskill(value);
        } else if (word == "level") {
            core.set_level(value);
        } else if (word == "gettime") {
            core.set_gettime(value);
        } else {
            core.set_curlevelexp(value);
        }
    }
    // This is checked after the loop because options may come in any order on the line.
    if (seen.count("captain") && (seen.count("iscaptain") || seen.count("captainskill"))) {
        why = "'captain' sets the flag and the skill; give it alone or use iscaptain and captainskill";
        return false;
    }
    servant.init(core);
    return true;
}

// Every branch leaves why empty on success and sets it on the first error. The shared check at the
// end then also rejects any word left over.
bool readRecord(const std::string& kind, Words& in, BattleSetup& setup, std::string& why) {
    BattleState& state = setup.state;
    int slot = 0;
    if (kind == "seed") {
        if (!in.nextInt(state.seed)) why = "expected a seed";
    } else if (kind == "checkpoint") {
        if (!in.nextInt(state.chapter) || !in.nextInt(state.section) || !in.nextInt(state.star))
            why = "expected CHAPTER SECTION STAR";
    } else if (kind == "rune") {
        int id;
        // The slot must index state.runes, which parseBattleStateText sized to 2 *
        // BATTLE_RUNE_NUM.
        if (!in.nextInt(slot) || slot < 0 || slot >= 2 * BATTLE_RUNE_NUM || !in.nextInt(id)) {
            why = "expected SLOT 0..7 and a rune id";
        } else {
            const RuneElement rune = RuneTable::instance()->getRuneElement(id);
            // An id of -1 is stored as the table returns it, while any other id must come back
            // from the table with the same ID.
            if (id != -1 && rune.ID != id)
                why = "no rune " + std::to_string(id) + " in the rune table";
            else
                state.runes[slot] = rune;
        }
    } else if (kind == "fighter") {
        if (!in.nextInt(slot) || slot < 0 || slot >= BATTLE_POS_NUM)
            why = "expected POS 0..11";
        else
            readServant(in, state.fighters[slot], why);
    } else if (kind == "backup") {
        if (!in.nextInt(slot) || slot < 0 || slot >= 2 * BAK_HERO_NUM)
            why = "expected SLOT 0..7";
        else
            readServant(in, state.backups[slot], why);
    } else if (kind == "cast") {
        std::string word;
        ScriptedCast cast;
        if (!in.next(word)) {
            why = "expected ROUND GESTURE SLOT or 'none'";
        } else if (word != "none") {
            if (!toInt(word, cast.round) || cast.round < 0 || cast.round > MAX_BATTLE_ROUND ||
                !in.nextInt(cast.gesture) || cast.gesture < 0 || cast.gesture >= 12 || !in.nextInt(cast.slot) ||
                cast.slot < 0 || cast.slot >= BATTLE_RUNE_NUM) {
                why = "expected ROUND 0..30, GESTURE 0..11 and SLOT 0..3";
            } else {
                // A second cast for the same round and gesture is refused, even with a different
                // slot.
                for (const ScriptedCast& other : setup.leftCasts)
                    if (other.round == cast.round && other.gesture == cast.gesture)
                        why = "a cast for round " + std::to_string(cast.round) + " gesture " +
                              std::to_string(cast.gesture) + " is already given";
                if (why.empty()) setup.leftCasts.push_back(cast);
            }
        }
        setup.scriptedLeft = true;
    } else {
        why = "unknown record '" + kind + "'";
    }
    std::string rest;
    if (why.empty() && in.next(rest)) why = "unexpected '" + rest + "'";
    return why.empty();
}

// Every field is written out, including all SERVANT_MAX_SKILL skill ids and each option spelled
// out, so that two servants compare equal as text only when these fields match.
std::string servantText(const PBPlayerServantCoreWraper& s) {
    std::string text = std::to_string(s.getIdType()) + " " + std::to_string(s.getStone()) + " " +
                       std::to_string(s.getLife()) + " " + std::to_string(s.getAtk());
    for (int i = 0; i < SERVANT_MAX_SKILL; ++i) text += " " + std::to_string(s.getSkillId(i));
    return text + " iscaptain " + std::to_string(s.getIsCaptain()) + " captainskill " +
           std::to_string(s.getCaptainSkill()) + " level " + std::to_string(s.getLevel()) + " gettime " +
           std::to_string(s.getGetTime()) + " exp " + std::to_string(s.getCurLevelExp());
}

bool isDefault(const PBPlayerServantCoreWraper& s) {
    // Slots equal to a default-constructed wrapper are left out by formatBattleStateText.
    static const PBPlayerServantCoreWraper kDefault;
    return servantText(s) == servantText(kDefault);
}

}  // namespace

PBPlayerServantCoreWraper makeServantRecord(int id, int stone, int life, int atk, const int (&skills)[5],
                                            int captainSkill) {
    PBPlayerServantCore record;
    record.set_idtype(id);
    record.set_stone(stone);
    record.set_life(life);
    record.set_atk(atk);
    // Only the five given ids are added, and the captain flag is set only when captainSkill is not
    // -1.
    for (int skill : skills) record.add_skillid(skill);
    if (captainSkill != -1) {
        record.set_iscaptain(1);
        record.set_captainskill(captainSkill);
    }
    PBPlayerServantCoreWraper servant;
    servant.init(record);
    return servant;
}

bool parseBattleStateText(const std::string& text, BattleSetup& setup, std::string& error) {
    // Resetting first means nothing from an earlier parse survives. On failure the setup keeps the
    // records read before the bad line.
    setup = BattleSetup();
    BattleState& state = setup.state;
    state.runes.resize(2 * BATTLE_RUNE_NUM);
    state.fighters.resize(BATTLE_POS_NUM);
    state.backups.resize(2 * BAK_HERO_NUM);
    std::istringstream lines(text);
    std::string raw;
    // Line numbers count from 1 and include blank and comment lines, so an error points at the
    // real line in the file.
    for (int number = 1; std::getline(lines, raw); ++number) {
        // A '#' starts a comment that runs to the end of the line. A line that holds only
        // whitespace or a comment has no kind and is skipped.
        Words in(raw.substr(0, raw.find('#')));
        std::string kind;
        if (!in.next(kind)) continue;
        std::string why;
        if (!readRecord(kind, in, setup, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

bool loadBattleStateFile(const std::string& path, BattleSetup& setup, std::string& error) {
    // Reading in binary mode passes the bytes through unchanged, and the word reader treats any
    // '\r' as whitespace.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (!parseBattleStateText(content.str(), setup, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string formatBattleStateText(const BattleSetup& setup) {
    const BattleState& state = setup.state;
    std::ostringstream out;
    // The seed is always written. The checkpoint is written only when any of its three values
    // differs from -1.
    out << "seed " << state.seed << "\n";
    if (state.chapter != -1 || state.section != -1 || state.star != -1)
        out << "checkpoint " << state.chapter << " " << state.section << " " << state.star << "\n";
    for (size_t i = 0; i < state.runes.size(); ++i)
        if (state.runes[i].ID != -1) out << "rune " << i << " " << state.runes[i].ID << "\n";
    for (size_t i = 0; i < state.fighters.size(); ++i)
        if (!isDefault(state.fighters[i])) out << "fighter " << i << " " << servantText(state.fighters[i]) << "\n";
    for (size_t i = 0; i < state.backups.size(); ++i)
        if (!isDefault(state.backups[i])) out << "backup " << i << " " << servantText(state.backups[i]) << "\n";
    // Without this line, a scripted side with no casts would read back as unscripted.
    if (setup.scriptedLeft && setup.leftCasts.empty()) out << "cast none\n";
    for (const ScriptedCast& cast : setup.leftCasts)
        out << "cast " << cast.round << " " << cast.gesture << " " << cast.slot << "\n";
    return out.str();
}

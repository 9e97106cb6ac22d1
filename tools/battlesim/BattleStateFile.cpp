#include "tools/battlesim/BattleStateFile.h"

#include <fstream>
#include <sstream>

#include "cscommon/battle/BattleDefines.h"
#include "cscommon/table/RuneTable.h"

namespace {
bool readServant(std::istringstream& in, PBPlayerServantCoreWraper& servant, std::string& why) {
    int id, stone, life, atk;
    if (!(in >> id >> stone >> life >> atk)) {
        why = "expected ID STONE LIFE ATK";
        return false;
    }
    int skills[5];
    for (int& skill : skills) {
        if (!(in >> skill)) {
            why = "expected five skill ids";
            return false;
        }
    }
    servant = makeServantRecord(id, stone, life, atk, skills);
    return true;
}
}  // namespace

PBPlayerServantCoreWraper makeServantRecord(int id, int stone, int life, int atk, const int (&skills)[5],
                                            int captainSkill) {
    PBPlayerServantCore record;
    record.set_idtype(id);
    record.set_stone(stone);
    record.set_life(life);
    record.set_atk(atk);
    for (int skill : skills) record.add_skillid(skill);
    if (captainSkill != -1) {
        record.set_iscaptain(1);
        record.set_captainskill(captainSkill);
    }
    PBPlayerServantCoreWraper servant;
    servant.init(record);
    return servant;
}

bool parseBattleStateText(const std::string& text, BattleState& state, std::string& error) {
    state = BattleState();
    state.runes.resize(2 * BATTLE_RUNE_NUM);
    state.fighters.resize(BATTLE_POS_NUM);
    state.backups.resize(2 * BAK_HERO_NUM);
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string body = raw.substr(0, raw.find('#'));
        std::istringstream in(body);
        std::string kind;
        if (!(in >> kind)) continue;
        std::string why;
        int slot = 0;
        if (kind == "seed") {
            if (!(in >> state.seed)) why = "expected a seed";
        } else if (kind == "rune") {
            int id;
            if (!(in >> slot >> id) || slot < 0 || slot >= 2 * BATTLE_RUNE_NUM)
                why = "expected SLOT 0..7 and a rune id";
            else
                state.runes[slot] = RuneTable::instance()->getRuneElement(id);
        } else if (kind == "fighter") {
            if (!(in >> slot) || slot < 0 || slot >= BATTLE_POS_NUM)
                why = "expected POS 0..11";
            else if (readServant(in, state.fighters[slot], why)) {
                std::string word;
                int captainSkill;
                if (in >> word) {
                    if (word != "captain" || !(in >> captainSkill)) {
                        why = "expected 'captain SKILL' after the skills";
                    } else {
                        const PBPlayerServantCoreWraper& f = state.fighters[slot];
                        const int skills[5] = {f.getSkillId(0), f.getSkillId(1), f.getSkillId(2), f.getSkillId(3),
                                               f.getSkillId(4)};
                        state.fighters[slot] = makeServantRecord(f.getIdType(), f.getStone(), f.getLife(),
                                                                 f.getAtk(), skills, captainSkill);
                    }
                }
            }
        } else if (kind == "backup") {
            if (!(in >> slot) || slot < 0 || slot >= 2 * BAK_HERO_NUM)
                why = "expected SLOT 0..7";
            else
                readServant(in, state.backups[slot], why);
        } else {
            why = "unknown record '" + kind + "'";
        }
        std::string rest;
        if (why.empty() && in >> rest) why = "unexpected '" + rest + "'";
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

bool loadBattleStateFile(const std::string& path, BattleState& state, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (!parseBattleStateText(content.str(), state, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

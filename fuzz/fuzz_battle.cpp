// Battles over generated states: the input bytes choose the servants, skills, runes,
// captains, seed, guide count and the left side's rune casts (always affordable ones, as
// the engine requires). Every battle must end within its 31 rounds without a fault, and
// states the engine cannot run must be refused, not run.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cscommon/battle/BattleLogic.h"
#include "cscommon/battle/SkillEffect.h"
#include "cscommon/table/SkillTableUtil.h"
#include "cscommon/table/TableRegistry.h"
#include "fuzz/TableFuzz.h"
#include "tools/battlesim/BattleEventLog.h"
#include "tools/battlesim/BattleStateGen.h"

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint32_t pick(uint32_t n) {
        uint32_t value = 0;
        for (int i = 0; i < 4 && m_pos < m_size; ++i) value = value << 8 | m_data[m_pos++];
        return n ? value % n : 0;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Casts one of the affordable runes, or none, as the bytes say.
class FuzzGenerator : public GestureGenerator {
public:
    explicit FuzzGenerator(Bytes& bytes) : m_bytes(bytes) {}
    int castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) override {
        std::vector<int> affordable;
        for (int i = 0; i < static_cast<int>(runes.size()); ++i)
            if (runes[i].ID > 0 && runeAffordable(stones, runes[i])) affordable.push_back(i);
        const uint32_t choice = m_bytes.pick(static_cast<uint32_t>(affordable.size()) + 1);
        return choice == 0 ? -1 : affordable[choice - 1];
    }

private:
    Bytes& m_bytes;
};

std::string csv(const char* name, const std::vector<std::map<std::string, std::string>>& rows) {
    const TableLayout& layout = findTableEntry(name)->layout();
    std::string text;
    for (const TableColumnSpec& column : layout.columns) text += (text.empty() ? "" : ",") + column.name;
    text += "\ntypes\nnotes\n";
    for (const auto& cells : rows) {
        std::string line;
        for (const TableColumnSpec& column : layout.columns) {
            auto it = cells.find(column.name);
            line += line.empty() ? "" : ",";
            line += it != cells.end() ? it->second : (column.isString ? "x" : "0");
        }
        text += line + "\n";
    }
    return text;
}

// Skills of every GOAL and EFFECT, active and passive, with follow-up chains (one a cycle),
// and runes of every stone type.
bool loadTables() {
    quietTableEnv();
    std::vector<std::map<std::string, std::string>> skills, buffs, runes;
    const int effects[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16};
    for (int i = 0; i < 48; ++i) {
        const int id = 1 + i;
        const int effect = effects[i % 14];
        const int son = i % 7 == 0 ? id + 1 : (i % 11 == 0 ? id : -1);
        skills.push_back({{"ID", std::to_string(id)}, {"GOAL", std::to_string(i % 18)}, {"BUFF", std::to_string(id)},
                          {"TIME", std::to_string(effect == 7 || effect == 8 ? 0 : 1 + i % 2)},
                          {"ODDS", std::to_string(i % 5 * 300)}, {"SON", std::to_string(son)}});
        buffs.push_back({{"ID", std::to_string(id)}, {"EFFECT", std::to_string(effect)},
                         {"MUN", std::to_string(i % 9 * 30 - 20)}, {"ROUND", std::to_string(i % 4)}});
    }
    for (int i = 0; i < 8; ++i)
        runes.push_back({{"ID", std::to_string(101 + i)}, {"SIGN", std::to_string(1 + i)},
                         {"SKILL", std::to_string(1 + i * 5)}, {"CONSUME1", std::to_string(i % 5)},
                         {"CONSUME2", std::to_string(i % 4)}});
    std::vector<std::map<std::string, std::string>> heroes;
    for (int i = 0; i < 6; ++i) heroes.push_back({{"ID", std::to_string(900001 + i)}, {"MODEL", "1"}});
    return findTableEntry("skill")->loadCsv(csv("skill", skills)) && findTableEntry("buff")->loadCsv(csv("buff", buffs)) &&
           findTableEntry("magic")->loadCsv(csv("magic", runes)) && findTableEntry("hero")->loadCsv(csv("hero", heroes)) &&
           SkillTableUtil::instance()->initialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = loadTables();
    if (!loaded) __builtin_trap();
    Bytes bytes(data, size);
    const int guide = static_cast<int>(bytes.pick(3));  // 0, 1 or 2: both stone rules
    setGuideCountReader([guide] { return guide; });
    BattleStateGenOptions options;
    options.fullSides = bytes.pick(2) == 0;
    options.allowInvalid = true;
    const BattleState state = generateBattleState([&bytes](uint32_t n) { return bytes.pick(n); }, options);

    static BattleLogic logic;  // reused, as the client does
    FuzzGenerator left(bytes);
    BattleEventLog log;
    const bool withLog = bytes.pick(2) == 0;
    std::string reason;
    const bool runnable = checkBattleState(state, &reason);
    if (logic.init(state, withLog ? &log : nullptr) != runnable) __builtin_trap();
    if (!runnable) {
        if (!logic.isOver() || logic.step()) __builtin_trap();
        return 0;
    }
    logic.setLeftGestureGenerator(&left);
    int calls = 0;
    while (!logic.isOver()) {
        if (++calls > 31 * 26) __builtin_trap();  // at most 24 effective actions and a close per round
        if (!logic.step()) logic.nextRound();
    }
    if (logic.getRound() > 31) __builtin_trap();
    return 0;
}
